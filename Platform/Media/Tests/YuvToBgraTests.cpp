// Turning a decoded I420 picture into BGRA: every way the processor may take gives the same
// bytes, and those are BT.601's or BT.709's colours in either range, whichever way the rows lie.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Media/YuvToBgra.h"

namespace
{
// Planes with rows longer than the picture, as the decoder gives them, filled from a seed with
// the extremes mixed in (luma 0 and 255, colour differences at both ends and in the middle).
struct Planes
{
    int width, height, lumaStride, chromaStride;
    std::vector<uint8_t> luma, u, v;

    Planes(int w, int h) : width(w), height(h), lumaStride(w + 5), chromaStride((w + 1) / 2 + 3)
    {
        uint32_t seed = uint32_t(w * 977 + h);
        const auto next = [&seed]() { return uint8_t((seed = seed * 1664525u + 1013904223u) >> 24); };
        luma.resize(size_t(lumaStride) * size_t(h));
        u.resize(size_t(chromaStride) * size_t((h + 1) / 2));
        v.resize(u.size());
        const uint8_t lumaEnds[] = {0, 255, 16, 235};
        const uint8_t chromaEnds[] = {0, 255, 128, 16, 240};
        for (size_t i = 0; i < luma.size(); ++i)
            luma[i] = i % 9 < 4 ? lumaEnds[i % 9] : next();
        for (size_t i = 0; i < u.size(); ++i)
        {
            u[i] = i % 11 < 5 ? chromaEnds[i % 11] : next();
            v[i] = i % 7 < 5 ? chromaEnds[(i + 2) % 5] : next();
        }
    }

    media::DecodedPicture Picture() const
    {
        media::DecodedPicture picture;
        picture.width = width;
        picture.height = height;
        picture.planes[0] = luma.data();
        picture.planes[1] = u.data();
        picture.planes[2] = v.data();
        picture.strides[0] = lumaStride;
        picture.strides[1] = chromaStride;
        return picture;
    }

    // The matrix from its luma weights in floating point, clamped to a byte's range.
    double Reference(int x, int y, int channel, media::VideoColour colour) const
    {
        const double kr = colour.bt709 ? 0.2126 : 0.299, kb = colour.bt709 ? 0.0722 : 0.114, kg = 1.0 - kr - kb;
        const double chromaScale = colour.fullRange ? 1.0 : 255.0 / 224.0;
        const double l = luma[size_t(y) * size_t(lumaStride) + size_t(x)];
        const size_t at = size_t(y / 2) * size_t(chromaStride) + size_t(x / 2);
        const double d = (u[at] - 128.0) * chromaScale, e = (v[at] - 128.0) * chromaScale;
        const double scaled = colour.fullRange ? l : (l - 16.0) * 255.0 / 219.0;
        const double value = channel == 0   ? scaled + 2.0 * (1.0 - kb) * d
                             : channel == 1 ? scaled - 2.0 * kb * (1.0 - kb) / kg * d - 2.0 * kr * (1.0 - kr) / kg * e
                                            : scaled + 2.0 * (1.0 - kr) * e;
        return std::clamp(value, 0.0, 255.0);
    }
};

std::vector<uint8_t> Converted(const Planes& planes, media::VideoColour colour, media::ConversionLanes lanes)
{
    std::vector<uint8_t> bgra(size_t(planes.width) * size_t(planes.height) * 4);
    media::ConvertToBgra(planes.Picture(), colour, bgra.data(), std::ptrdiff_t(planes.width) * 4, lanes);
    return bgra;
}

// Widths with whole 32-pixel steps, a 16-pixel step after them and pixels past both; heights odd
// and even, so that the last row may have no partner sharing its chroma row.
TEST(YuvToBgraTest, EveryWayGivesTheSameBytesAndTheyAreTheMatrixsColours)
{
    const int sizes[][2] = {{64, 6}, {83, 5}, {50, 7}, {37, 3}, {16, 2}, {2, 1}, {1, 1}};
    for (const auto& size : sizes)
        for (const media::VideoColour colour : {media::VideoColour{false, false}, media::VideoColour{true, false},
                                                media::VideoColour{false, true}, media::VideoColour{true, true}})
        {
            const Planes planes(size[0], size[1]);
            const int width = planes.width, height = planes.height;
            const std::string name = std::to_string(width) + "x" + std::to_string(height) +
                                     (colour.fullRange ? " full" : " video") + (colour.bt709 ? " BT.709" : " BT.601");
            const std::vector<uint8_t> one = Converted(planes, colour, media::ConversionLanes::kOneByOne);
            EXPECT_EQ(Converted(planes, colour, media::ConversionLanes::kSse2), one) << name;
            EXPECT_EQ(Converted(planes, colour, media::ConversionLanes::kWidest), one) << name;

            std::vector<uint8_t> flipped(one.size());
            const std::ptrdiff_t rowBytes = std::ptrdiff_t(width) * 4;
            media::ConvertToBgra(planes.Picture(), colour, flipped.data() + (height - 1) * rowBytes, -rowBytes);
            for (int y = 0; y < height; ++y)
                EXPECT_TRUE(std::equal(one.begin() + y * rowBytes, one.begin() + (y + 1) * rowBytes,
                                       flipped.begin() + (height - 1 - y) * rowBytes))
                    << name << ": row " << y << " bottom first";

            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                {
                    const uint8_t* got = &one[(size_t(y) * size_t(width) + size_t(x)) * 4];
                    for (int c = 0; c < 3; ++c)
                        EXPECT_LE(std::abs(got[c] - planes.Reference(x, y, c, colour)), 1.0)
                            << name << ": " << x << "," << y << " channel " << c;
                    EXPECT_EQ(got[3], 255) << name;
                }
        }
}
}  // namespace
