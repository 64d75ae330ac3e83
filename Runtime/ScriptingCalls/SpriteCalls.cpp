// Sprites: their rectangle, pixels per unit, texture and texture rectangle, border, and the
// texture coordinates, padding and minimum size that sprite meshes are built from.
#include <cstdint>

#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/ScriptingCalls/ScriptingCallsCommon.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Textures/Texture2D.h"

namespace spritecalls_detail
{
// Raises NullReferenceException unless the wrapper names a live sprite, so the calls below use the
// reference unchecked.
Sprite& SelfSprite(managed::Object* self) { return static_cast<Sprite&>(ResolveObject(self, kSpriteClassID)); }

// The result goes through a pointer here but by value in some calls below; each C++ signature has
// to match the script-level declaration it is registered for.
void Sprite_GetRect(managed::Object* self, Rectf* rect) { *rect = SelfSprite(self).GetRect(); }
// Script code says pixels per unit where the sprite says pixels to units; the value passes through
// unchanged.
float Sprite_GetPixelsPerUnit(managed::Object* self) { return SelfSprite(self).GetPixelsToUnits(); }

managed::Ref<managed::Object> Sprite_GetTexture(managed::Object* self)
{
    // The texture reference in the render data is resolved as a Texture2D first. If that gives
    // null, WrapObject answers with a null reference and nothing is raised.
    return WrapObject(ResolveScriptingWrapperInstanceID(SelfSprite(self).GetRenderData().texture, kTexture2DClassID));
}

void Sprite_GetTextureRect(managed::Object* self, Rectf* rect)
{
    const Sprite& sprite = SelfSprite(self);
    // Checked before the write: the raise leaves the function, so the caller's rectangle stays
    // untouched for a sprite without a rectangular texture area.
    if (!sprite.HasRectangleTextureRect())
        RaiseZelvoException("Sprite is not rectangle-packed. TextureRect is invalid.");
    *rect = sprite.GetRenderData().textureRect;
}

void Sprite_GetBorder(managed::Object* self, Vector4f* border) { *border = SelfSprite(self).GetBorder(); }

// Here the sprite is an explicit argument and not `this`, yet it goes through the same check.
Vector4f DataUtility_GetInnerUV(managed::Object* sprite) { return SelfSprite(sprite).GetInnerUV(); }
Vector4f DataUtility_GetOuterUV(managed::Object* sprite) { return SelfSprite(sprite).GetOuterUV(); }
Vector4f DataUtility_GetPadding(managed::Object* sprite) { return SelfSprite(sprite).GetPadding(); }
void DataUtility_GetMinSize(managed::Object* sprite, Vector2f* size) { *size = SelfSprite(sprite).GetMinSize(); }
}  // namespace spritecalls_detail

using namespace spritecalls_detail;

void RegisterSpriteCalls()
{
    // The names with INTERNAL_ or Internal_ belong to the calls that write through a pointer; the
    // others return their result.
    RegisterInternalCall("ZelvoEngine.Sprite::INTERNAL_get_rect", &Sprite_GetRect);
    RegisterInternalCall("ZelvoEngine.Sprite::get_pixelsPerUnit", &Sprite_GetPixelsPerUnit);
    RegisterInternalCall("ZelvoEngine.Sprite::get_texture", &Sprite_GetTexture);
    RegisterInternalCall("ZelvoEngine.Sprite::INTERNAL_get_textureRect", &Sprite_GetTextureRect);
    RegisterInternalCall("ZelvoEngine.Sprite::INTERNAL_get_border", &Sprite_GetBorder);
    RegisterInternalCall("ZelvoEngine.Sprites.DataUtility::GetInnerUV", &DataUtility_GetInnerUV);
    RegisterInternalCall("ZelvoEngine.Sprites.DataUtility::GetOuterUV", &DataUtility_GetOuterUV);
    RegisterInternalCall("ZelvoEngine.Sprites.DataUtility::GetPadding", &DataUtility_GetPadding);
    RegisterInternalCall("ZelvoEngine.Sprites.DataUtility::Internal_GetMinSize", &DataUtility_GetMinSize);
}
