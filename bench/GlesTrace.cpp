/*
 * Works out how many bytes the pixels of a GLES image take. ImageBytes asks PixelBytes for the
 * size of one pixel, which answers for packed types itself and otherwise multiplies the format's
 * component count by ComponentBytes. An unknown factor is 0, so the product and the image size
 * become 0 too.
 */
#include "bench/GlesTrace.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <GLES3/gl3.h>

namespace glestrace
{
namespace
{
uint32_t Components(uint32_t format)
{
    switch (format)
    {
    case GL_RGBA:
    case GL_RGBA_INTEGER:
    case GL_BGRA_EXT:
        return 4;
    case GL_RGB:
    case GL_RGB_INTEGER:
        return 3;
    case GL_LUMINANCE_ALPHA:
    case GL_RG:
    case GL_RG_INTEGER:
    case GL_DEPTH_STENCIL:
        return 2;
    case GL_LUMINANCE:
    case GL_ALPHA:
    case GL_RED:
    case GL_RED_INTEGER:
    case GL_DEPTH_COMPONENT:
        return 1;
    default:
        return 0;
    }
}
}  // namespace

uint32_t PixelBytes(uint32_t format, uint32_t type)
{
    switch (type)
    {
    // A packed type holds the whole pixel in one value, so the format does not enter into its
    // size.
    case GL_UNSIGNED_SHORT_5_6_5:
    case GL_UNSIGNED_SHORT_4_4_4_4:
    case GL_UNSIGNED_SHORT_5_5_5_1:
        return 2;
    case GL_UNSIGNED_INT_24_8:
    case GL_UNSIGNED_INT_2_10_10_10_REV:
    case GL_UNSIGNED_INT_10F_11F_11F_REV:
    case GL_UNSIGNED_INT_5_9_9_9_REV:
        return 4;
    case GL_FLOAT_32_UNSIGNED_INT_24_8_REV:
        return 8;
    default:
        return Components(format) * ComponentBytes(type);
    }
}

uint64_t ImageBytes(uint32_t width, uint32_t height, uint32_t depth, uint32_t format, uint32_t type,
                    uint32_t alignment, uint32_t rowLength)
{
    const uint64_t pixel = PixelBytes(format, type);
    if (pixel == 0 || width == 0 || height == 0 || depth == 0)
        return 0;
    const uint64_t align = alignment != 0 ? alignment : 4;
    // Rounds the row up to the alignment: 3 RGB pixels of bytes are 9 bytes, at alignment 4 a row
    // step of 12. Two such rows take 12 * 1 + 9 = 21 bytes.
    const uint64_t row = (uint64_t(rowLength != 0 ? rowLength : width) * pixel + align - 1) / align * align;
    // The last row of the last image needs only its own pixels.
    return row * (uint64_t(height) * depth - 1) + uint64_t(width) * pixel;
}

uint32_t ComponentBytes(uint32_t type)
{
    switch (type)
    {
    case GL_BYTE:
    case GL_UNSIGNED_BYTE:
        return 1;
    case GL_SHORT:
    case GL_UNSIGNED_SHORT:
    case GL_HALF_FLOAT:
    case GL_HALF_FLOAT_OES:
        return 2;
    case GL_INT:
    case GL_UNSIGNED_INT:
    case GL_FLOAT:
    case GL_FIXED:
    case GL_INT_2_10_10_10_REV:
    case GL_UNSIGNED_INT_2_10_10_10_REV:
        return 4;
    default:
        return 0;
    }
}
}  // namespace glestrace
