/*
 * Turns PNG bytes into engine textures and hands out their script wrappers, with a plain texture
 * standing in where there is no usable picture. The declared size is read from the file's header
 * and checked before a texture is made; then the whole file is decoded into it. A texture whose
 * decoding fails is destroyed before the placeholder replaces it.
 */
#include "Classes/GameCenterImages.h"

#include <cstring>

#include "Runtime/Core/MemoryLabels.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Textures/ImageFileLoading.h"
#include "Runtime/Textures/Texture2D.h"

namespace gamecenterimages_detail
{
constexpr int kARGB32 = 5;
const uint8_t kPNGSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t ReadBigEndian32(const uint8_t* bytes)
{
    // Each byte is widened before its shift, as a byte of 0x80 or more shifted by 24 would not fit
    // a signed int. Bytes 00 00 01 00 give 256.
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | uint32_t(bytes[3]);
}

// A new texture of that size, without mipmaps, one image and no native texture; null when the
// engine refuses the size.
Texture2D* NewTexture(int width, int height, bool* initialised)
{
    Texture2D* texture = CreateTexture2DObject(kCreatedAwakeFromLoad, kMemTexture);
    // The flag is written only when a texture exists, so callers start it at false.
    if (texture != nullptr)
        *initialised = texture->InitTexture(width, height, kARGB32, 0, 1, 0);
    return texture;
}
}  // namespace gamecenterimages_detail

using namespace gamecenterimages_detail;

bool ReadPNGSize(const uint8_t* bytes, size_t size, int& width, int& height)
{
    // The signature, then the header chunk: its length, "IHDR", the width and the height.
    if (bytes == nullptr || size < 24 || std::memcmp(bytes, kPNGSignature, sizeof(kPNGSignature)) != 0 ||
        std::memcmp(bytes + 12, "IHDR", 4) != 0)
        return false;
    // Offsets: 8 bytes of signature, 4 of length and 4 of type put the width at 16 and the height
    // at 20, which is why 24 bytes are required.
    const uint32_t w = ReadBigEndian32(bytes + 16);
    const uint32_t h = ReadBigEndian32(bytes + 20);
    // Larger values would turn negative as int. The outputs are written only on success; zero
    // passes here and is left to the caller to refuse.
    if (w > 0x7FFFFFFFu || h > 0x7FFFFFFFu)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

managed::Ref<managed::Object> CreatePlaceholderUserImage()
{
    bool initialised = false;
    Texture2D* texture = NewTexture(kPlaceholderImageSide, kPlaceholderImageSide, &initialised);
    return managed::Ref<managed::Object>(texture != nullptr ? ObjectToScriptingWrapper(texture) : nullptr);
}

managed::Ref<managed::Object> CreateTextureFromPNG(const std::vector<uint8_t>& png)
{
    int width = 0;
    int height = 0;
    // The size limit is applied before allocation, because a very small file can declare a huge
    // picture.
    if (!ReadPNGSize(png.data(), png.size(), width, height) || width < 1 || height < 1 ||
        width > kMaxGameCenterImageSide || height > kMaxGameCenterImageSide)
        return CreatePlaceholderUserImage();
    bool initialised = false;
    Texture2D* texture = NewTexture(width, height, &initialised);
    if (texture == nullptr)
        return {};
    if (initialised)
    {
        bool decoded = false;
        LoadImageIntoTexture(*texture, png.data(), png.size(), false, false, &decoded);
        if (!decoded)
        {
            // A file that breaks off part-way leaves some rows written: it is no photo.
            DestroySingleObject(texture);
            return CreatePlaceholderUserImage();
        }
    }
    return managed::Ref<managed::Object>(ObjectToScriptingWrapper(texture));
}

managed::Ref<managed::Object> MakePlayerImage(const std::vector<uint8_t>* photo)
{
    return photo != nullptr ? CreateTextureFromPNG(*photo) : CreatePlaceholderUserImage();
}
