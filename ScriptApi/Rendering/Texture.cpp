/*
 * Gives textures their size, sampling settings and native handles by forwarding to engine calls,
 * and registers the texture enumerations beside the class. The size takes two steps: the virtual
 * getters call the static Internal_ functions, which pass the texture as an explicit argument.
 * Settings are write-only here and are not remembered on the managed side.
 */
#include "ScriptApi/Rendering/Texture.h"

#include "Runtime/Mono/InternalCalls.h"

namespace
{
const InternalCall<int32_t(managed::Object*)> s_TextureGetWidth("ZelvoEngine.Texture::Internal_GetWidth(ZelvoEngine.Texture)");
const InternalCall<int32_t(managed::Object*)> s_TextureGetHeight(
    "ZelvoEngine.Texture::Internal_GetHeight(ZelvoEngine.Texture)");
// Enumerations cross as int32_t, the underlying type they are declared with, although the
// signature names the enumeration itself.
const InternalCall<void(managed::Object*, int32_t)> s_TextureSetFilterMode(
    "ZelvoEngine.Texture::set_filterMode(ZelvoEngine.FilterMode)");
const InternalCall<void(managed::Object*, int32_t)> s_TextureSetAnisoLevel("ZelvoEngine.Texture::set_anisoLevel(System.Int32)");
const InternalCall<void(managed::Object*, int32_t)> s_TextureSetWrapMode(
    "ZelvoEngine.Texture::set_wrapMode(ZelvoEngine.TextureWrapMode)");
const InternalCall<void*(managed::Object*)> s_TextureGetNativeTexturePtr("ZelvoEngine.Texture::GetNativeTexturePtr()");
const InternalCall<int32_t(managed::Object*)> s_TextureGetNativeTextureID("ZelvoEngine.Texture::GetNativeTextureID()");
}  // namespace

namespace ZelvoEngine
{
MANAGED_ENUM(TextureFormat, kEngineImage, "ZelvoEngine", "TextureFormat")
MANAGED_ENUM(FilterMode, kEngineImage, "ZelvoEngine", "FilterMode")
MANAGED_ENUM(TextureWrapMode, kEngineImage, "ZelvoEngine", "TextureWrapMode")
}  // namespace ZelvoEngine

MANAGED_REGISTER(ZelvoEngine::Texture, ZelvoEngine::kEngineImage, "ZelvoEngine", "Texture")
{
    // Registered as virtual to match the C++ declaration: a derived texture can report its own
    // size, and code that calls get_width on it gets the override.
    MANAGED_METHOD(get_width).Virtual();
    MANAGED_METHOD(get_height).Virtual();
    MANAGED_METHOD(set_filterMode);
    MANAGED_METHOD(set_anisoLevel);
    MANAGED_METHOD(set_wrapMode);
    MANAGED_METHOD(GetNativeTexturePtr);
    MANAGED_METHOD(GetNativeTextureID);
    MANAGED_METHOD(Internal_GetWidth);
    MANAGED_METHOD(Internal_GetHeight);
}

namespace ZelvoEngine
{
// Passes itself to the static form, so both routes end in the same engine call.
int32_t Texture::get_width() { return Internal_GetWidth(this); }
int32_t Texture::get_height() { return Internal_GetHeight(this); }
// A scoped enumeration does not convert implicitly, hence the cast; Trilinear, for example,
// arrives as 2. No range check is made.
void Texture::set_filterMode(FilterMode value) { s_TextureSetFilterMode(this, int32_t(value)); }
void Texture::set_anisoLevel(int32_t value) { s_TextureSetAnisoLevel(this, value); }
void Texture::set_wrapMode(TextureWrapMode value) { s_TextureSetWrapMode(this, int32_t(value)); }
void* Texture::GetNativeTexturePtr() { return s_TextureGetNativeTexturePtr(this); }
int32_t Texture::GetNativeTextureID() { return s_TextureGetNativeTextureID(this); }
int32_t Texture::Internal_GetWidth(Texture* texture) { return s_TextureGetWidth(texture); }
int32_t Texture::Internal_GetHeight(Texture* texture) { return s_TextureGetHeight(texture); }
}  // namespace ZelvoEngine
