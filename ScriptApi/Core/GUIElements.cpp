/*
 * Forwards the properties of the on-screen text and picture elements to the engine through
 * internal calls. Most setters make the call directly. The pixel offset passes through two more
 * registered methods first, the last of which converts it to the engine's vector type.
 */
#include "ScriptApi/Core/GUIElements.h"

#include "Runtime/Math/Vector2f.h"
#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Math/EngineValues.h"

namespace
{
using Self = managed::Object*;

// For an instance method the managed signature leaves the object out, while the C++ form takes it
// first as Self.
const InternalCall<void(Self, managed::String*)> s_GUITextSetText("ZelvoEngine.GUIText::set_text(System.String)");
// This entry is static on the managed side, so the element is named in the signature itself.
const InternalCall<void(Self, Vector2f*)> s_GUITextSetPixelOffset(
    "ZelvoEngine.GUIText::INTERNAL_CALL_Internal_SetPixelOffset(ZelvoEngine.GUIText,ZelvoEngine.Vector2&)");
const InternalCall<void(Self, int32_t)> s_GUITextSetAlignment(
    "ZelvoEngine.GUIText::set_alignment(ZelvoEngine.TextAlignment)");
const InternalCall<void(Self, int32_t)> s_GUITextSetAnchor("ZelvoEngine.GUIText::set_anchor(ZelvoEngine.TextAnchor)");
const InternalCall<managed::Ref<managed::Object>(Self)> s_GUITextureGetTexture("ZelvoEngine.GUITexture::get_texture()");
const InternalCall<void(Self, managed::Object*)> s_GUITextureSetTexture(
    "ZelvoEngine.GUITexture::set_texture(ZelvoEngine.Texture)");
}  // namespace

MANAGED_REGISTER(ZelvoEngine::GUIElement, ZelvoEngine::kEngineImage, "ZelvoEngine", "GUIElement") {}

MANAGED_REGISTER(ZelvoEngine::GUIText, ZelvoEngine::kEngineImage, "ZelvoEngine", "GUIText")
{
    MANAGED_METHOD(set_text);
    MANAGED_METHOD(set_pixelOffset);
    MANAGED_METHOD(Internal_SetPixelOffset);
    MANAGED_METHOD(INTERNAL_CALL_Internal_SetPixelOffset);
    MANAGED_METHOD(set_alignment);
    MANAGED_METHOD(set_anchor);
}

MANAGED_REGISTER(ZelvoEngine::GUITexture, ZelvoEngine::kEngineImage, "ZelvoEngine", "GUITexture")
{
    MANAGED_METHOD(get_texture);
    MANAGED_METHOD(set_texture);
}

namespace ZelvoEngine
{
void GUIText::set_text(managed::Ref<managed::String> value) { s_GUITextSetText(this, value.Get()); }
void GUIText::set_pixelOffset(Vector2 value) { Internal_SetPixelOffset(value); }
void GUIText::Internal_SetPixelOffset(Vector2 offset)
{
    // The address is that of the by-value parameter, which stays valid until the nested call
    // returns.
    INTERNAL_CALL_Internal_SetPixelOffset(managed::Ref<GUIText>(this), &offset);
}
void GUIText::INTERNAL_CALL_Internal_SetPixelOffset(managed::Ref<GUIText> self, Vector2* offset)
{
    Vector2f value = ToEngine(*offset);
    s_GUITextSetPixelOffset(self.Get(), &value);
}
// The enumerator crosses as its number, so the numbering of TextAlignment has to agree with what
// the engine expects; the same holds for TextAnchor below.
void GUIText::set_alignment(TextAlignment value) { s_GUITextSetAlignment(this, static_cast<int32_t>(value)); }
void GUIText::set_anchor(TextAnchor value) { s_GUITextSetAnchor(this, static_cast<int32_t>(value)); }

// The engine call returns a general managed object, which the cast narrows to the engine-object
// proxy type.
managed::Ref<Object> GUITexture::get_texture() { return managed::Cast<Object>(s_GUITextureGetTexture(this)); }
void GUITexture::set_texture(managed::Ref<Object> value) { s_GUITextureSetTexture(this, value.Get()); }
}  // namespace ZelvoEngine
