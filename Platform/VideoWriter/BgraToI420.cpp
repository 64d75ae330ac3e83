#include "Platform/VideoWriter/BgraToI420.h"

#include <libyuv/convert.h>
#include <libyuv/convert_from_argb.h>

namespace videowriter
{
size_t I420Bytes(int width, int height)
{
    const size_t chroma = size_t((width + 1) / 2) * size_t((height + 1) / 2);
    return size_t(width) * size_t(height) + 2 * chroma;
}

void ConvertToI420(const SourcePicture& picture, int width, int height, bool fullRange, uint8_t* planes)
{
    // libyuv names formats by the 32-bit word on a little-endian machine: its ARGB is our BGRA in
    // memory, its ABGR our RGBA. Its J420 is the full range.
    using Conversion = int (*)(const uint8_t*, int, uint8_t*, int, uint8_t*, int, uint8_t*, int, int, int);
    const Conversion convert = picture.rgba ? (fullRange ? &libyuv::ABGRToJ420 : &libyuv::ABGRToI420)
                                            : (fullRange ? &libyuv::ARGBToJ420 : &libyuv::ARGBToI420);
    const int chromaWidth = (width + 1) / 2;
    uint8_t* uPlane = planes + size_t(width) * size_t(height);
    uint8_t* vPlane = uPlane + size_t(chromaWidth) * size_t((height + 1) / 2);
    convert(picture.topRow, int(picture.rowStride), planes, width, uPlane, chromaWidth, vPlane, chromaWidth, width, height);
}
}  // namespace videowriter
