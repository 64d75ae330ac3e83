#pragma once
// A decoded I420 picture as BGRA pixels (alpha 255), by BT.601's or BT.709's matrix in the video
// range (16 to 235) or the full range, into rows rowBytes apart: positive for rows that lie top first, negative
// (with topRow the last row in memory) for rows that lie bottom first.

#include <cstddef>
#include <cstdint>

#include "Platform/Media/H264Decoder.h"
#include "Platform/Media/VideoColour.h"

namespace media
{
// Luma's scale and offset, and how much of each colour difference (about 128) goes into red, green
// and blue: the sums the conversion makes, here and in the shaders that convert on the GPU.
struct ColourMatrix
{
    double luma;
    int lumaOffset;
    double redFromV, greenFromU, greenFromV, blueFromU;
};
ColourMatrix ColourMatrixOf(VideoColour colour);

// The same integers come out of every way; the widest the processor has is taken unless a test
// asks for a narrower one.
enum class ConversionLanes
{
    kWidest,
    kSse2,
    kOneByOne,
};

void ConvertToBgra(const DecodedPicture& picture, VideoColour colour, uint8_t* topRow, std::ptrdiff_t rowBytes,
                   ConversionLanes lanes = ConversionLanes::kWidest);
}  // namespace media
