#include "Runtime/Textures/Image/ImageBuffer.h"

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Textures/Image/PixelFormat.h"
#include "Runtime/Textures/Image/TextureFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace imagebuffer_detail
{
struct Rgba
{
    float r, g, b, a; // 0 to 255
};

uint8_t ToByte(float v)
{
    return uint8_t(std::clamp(v + 0.5f, 0.0f, 255.0f));
}

uint8_t ToNibble(float v)
{
    return uint8_t(std::clamp((v * 15.0f + 127.5f) / 255.0f, 0.0f, 15.0f));
}

Rgba ReadPixel(const uint8_t* p, int format)
{
    switch (format)
    {
    case kTexFormatAlpha8: return { 255, 255, 255, float(p[0]) };
    case kTexFormatRGB24: return { float(p[0]), float(p[1]), float(p[2]), 255 };
    case kTexFormatRGBA32: return { float(p[0]), float(p[1]), float(p[2]), float(p[3]) };
    case kTexFormatARGB32: return { float(p[1]), float(p[2]), float(p[3]), float(p[0]) };
    case kTexFormatBGR24: return { float(p[2]), float(p[1]), float(p[0]), 255 };
    case kTexFormatBGRA32: return { float(p[2]), float(p[1]), float(p[0]), float(p[3]) };
    case kTexFormatRGB565:
    {
        const unsigned v = unsigned(p[0]) | (unsigned(p[1]) << 8);
        return { float((v >> 11) & 31) * 255.0f / 31.0f, float((v >> 5) & 63) * 255.0f / 63.0f,
                 float(v & 31) * 255.0f / 31.0f, 255 };
    }
    case kTexFormatARGB4444:
    case kTexFormatRGBA4444:
    {
        const unsigned v = unsigned(p[0]) | (unsigned(p[1]) << 8);
        const float n[4] = { float((v >> 12) & 15) * 17, float((v >> 8) & 15) * 17, float((v >> 4) & 15) * 17, float(v & 15) * 17 };
        return format == kTexFormatARGB4444 ? Rgba { n[1], n[2], n[3], n[0] } : Rgba { n[0], n[1], n[2], n[3] };
    }
    default: return { 0, 0, 0, 0 };
    }
}

void WritePixel(uint8_t* p, int format, const Rgba& c)
{
    switch (format)
    {
    case kTexFormatAlpha8: p[0] = ToByte(c.a); break;
    case kTexFormatRGB24: p[0] = ToByte(c.r); p[1] = ToByte(c.g); p[2] = ToByte(c.b); break;
    case kTexFormatRGBA32: p[0] = ToByte(c.r); p[1] = ToByte(c.g); p[2] = ToByte(c.b); p[3] = ToByte(c.a); break;
    case kTexFormatARGB32: p[0] = ToByte(c.a); p[1] = ToByte(c.r); p[2] = ToByte(c.g); p[3] = ToByte(c.b); break;
    case kTexFormatBGR24: p[0] = ToByte(c.b); p[1] = ToByte(c.g); p[2] = ToByte(c.r); break;
    case kTexFormatBGRA32: p[0] = ToByte(c.b); p[1] = ToByte(c.g); p[2] = ToByte(c.r); p[3] = ToByte(c.a); break;
    case kTexFormatRGB565:
    {
        auto bits = [](float v, float top) { return unsigned(std::clamp(v * top / 255.0f + 0.5f, 0.0f, top)); };
        const unsigned v = (bits(c.r, 31) << 11) | (bits(c.g, 63) << 5) | bits(c.b, 31);
        p[0] = uint8_t(v & 0xFF);
        p[1] = uint8_t(v >> 8);
        break;
    }
    case kTexFormatARGB4444:
    case kTexFormatRGBA4444:
    {
        const unsigned r = ToNibble(c.r), g = ToNibble(c.g), b = ToNibble(c.b), a = ToNibble(c.a);
        const unsigned v = format == kTexFormatARGB4444 ? (a << 12) | (r << 8) | (g << 4) | b : (r << 12) | (g << 8) | (b << 4) | a;
        p[0] = uint8_t(v & 0xFF);
        p[1] = uint8_t(v >> 8);
        break;
    }
    default: break;
    }
}

// The formats whose conversions follow the channel-mask rule exactly.
bool ConvertsByChannelMasks(int format)
{
    return format == kTexFormatRGB565 || format == kTexFormatBGR24 || format == kTexFormatBGRA32;
}

void CopyExact(ImageBuffer& destination, const ImageBuffer& source)
{
    const int width = std::min(destination.GetWidth(), source.GetWidth());
    const int height = std::min(destination.GetHeight(), source.GetHeight());
    const int dstBpp = GetBytesPerPixel(destination.GetFormat());
    const int srcBpp = GetBytesPerPixel(source.GetFormat());
    for (int y = 0; y < height; ++y)
    {
        uint8_t* dst = destination.GetRow(y);
        const uint8_t* src = source.GetRow(y);
        if (destination.GetFormat() == source.GetFormat())
        {
            std::memcpy(dst, src, size_t(width) * size_t(dstBpp));
            continue;
        }
        if (ConvertsByChannelMasks(destination.GetFormat()) || ConvertsByChannelMasks(source.GetFormat()))
        {
            ConvertPixelRow(dst, GetTextureFormatPixelFormat(destination.GetFormat()), src,
                            GetTextureFormatPixelFormat(source.GetFormat()), width);
            continue;
        }
        for (int x = 0; x < width; ++x)
            WritePixel(dst + x * dstBpp, destination.GetFormat(), ReadPixel(src + x * srcBpp, source.GetFormat()));
    }
}

Rgba Lerp(const Rgba& a, const Rgba& b, float t)
{
    return { a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t };
}

void ScaleBilinear(ImageBuffer& destination, const ImageBuffer& source)
{
    const int dstBpp = GetBytesPerPixel(destination.GetFormat());
    const int srcBpp = GetBytesPerPixel(source.GetFormat());
    const float scaleX = float(source.GetWidth()) / float(destination.GetWidth());
    const float scaleY = float(source.GetHeight()) / float(destination.GetHeight());
    auto sample = [&](int x, int y) { return ReadPixel(source.GetRow(y) + x * srcBpp, source.GetFormat()); };
    for (int y = 0; y < destination.GetHeight(); ++y)
    {
        const float sy = std::clamp((float(y) + 0.5f) * scaleY - 0.5f, 0.0f, float(source.GetHeight() - 1));
        const int y0 = int(sy), y1 = std::min(y0 + 1, source.GetHeight() - 1);
        const float ty = sy - float(y0);
        uint8_t* dst = destination.GetRow(y);
        for (int x = 0; x < destination.GetWidth(); ++x)
        {
            const float sx = std::clamp((float(x) + 0.5f) * scaleX - 0.5f, 0.0f, float(source.GetWidth() - 1));
            const int x0 = int(sx), x1 = std::min(x0 + 1, source.GetWidth() - 1);
            const float tx = sx - float(x0);
            const Rgba top = Lerp(sample(x0, y0), sample(x1, y0), tx);
            const Rgba bottom = Lerp(sample(x0, y1), sample(x1, y1), tx);
            WritePixel(dst + x * dstBpp, destination.GetFormat(), Lerp(top, bottom, ty));
        }
    }
}
}

ImageBuffer::ImageBuffer(int width, int height, int rowBytes, int format, uint8_t* pixels)
    : m_Width(width)
    , m_Height(height)
    , m_RowBytes(rowBytes)
    , m_Format(format)
    , m_Pixels(pixels)
{
}

void ImageBuffer::ClearToZero()
{
    if (!HasPixels())
        return;
    const size_t rowSize = size_t(m_Width) * size_t(GetBytesPerPixel(m_Format));
    for (int y = 0; y < m_Height; ++y)
        std::memset(GetRow(y), 0, rowSize);
}

ImageBuffer ImageBuffer::GetSubImage(const ImageBuffer& image, int x, int y, int width, int height)
{
    if (!image.HasPixels())
        return ImageBuffer();
    const int x0 = std::clamp(x, 0, image.m_Width), y0 = std::clamp(y, 0, image.m_Height);
    const int x1 = std::clamp(x + std::max(width, 0), x0, image.m_Width);
    const int y1 = std::clamp(y + std::max(height, 0), y0, image.m_Height);
    uint8_t* start = image.GetRow(y0) + size_t(x0) * size_t(GetBytesPerPixel(image.m_Format));
    return ImageBuffer(x1 - x0, y1 - y0, image.m_RowBytes, image.m_Format, start);
}

void ImageBuffer::BlitFrom(ImageBuffer& destination, const ImageBuffer& source, int mode)
{
    using namespace imagebuffer_detail;
    if (!destination.HasPixels() || !source.HasPixels())
        return;
    if (GetTextureFormatPixelFormat(destination.GetFormat()).bytesPerPixel == 0
        || GetTextureFormatPixelFormat(source.GetFormat()).bytesPerPixel == 0)
        return;
    const bool sameSize = destination.GetWidth() == source.GetWidth() && destination.GetHeight() == source.GetHeight();
    if (mode == kImageBlitBilinearScale && !sameSize)
        ScaleBilinear(destination, source);
    else
        CopyExact(destination, source);
}

OwnedImageBuffer::OwnedImageBuffer(int width, int height, int format)
{
    Reinit(width, height, format);
}

OwnedImageBuffer::~OwnedImageBuffer()
{
    FreeWithLabel(m_Pixels, kMemTexture);
}

void OwnedImageBuffer::Reinit(int width, int height, int format)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    const size_t rowBytes = size_t(width) * size_t(GetBytesPerPixel(format));
    const size_t size = rowBytes * size_t(height);
    if (size > m_Capacity)
    {
        FreeWithLabel(m_Pixels, kMemTexture);
        m_Pixels = static_cast<uint8_t*>(AllocateWithLabel(size, kDefaultMemoryAlignment, kMemTexture));
        m_Capacity = m_Pixels ? size : 0;
    }
    const bool allocated = m_Pixels != nullptr && size <= m_Capacity;
    m_Width = allocated ? width : 0;
    m_Height = allocated ? height : 0;
    m_RowBytes = int(rowBytes);
    m_Format = format;
}
