/*
 * Builds pixel buffers in two layouts over one byte vector: four-byte pixels with rows stored
 * bottom first, or three planes stored top first one after another. The factories check sizes
 * before they construct, so a bad size yields null and not a half-made picture.
 */
#include "Platform/Video/ImageBuffer.h"

#include <cstring>

namespace video
{
ImageBuffer::ImageBuffer(int width, int height, int bytesPerRow)
    : m_Width(width), m_Height(height), m_BytesPerRow(bytesPerRow), m_Bytes(size_t(bytesPerRow) * size_t(height))
{
}

ImageBufferRef ImageBuffer::Create(int width, int height, int bytesPerRow)
{
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return nullptr;
    if (bytesPerRow == 0)
        bytesPerRow = width * 4;
    if (bytesPerRow < width * 4 || bytesPerRow > kMaxSide * 8)
        return nullptr;
    return ImageBufferRef(new ImageBuffer(width, height, bytesPerRow));
}

ImageBufferRef ImageBuffer::FromPixels(int width, int height, const uint8_t* bgra, size_t byteCount)
{
    ImageBufferRef image = Create(width, height);
    if (image == nullptr || bgra == nullptr || byteCount != image->GetDataSize())
        return nullptr;
    // Source rows run top first and GetRow flips them: with height 3, source row 0 lands at byte 2
    // x rowBytes.
    const size_t rowBytes = size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(image->GetRow(y), bgra + size_t(y) * rowBytes, rowBytes);
    return image;
}
ImageBufferRef ImageBuffer::CreateI420(int width, int height, media::VideoColour colour)
{
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return nullptr;
    ImageBufferRef image(new ImageBuffer(width, height, width));
    image->m_Planar = true;
    image->m_Colour = colour;
    const size_t chroma = size_t(image->GetPlaneWidth(1)) * size_t(image->GetPlaneHeight(1));
    // The constructor allotted luma only; this adds both chroma planes, zeroed. A 5 x 3 picture
    // has 3 x 2 chroma planes: 15 + 2 x 6 = 27 bytes, with planes at 0, 15 and 21.
    image->m_Bytes.resize(size_t(width) * size_t(height) + 2 * chroma);
    return image;
}

size_t ImageBuffer::PlaneOffset(int plane) const
{
    const size_t luma = size_t(m_Width) * size_t(m_Height);
    const size_t chroma = size_t(GetPlaneWidth(1)) * size_t(GetPlaneHeight(1));
    return plane <= 0 ? 0 : plane == 1 ? luma : luma + chroma;
}
}  // namespace video
