#include "Game/Services/AdImage.h"

#include <cstring>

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

bool AdImagePngSize(const uint8_t* data, size_t size, int32_t& width, int32_t& height)
{
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Signature, then the header chunk: length, "IHDR", width, height.
    if (size < 24 || std::memcmp(data, kSignature, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return false;
    // A whole file ends with its end chunk: length 0, "IEND", its check value.
    if (size < 36 || std::memcmp(data + size - 8, "IEND", 4) != 0)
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
    Ref<ZelvoEngine::Texture2D> picture = ZelvoEngine::Texture2D::Create(1, 1);
    if (!picture->LoadImage(copy))
        return nullptr;
    return picture;
}
}  // namespace Game
