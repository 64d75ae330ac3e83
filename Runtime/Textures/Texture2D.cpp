#include "Runtime/Textures/Texture2D.h"

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Textures/Image/CompressedBlocks.h"
#include "Runtime/Textures/Image/ImageBuffer.h"
#include "Runtime/Textures/Image/TextureFormat.h"

#include <algorithm>
#include <cstring>

namespace texture2d_detail
{
const int kMaxTextureDimension = 10000;
TextureUploadCallback g_UploadCallback = nullptr;

int MipCountForSize(int width, int height)
{
    int count = 1;
    for (int size = std::max(width, height); size > 1; size >>= 1)
        ++count;
    return count;
}
}

void SetTextureUploadCallback(TextureUploadCallback callback)
{
    texture2d_detail::g_UploadCallback = callback;
}

int Texture::CountMipmaps(const Texture& texture)
{
    return texture.HasMipMap() ? texture2d_detail::MipCountForSize(texture.GetDataWidth(), texture.GetDataHeight()) : 1;
}

Texture2D::~Texture2D()
{
    ReleasePixels();
    FreeWithLabel(m_RetainedPixels, kMemTexture);
}

void Texture2D::ReleasePixels()
{
    FreeWithLabel(m_Pixels, kMemTexture);
    m_Pixels = nullptr;
}

int Texture2D::GetMipLevelWidth(int mipLevel) const
{
    return std::max(m_Width >> mipLevel, 1);
}

int Texture2D::GetMipLevelHeight(int mipLevel) const
{
    return std::max(m_Height >> mipLevel, 1);
}

size_t Texture2D::GetMipLevelOffset(int mipLevel) const
{
    size_t offset = 0;
    for (int level = 0; level < mipLevel; ++level)
        offset += ComputeTextureImageSize(GetMipLevelWidth(level), GetMipLevelHeight(level), m_Format);
    return offset;
}

bool Texture2D::InitTexture(int width, int height, int format, int options, int imageCount, intptr_t nativeTexture)
{
    using namespace texture2d_detail;
    if (width < 0 || height < 0 || width > kMaxTextureDimension || height > kMaxTextureDimension)
    {
        ErrorString("Texture has out of range width / height");
        return false;
    }
    if (!IsSupportedTextureFormat(format))
    {
        ErrorString("TextureFormat is invalid!");
        return false;
    }
    if ((options & kTextureInitKeepPrevious) && m_Pixels != nullptr)
    {
        FreeWithLabel(m_RetainedPixels, kMemTexture);
        m_RetainedPixels = m_Pixels;
        m_Pixels = nullptr;
    }
    ReleasePixels();

    m_Width = width;
    m_Height = height;
    m_Format = format;
    m_MipCount = (options & kTextureInitMipMaps) ? MipCountForSize(width, height) : 1;
    m_ImageCount = std::max(imageCount, 1);
    m_ImageByteSize = GetMipLevelOffset(m_MipCount);
    const size_t total = m_ImageByteSize * size_t(m_ImageCount);
    if (total > 0)
    {
        m_Pixels = static_cast<uint8_t*>(AllocateWithLabel(total, kDefaultMemoryAlignment, kMemTexture));
        if (m_Pixels == nullptr)
            return false;
        std::memset(m_Pixels, 0, total);
    }
    return true;
}

void Texture2D::RebuildMipMap()
{
    if (IsCompressedTextureFormat(m_Format))
    {
        ErrorString("Rebuilding mipmaps of compressed textures is not supported");
        return;
    }
    if (m_Pixels == nullptr || m_MipCount <= 1)
        return;
    for (int image = 0; image < m_ImageCount; ++image)
        for (int level = 1; level < m_MipCount; ++level)
        {
            ImageBuffer larger, smaller;
            GetImageReference(*this, larger, image, level - 1);
            GetImageReference(*this, smaller, image, level);
            smaller.BlitFrom(larger, kBlitBilinear);
        }
}

void Texture2D::AwakeFromLoad(int mode)
{
    if (texture2d_detail::g_UploadCallback)
        texture2d_detail::g_UploadCallback(*this);
    if (!m_IsReadable)
        ReleasePixels();
}

bool Texture2D::GetImageReference(const Texture2D& texture, ImageBuffer& image, int imageIndex, int mipLevel)
{
    if (texture.m_Pixels == nullptr || IsCompressedTextureFormat(texture.m_Format))
        return false;
    if (imageIndex < 0 || imageIndex >= texture.m_ImageCount || mipLevel < 0 || mipLevel >= texture.m_MipCount)
        return false;
    uint8_t* level = texture.m_Pixels + texture.m_ImageByteSize * size_t(imageIndex) + texture.GetMipLevelOffset(mipLevel);
    const int width = texture.GetMipLevelWidth(mipLevel);
    image = ImageBuffer(width, texture.GetMipLevelHeight(mipLevel), width * GetBytesFromTextureFormat(texture.m_Format), texture.m_Format, level);
    return true;
}

bool Texture2D::CopyPixelsToImage(ImageBuffer& image, int imageIndex) const
{
    if (m_Pixels == nullptr)
    {
        ErrorString("Texture is not accessible.");
        return false;
    }
    if (imageIndex < 0 || imageIndex >= m_ImageCount)
        return false;
    // The smallest mip level that is still at least as large as the image.
    int level = 0;
    while (level + 1 < m_MipCount && GetMipLevelWidth(level + 1) >= image.GetWidth() && GetMipLevelHeight(level + 1) >= image.GetHeight())
        ++level;
    const int width = GetMipLevelWidth(level), height = GetMipLevelHeight(level);
    const int mode = (width == image.GetWidth() && height == image.GetHeight()) ? kBlitNone : kBlitBilinear;

    if (!IsCompressedTextureFormat(m_Format))
    {
        ImageBuffer source;
        GetImageReference(*this, source, imageIndex, level);
        image.BlitFrom(source, mode);
        return true;
    }
    if (m_Format != kTexFormatDXT1 && m_Format != kTexFormatDXT5)
        return false;
    OwnedImageBuffer decoded(width, height, kTexFormatRGBA32);
    if (!decoded.HasPixels())
        return false;
    const uint8_t* blocks = m_Pixels + m_ImageByteSize * size_t(imageIndex) + GetMipLevelOffset(level);
    DecodeDXTImage(m_Format, blocks, width, height, decoded.GetImageData());
    image.BlitFrom(decoded, mode);
    return true;
}
