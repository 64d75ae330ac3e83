// Textures: sizes, sampler settings and native handles of any texture; creating a Texture2D from
// script code, its pixels (only while it is readable), loading PNG and JPEG bytes into it, and the
// built-in white texture; the size of render textures.
#include <cstdint>

#include "Platform/Managed/Array.h"
#include "Runtime/Core/MemoryLabels.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/ScriptingCalls/ScriptingCallsCommon.h"
#include "Runtime/ScriptingCalls/TextureCalls.h"
#include "Runtime/Textures/ImageFileLoading.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Texture2D.h"

namespace texturecalls_detail
{
// The static cast checks nothing itself, so it depends on the class ID given to ResolveObject
// naming the same class as the type cast to. The same goes for the other Self helpers; change the
// two together.
Texture& SelfTexture(managed::Object* self) { return static_cast<Texture&>(ResolveObject(self, kTextureClassID)); }
Texture2D& SelfTexture2D(managed::Object* self) { return static_cast<Texture2D&>(ResolveObject(self, kTexture2DClassID)); }

// Pixel access of a texture whose pixels were dropped raises, naming it.
Texture2D& ReadableTexture2D(managed::Object* self)
{
    // Calls that touch stored pixels get their texture here, so the check runs before they look at
    // their other arguments.
    Texture2D& texture = SelfTexture2D(self);
    if (!texture.IsReadable())
        RaiseZelvoException("Texture '%s' is not readable, the texture memory can not be accessed from scripts. You "
                            "can make the texture readable in the Texture Import Settings.",
                            texture.GetName());
    return texture;
}

int32_t Texture_GetWidth(managed::Object* self) { return SelfTexture(self).GetDataWidth(); }
int32_t Texture_GetHeight(managed::Object* self) { return SelfTexture(self).GetDataHeight(); }
// The script's number goes to the texture unchanged, as do the anisotropy level and wrap mode
// below; no range is applied at this level.
void Texture_SetFilterMode(managed::Object* self, int32_t mode) { SelfTexture(self).SetFilterMode(mode); }
void Texture_SetAnisoLevel(managed::Object* self, int32_t level) { SelfTexture(self).SetAnisoLevel(level); }
void Texture_SetWrapMode(managed::Object* self, int32_t mode) { SelfTexture(self).SetWrapMode(mode); }

// The handle passes through uintptr_t, an integer as wide as a pointer, before it becomes the
// pointer the script receives.
void* Texture_GetNativeTexturePtr(managed::Object* self)
{
    return reinterpret_cast<void*>(static_cast<uintptr_t>(SelfTexture(self).GetNativeTexturePtr()));
}

int32_t Texture_GetNativeTextureID(managed::Object* self)
{
    return static_cast<int32_t>(SelfTexture(self).GetNativeTextureID());
}

// Builds the native texture completely before binding it to the script object, so a failed
// creation leaves self without a half-made texture.
void Texture2D_Internal_Create(managed::Object* self, int32_t width, int32_t height, int32_t format, bool mipmap,
                               bool linear, void* nativeTexture)
{
    auto* texture =
        static_cast<Texture2D*>(Object::CreateByClassID(kTexture2DClassID, 0, kMemTexture, kCreateObjectDefault));
    // Raising must not return, since the lines after it use the pointer without another check.
    if (texture == nullptr)
        RaiseZelvoException("Failed to create texture because of invalid parameters.");
    texture->Reset();
    const int flags = mipmap ? kTextureInitMipMaps : kTextureInitNone;
    // A texture handle supplied by the script is passed on as an integer.
    if (!texture->InitTexture(width, height, format, flags, 1, reinterpret_cast<uintptr_t>(nativeTexture)))
    {
        // The new texture has no script object yet and nothing after the raise would run, so it
        // has to be destroyed first.
        DestroySingleObject(texture);
        RaiseZelvoException("Failed to create texture because of invalid parameters.");
    }
    // Stores 0 for linear data and 1 otherwise, so the script's flag is inverted here.
    texture->SetStoredColorSpace(linear ? 0 : 1);
    CreateScriptingWrapper(self, texture);
    // Comes last, when the size, format, colour space and script object are all in place.
    texture->AwakeFromLoad(kCreatedAwakeFromLoad);
}

// Wraps the engine's built-in texture, so this call itself creates none.
managed::Ref<managed::Object> Texture2D_GetWhiteTexture() { return WrapObject(Texture2D::GetWhiteTexture()); }

ColorRGBA Texture2D_GetPixelBilinear(managed::Object* self, float u, float v)
{
    // Samples mip level 0; the script call has no way to choose another.
    return ReadableTexture2D(self).GetPixelBilinear(0, u, v);
}

void Texture2D_SetPixels(managed::Object* self, int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight,
                         managed::ArrayBase* colors, int32_t mipLevel)
{
    Texture2D& texture = ReadableTexture2D(self);
    // The count comes from the array, not from the block size. Both are passed on, because they
    // need not agree.
    const int count = ScriptingArrayLength(colors);
    // An empty array has no element 0 to point at, so its data is null with a count of 0.
    // Otherwise the array's memory is read directly as ColorRGBA, so its elements must have
    // exactly that layout.
    const auto* data =
        count > 0 ? static_cast<const ColorRGBA*>(ScriptingArrayElementPtr(colors, 0, sizeof(ColorRGBA))) : nullptr;
    texture.SetPixels(x, y, blockWidth, blockHeight, count, data, mipLevel, 0);
}

bool Texture2D_LoadImage(managed::Object* self, managed::ArrayBase* data)
{
    // Uses the plain lookup and not the readable one, so a texture whose pixels were dropped can
    // still be given a new picture.
    Texture2D& texture = SelfTexture2D(self);
    // Asked before the load gets the texture, so the answer reflects the format the texture had on
    // entry.
    const bool compress = LoadImageAsksForCompression(texture.GetTextureFormat());
    const int length = ScriptingArrayLength(data);
    const auto* bytes = length > 0 ? static_cast<const uint8_t*>(ScriptingArrayElementPtr(data, 0, 1)) : nullptr;
    // A picture that cannot be loaded is reported through the returned bool; this function raises
    // nothing for it.
    return LoadImageIntoTexture(texture, bytes, size_t(length), compress, false);
}

void Texture2D_Apply(managed::Object* self, bool updateMipmaps, bool makeNoLongerReadable)
{
    // The texture must be readable on entry, even when this very call asks for it to stop being
    // so.
    ReadableTexture2D(self).Apply(updateMipmaps, makeNoLongerReadable);
}

RenderTexture& SelfRenderTexture(managed::Object* self)
{
    return static_cast<RenderTexture&>(ResolveObject(self, kRenderTextureClassID));
}
int32_t RenderTexture_GetWidth(managed::Object* self) { return SelfRenderTexture(self).GetDataWidth(); }
int32_t RenderTexture_GetHeight(managed::Object* self) { return SelfRenderTexture(self).GetDataHeight(); }
}  // namespace texturecalls_detail

using namespace texturecalls_detail;

// Both ends are included: 10 and 12 give true, 9 and 13 false. It stands outside the detail
// namespace to match its declaration in the header.
bool LoadImageAsksForCompression(int textureFormat) { return textureFormat >= 10 && textureFormat <= 12; }

// Names are registered without parameter lists. Functions for instance methods take the script
// object as their first argument, while a static one such as get_whiteTexture takes none.
void RegisterTextureCalls()
{
    RegisterInternalCall("ZelvoEngine.Texture::Internal_GetWidth", &Texture_GetWidth);
    RegisterInternalCall("ZelvoEngine.Texture::Internal_GetHeight", &Texture_GetHeight);
    RegisterInternalCall("ZelvoEngine.Texture::set_filterMode", &Texture_SetFilterMode);
    RegisterInternalCall("ZelvoEngine.Texture::set_anisoLevel", &Texture_SetAnisoLevel);
    RegisterInternalCall("ZelvoEngine.Texture::set_wrapMode", &Texture_SetWrapMode);
    RegisterInternalCall("ZelvoEngine.Texture::GetNativeTexturePtr", &Texture_GetNativeTexturePtr);
    RegisterInternalCall("ZelvoEngine.Texture::GetNativeTextureID", &Texture_GetNativeTextureID);
    RegisterInternalCall("ZelvoEngine.Texture2D::Internal_Create", &Texture2D_Internal_Create);
    RegisterInternalCall("ZelvoEngine.Texture2D::get_whiteTexture", &Texture2D_GetWhiteTexture);
    RegisterInternalCall("ZelvoEngine.Texture2D::GetPixelBilinear", &Texture2D_GetPixelBilinear);
    RegisterInternalCall("ZelvoEngine.Texture2D::SetPixels", &Texture2D_SetPixels);
    RegisterInternalCall("ZelvoEngine.Texture2D::LoadImage", &Texture2D_LoadImage);
    RegisterInternalCall("ZelvoEngine.Texture2D::Apply", &Texture2D_Apply);
    RegisterInternalCall("ZelvoEngine.RenderTexture::Internal_GetWidth", &RenderTexture_GetWidth);
    RegisterInternalCall("ZelvoEngine.RenderTexture::Internal_GetHeight", &RenderTexture_GetHeight);
}
