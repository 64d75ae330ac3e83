#pragma once
// The planes of a decoded I420 picture, as a decoder hands it out.

#include <cstdint>

namespace media
{
// No decoder's picture is wider or higher: a larger one is a fault.
constexpr int kLargestPictureSide = 8192;

struct DecodedPicture
{
    int width = 0;
    int height = 0;
    const uint8_t* planes[3] = {nullptr, nullptr, nullptr};
    // Of the luma plane, then of both chroma planes.
    int strides[2] = {0, 0};
    // The index, in decode order, of the sample it was decoded from.
    uint32_t sample = 0;
};
}  // namespace media
