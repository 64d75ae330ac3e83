/*
 * Reads the properties of an engine sprite through internal calls that take the managed sprite as
 * their first argument. The number and the texture come back as return values, while the
 * rectangles and the border are written into a local engine struct and then converted to the
 * script's math types.
 */
#include "ScriptApi/Rendering/Sprite.h"

#include "Runtime/Math/Vector4f.h"
#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Math/EngineValues.h"
#include "ScriptApi/Rendering/Texture2D.h"

namespace
{
const InternalCall<void(managed::Object*, Rectf*)> s_SpriteGetRect("ZelvoEngine.Sprite::INTERNAL_get_rect(ZelvoEngine.Rect&)");
const InternalCall<float(managed::Object*)> s_SpriteGetPixelsPerUnit("ZelvoEngine.Sprite::get_pixelsPerUnit()");
const InternalCall<managed::Ref<managed::Object>(managed::Object*)> s_SpriteGetTexture("ZelvoEngine.Sprite::get_texture()");
const InternalCall<void(managed::Object*, Rectf*)> s_SpriteGetTextureRect(
    "ZelvoEngine.Sprite::INTERNAL_get_textureRect(ZelvoEngine.Rect&)");
const InternalCall<void(managed::Object*, Vector4f*)> s_SpriteGetBorder(
    "ZelvoEngine.Sprite::INTERNAL_get_border(ZelvoEngine.Vector4&)");
}  // namespace

MANAGED_REGISTER(ZelvoEngine::Sprite, ZelvoEngine::kEngineImage, "ZelvoEngine", "Sprite")
{
    builder.Sealed();
    MANAGED_METHOD(get_rect);
    MANAGED_METHOD(get_pixelsPerUnit);
    MANAGED_METHOD(get_texture);
    MANAGED_METHOD(get_textureRect);
    MANAGED_METHOD(get_border);
}

namespace ZelvoEngine
{
Rect Sprite::get_rect()
{
    Rectf rect;
    // The call fills rect through the pointer, so the conversion must come after it.
    s_SpriteGetRect(this, &rect);
    return FromEngine(rect);
}

float Sprite::get_pixelsPerUnit() { return s_SpriteGetPixelsPerUnit(this); }
managed::Ref<Texture2D> Sprite::get_texture() { return managed::Cast<Texture2D>(s_SpriteGetTexture(this)); }

Rect Sprite::get_textureRect()
{
    Rectf rect;
    s_SpriteGetTextureRect(this, &rect);
    // Reached only if the call returns normally; an exception for a tightly packed sprite leaves
    // the method before this.
    return FromEngine(rect);
}

Vector4 Sprite::get_border()
{
    Vector4f border;
    s_SpriteGetBorder(this, &border);
    // Reinterprets the four floats instead of converting them, so Vector4f and Vector4 must keep
    // the same size and component order.
    return detail::Reinterpret<Vector4>(border);
}
}  // namespace ZelvoEngine
