/*
 * Gives views of pixel memory and buffers that own it the same geometry fields, and hands all
 * copying, converting and flipping to the blitter through GetSurface. A null pixel pointer is the
 * one sign of a buffer without pixels, and the drawing methods test it first. The owning class
 * changes its memory through Release followed by Allocate, or by taking over the pointer of a
 * temporary image.
 */
#include "Runtime/Textures/Image/ImageBuffer.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Textures/Image/Blitter.h"
#include "Runtime/Textures/Image/TextureFormat.h"

namespace imagebuffer_detail
{
size_t BytesPerPixel(int format)
{
    return size_t(GetBytesFromTextureFormat(format));
}

uint8_t* AllocatePixels(size_t bytes)
{
    return static_cast<uint8_t*>(AllocateWithLabel(bytes, kDefaultMemoryAlignment, kMemTexture));
}
}

using namespace imagebuffer_detail;

ImageBuffer::ImageBuffer(int width, int height, int rowBytes, int format, uint8_t* pixels)
    : m_Format(uint32_t(format))
    , m_Width(width)
    , m_Height(height)
    , m_RowBytes(rowBytes)
{
    // Size, row length and format are kept even when the pointer is refused, so a caller must test
    // HasPixels and not the size.
    if (pixels != nullptr && width > 0 && height > 0 && IsImageTextureFormat(format))
        m_Pixels = pixels;
}

PixelSurface ImageBuffer::GetSurface() const
{
    return PixelSurface(m_Width, m_Height, m_RowBytes, GetTextureFormatPixelFormat(int(m_Format)), m_Pixels);
}

void ImageBuffer::BlitFrom(const ImageBuffer& source, int filter)
{
    if (!HasPixels() || !source.HasPixels())
        return;
    BlitSurface(GetSurface(), source.GetSurface(), filter);
}

void ImageBuffer::BlitAt(int x, int y, const ImageBuffer& source)
{
    if (!HasPixels() || !source.HasPixels())
        return;
    BlitSurfaceAt(GetSurface(), x, y, source.GetSurface());
}

void ImageBuffer::FlipVertically()
{
    if (HasPixels())
        FlipSurfaceVertically(GetSurface());
}

ImageBuffer ImageBuffer::GetSubImage(int x, int y, int width, int height) const
{
    if (!HasPixels())
        return ImageBuffer(0, 0, 0, int(m_Format), nullptr);
    // 64-bit edges: a rectangle near the largest int must not wrap.
    const int64_t left = x < 0 ? 0 : std::min<int64_t>(x, m_Width);
    const int64_t top = std::clamp<int64_t>(y, 0, m_Height);
    // The right edge is cut to the image before the left is subtracted: x = 6 and width = 4 in an
    // image 8 wide gives 2. A negative width ends as 0.
    const int64_t w = std::max<int64_t>(std::min<int64_t>(left + width, m_Width) - left, 0);
    const int64_t h = std::max<int64_t>(std::min<int64_t>(top + height, m_Height) - top, 0);
    // The view keeps the parent's row length, so stepping one row down in it also steps one row
    // down in the parent.
    uint8_t* start = m_Pixels + top * m_RowBytes + left * int64_t(BytesPerPixel(int(m_Format)));
    return ImageBuffer(int(w), int(h), m_RowBytes, int(m_Format), start);
}

OwnedImageBuffer::OwnedImageBuffer(int width, int height, int format)
{
    Allocate(width, height, format);
}

OwnedImageBuffer::~OwnedImageBuffer()
{
    Release();
}

// Clears only the pointer. Size and format keep their old values until the caller sets new ones.
void OwnedImageBuffer::Release()
{
    FreeWithLabel(m_Pixels, kMemTexture);
    m_Pixels = nullptr;
}

// Overwrites m_Pixels without freeing it, so any earlier pixels must be released first.
void OwnedImageBuffer::Allocate(int width, int height, int format)
{
    m_Format = uint32_t(format);
    m_Width = width;
    m_Height = height;
    m_RowBytes = int32_t(int64_t(width) * int64_t(BytesPerPixel(format)));
    m_Pixels = nullptr;
    if (width > 0 && height > 0 && IsImageTextureFormat(format))
        m_Pixels = AllocatePixels(size_t(m_RowBytes) * size_t(height) + kImageSpareBytes);
}

void OwnedImageBuffer::Reformat(int width, int height, int format, bool exactSize)
{
    // Measured from the present size and format, not from what was once allocated. After shrinking
    // in place, a later growth therefore allocates again, even if the block would have been large
    // enough.
    const int64_t oldFootprint = int64_t(m_RowBytes) * m_Height + int64_t(BytesPerPixel(int(m_Format)));
    const int64_t newBpp = int64_t(BytesPerPixel(format));
    const int64_t newFootprint = int64_t(width) * newBpp * height + newBpp;
    // A 4 x 4 image at 4 bytes a pixel counts 64 + 4 = 68, and so does 8 x 2, so that change
    // reuses the memory even with exactSize.
    const bool keep = m_Pixels != nullptr && width > 0 && height > 0 && IsImageTextureFormat(format)
        && (exactSize ? oldFootprint == newFootprint : oldFootprint >= newFootprint);
    if (keep)
    {
        m_Format = uint32_t(format);
        m_Width = width;
        m_Height = height;
        m_RowBytes = int32_t(int64_t(width) * newBpp);
        return;
    }
    Release();
    Allocate(width, height, format);
}

void OwnedImageBuffer::ReformatFrom(const ImageBuffer& source, int width, int height, int format, int filter)
{
    // The new image is complete before the old pixels are released, which is what lets the source
    // be this buffer or a view into it.
    OwnedImageBuffer image(width, height, format);
    image.BlitFrom(source, filter);
    Release();
    m_Format = image.m_Format;
    m_Width = image.m_Width;
    m_Height = image.m_Height;
    m_RowBytes = image.m_RowBytes;
    m_Pixels = image.m_Pixels;
    // Ownership has moved here; without this the temporary's destructor would free the pixels now
    // in use.
    image.m_Pixels = nullptr;
}

void OwnedImageBuffer::ReformatInPlace(int width, int height, int format, int filter)
{
    if (width == m_Width && height == m_Height && uint32_t(format) == m_Format)
        return;
    ReformatFrom(*this, width, height, format, filter);
}

void PadImageEdges(const ImageBuffer& image, int usedWidth, int usedHeight)
{
    if (!image.HasPixels() || usedWidth < 1 || usedHeight < 1)
        return;
    const int width = image.GetWidth(), height = image.GetHeight();
    usedWidth = std::min(usedWidth, width);
    usedHeight = std::min(usedHeight, height);
    const size_t bpp = BytesPerPixel(image.GetFormat());
    // Used rows are extended to the right first, then the rows below repeat the last used row.
    // Copies go pixel by pixel within the width, so bytes between rows of a sub-image are not
    // touched.
    for (int y = 0; y < usedHeight; ++y)
    {
        uint8_t* row = image.GetRow(y);
        for (int x = usedWidth; x < width; ++x)
            std::memcpy(row + size_t(x) * bpp, row + size_t(usedWidth - 1) * bpp, bpp);
    }
    const uint8_t* lastUsed = image.GetRow(usedHeight - 1);
    for (int y = usedHeight; y < height; ++y)
    {
        uint8_t* row = image.GetRow(y);
        std::memcpy(row, lastUsed, size_t(usedWidth) * bpp);
        for (int x = usedWidth; x < width; ++x)
            std::memcpy(row + size_t(x) * bpp, lastUsed + size_t(usedWidth - 1) * bpp, bpp);
    }
}
