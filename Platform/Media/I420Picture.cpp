/*
 * Converts a decoder's planes to 8-bit 4:2:0 in two steps: deeper samples are first narrowed into
 * buffers of their own, then one libyuv call, chosen by the chroma shifts, fills the output
 * planes. Both sets of buffers belong to the object and are reused, so the next Convert overwrites
 * the picture handed out before.
 */
#include "Platform/Media/I420Picture.h"

#include <libyuv/convert.h>
#include <libyuv/planar_functions.h>

#include <algorithm>
#include <cstddef>

namespace media
{
namespace
{
// Each sample to the nearest of 256 levels (libyuv's narrowing truncates, darkening a picture by
// most of a level).
void NarrowPlane(const uint16_t* source, int stride, int bits, int width, int height, uint8_t* narrowed)
{
    // For 10 bits the shift is 2 and the half is 2: 513 gives 515 >> 2 = 128. The top value 1023
    // gives 256, which would wrap to 0 in a byte without the cap at 255.
    const int shift = bits - 8;
    const int half = shift > 0 ? 1 << (shift - 1) : 0;
    for (int y = 0; y < height; ++y)
    {
        // The source stride counts 16-bit samples, not bytes; the output rows are packed at the
        // plane's width.
        const uint16_t* row = source + std::ptrdiff_t(y) * stride;
        uint8_t* out = narrowed + std::ptrdiff_t(y) * width;
        for (int x = 0; x < width; ++x)
            out[x] = uint8_t(std::min((row[x] + half) >> shift, 255));
    }
}
}  // namespace

bool I420Picture::Convert(const uint8_t* const planes[3], const int strides[3], int width, int height,
                          const PlaneLayout& layout, DecodedPicture& picture)
{
    // With fewer than three planes only the first is read, and the layout's own shifts are ignored
    // in favour of 1 and 1, which pass the check below.
    const bool colour = layout.planeCount >= 3;
    const int shiftX = colour ? layout.chromaShiftX : 1, shiftY = colour ? layout.chromaShiftY : 1;
    // Of the usual layouts, 4:4:4 (0, 0), 4:2:2 (1, 0) and 4:2:0 (1, 1) pass; colour quartered
    // across is refused.
    if (width < 1 || height < 1 || layout.bits < 8 || layout.bits > 16 || shiftX < shiftY || shiftX > 1)
        return false;
    // Planes of 8 bits are read where they lie; the loop below redirects these pointers for deeper
    // ones.
    const uint8_t* source[3] = {planes[0], planes[1], planes[2]};
    int sourceStrides[3] = {strides[0], strides[1], strides[2]};
    if (layout.bits > 8)
    {
        for (int plane = 0; plane < (colour ? 3 : 1); ++plane)
        {
            // Rounded up, so an odd edge keeps its colour: a width of 5 halved is 3.
            const int planeWidth = plane == 0 ? width : (width + (1 << shiftX) - 1) >> shiftX;
            const int planeHeight = plane == 0 ? height : (height + (1 << shiftY) - 1) >> shiftY;
            m_Narrowed[plane].resize(size_t(planeWidth) * size_t(planeHeight));
            // Strides come in bytes, so they are halved to count 16-bit samples.
            NarrowPlane(reinterpret_cast<const uint16_t*>(planes[plane]), strides[plane] / 2, layout.bits, planeWidth,
                        planeHeight, m_Narrowed[plane].data());
            source[plane] = m_Narrowed[plane].data();
            sourceStrides[plane] = planeWidth;
        }
    }
    const int chromaWidth = (width + 1) / 2, chromaHeight = (height + 1) / 2;
    const size_t luma = size_t(width) * size_t(height), chroma = size_t(chromaWidth) * size_t(chromaHeight);
    // One buffer holds all three planes: 5 by 3 needs 15 bytes of luma and twice 3 by 2 of chroma,
    // 27 in all. The pointers are taken after the resize, which may move it.
    m_Planes.resize(luma + 2 * chroma);
    uint8_t* y = m_Planes.data();
    uint8_t* u = y + luma;
    uint8_t* v = u + chroma;
    int result = 0;
    if (!colour)
        result = libyuv::I400ToI420(source[0], sourceStrides[0], y, width, u, chromaWidth, v, chromaWidth, width, height);
    else if (shiftX == 0)
        result = libyuv::I444ToI420(source[0], sourceStrides[0], source[1], sourceStrides[1], source[2], sourceStrides[2],
                                    y, width, u, chromaWidth, v, chromaWidth, width, height);
    else if (shiftY == 0)
        result = libyuv::I422ToI420(source[0], sourceStrides[0], source[1], sourceStrides[1], source[2], sourceStrides[2],
                                    y, width, u, chromaWidth, v, chromaWidth, width, height);
    else
        result = libyuv::I420Copy(source[0], sourceStrides[0], source[1], sourceStrides[1], source[2], sourceStrides[2],
                                  y, width, u, chromaWidth, v, chromaWidth, width, height);
    if (result != 0)
        return false;
    // The picture is written only once the conversion has succeeded. Its sample index is not set
    // here and stays the caller's to fill in.
    picture.width = width;
    picture.height = height;
    picture.planes[0] = y;
    picture.planes[1] = u;
    picture.planes[2] = v;
    picture.strides[0] = width;
    picture.strides[1] = chromaWidth;
    return true;
}
}  // namespace media
