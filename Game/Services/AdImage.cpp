#include "Game/Services/AdImage.h"

#include <cstring>

#include <zlib.h>

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::AdImage, Game::kGameImage, "", "AdImage")
{
    builder.Sealed();
    MANAGED_FIELD(Name);
    MANAGED_FIELD(Texture);
    MANAGED_METHOD(OnContent);
}

namespace Game
{
using managed::Ref;
using managed::String;

namespace
{
int32_t AdImageBigEndian(const uint8_t* at, int bytes)
{
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | at[i];
    return value > 0x7fffffffu ? -1 : static_cast<int32_t>(value);
}

// zlib's check value: several times the speed of a byte table on a picture's megabytes.
uint32_t AdImageCrc(const uint8_t* data, size_t size)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    while (size > 0)
    {
        const uInt step = size > 0x40000000u ? 0x40000000u : static_cast<uInt>(size);
        crc = crc32(crc, data, step);
        data += step;
        size -= step;
    }
    return static_cast<uint32_t>(crc);
}
// Every chunk lies inside the file and carries its right check value, the last being the end chunk.
bool AdImagePngChunksWhole(const uint8_t* data, size_t size)
{
    size_t at = 8;
    while (at + 12 <= size)
    {
        const int32_t length = AdImageBigEndian(data + at, 4);
        if (length < 0 || static_cast<size_t>(length) > size - at - 12)
            return false;
        const uint8_t* type = data + at + 4;
        const uint8_t* stored = type + 4 + length;
        const uint32_t check = (static_cast<uint32_t>(stored[0]) << 24) | (static_cast<uint32_t>(stored[1]) << 16) |
                               (static_cast<uint32_t>(stored[2]) << 8) | stored[3];
        if (AdImageCrc(type, static_cast<size_t>(length) + 4) != check)
            return false;
        at += static_cast<size_t>(length) + 12;
        if (std::memcmp(type, "IEND", 4) == 0)
            return at == size;
    }
    return false;
}

bool AdImagePngSize(const uint8_t* data, size_t size, int32_t& width, int32_t& height)
{
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Signature, then the header chunk: length, "IHDR", width, height.
    if (size < 24 || std::memcmp(data, kSignature, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return false;
    // A whole file ends with its end chunk: length 0, "IEND", its check value.
    if (size < 36 || std::memcmp(data + size - 8, "IEND", 4) != 0 || !AdImagePngChunksWhole(data, size))
        return false;
    width = AdImageBigEndian(data + 16, 4);
    height = AdImageBigEndian(data + 20, 4);
    return true;
}

bool AdImageJpegSize(const uint8_t* data, size_t size, int32_t& width, int32_t& height)
{
    // A whole file starts with its start marker and ends with its end marker.
    if (size < 4 || data[0] != 0xff || data[1] != 0xd8 || data[size - 2] != 0xff || data[size - 1] != 0xd9)
        return false;
    size_t at = 2;
    while (at + 4 <= size)
    {
        if (data[at] != 0xff)
            return false;
        const uint8_t marker = data[at + 1];
        if (marker == 0xff)
        {
            ++at;
            continue;
        }
        const size_t length = static_cast<size_t>(AdImageBigEndian(data + at + 2, 2));
        if (length < 2)
            return false;
        // Frame headers: baseline, extended, progressive and lossless.
        if (marker >= 0xc0 && marker <= 0xc3)
        {
            if (at + 9 > size)
                return false;
            height = AdImageBigEndian(data + at + 5, 2);
            width = AdImageBigEndian(data + at + 7, 2);
            return true;
        }
        at += 2 + length;
    }
    return false;
}
}  // namespace

bool AdImage::ReadImageSize(const uint8_t* data, size_t size, int32_t& width, int32_t& height)
{
    return AdImagePngSize(data, size, width, height) || AdImageJpegSize(data, size, width, height);
}

bool AdImage::OnContent(Ref<String> name, Ref<String> contentType, Ref<managed::Array<uint8_t>> bytes)
{
    if (!name || !bytes || !contentType || !Name || !name->Equals(Name.Get()))
        return false;
    if (!contentType->ToUtf8().starts_with(kContentTypePrefix))
        return false;
    Ref<ZelvoEngine::Texture2D> picture = Decode(bytes);
    if (!picture)
        return false;
    Texture = picture;
    return true;
}

Ref<ZelvoEngine::Texture2D> AdImage::Decode(const Ref<managed::Array<uint8_t>>& bytes)
{
    if (!bytes)
        return nullptr;
    const int32_t length = bytes->GetLength();
    int32_t width = 0;
    int32_t height = 0;
    if (length > kMaxBytes || !ReadImageSize(bytes->Data(), static_cast<size_t>(length), width, height))
        return nullptr;
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return nullptr;
    Ref<managed::Array<uint8_t>> copy = managed::Array<uint8_t>::New(length);
    std::memcpy(copy->Data(), bytes->Data(), static_cast<size_t>(length));
    // An ad is drawn at about its own size: no mipmap chain to build for it.
    Ref<ZelvoEngine::Texture2D> picture = ZelvoEngine::Texture2D::CreateWithFormat(1, 1, ZelvoEngine::TextureFormat::ARGB32, false);
    // A picture that does not decode becomes the engine's error image, of another size than its
    // header says (a damaged 8 x 8 picture would pass as that image: harmless).
    if (!picture->LoadImage(copy) || picture->get_width() != width || picture->get_height() != height)
        return nullptr;
    return picture;
}
}  // namespace Game
