// Turning a frame's pixels into I420: BT.601's samples in either range, the same planes for either
// channel order and whichever way the rows lie.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Platform/VideoWriter/BgraToI420.h"

namespace
{
// Pixels in rows longer than the picture, filled from a seed with the extremes mixed in (black,
// white and each channel alone at both ends), so that every clamp is met.
struct Pixels
{
    int width, height, rowBytes;
    std::vector<uint8_t> bytes;

    Pixels(int w, int h) : width(w), height(h), rowBytes(w * 4 + 12)
    {
        uint32_t seed = uint32_t(w * 131 + h);
        const auto next = [&seed]() { return uint8_t((seed = seed * 1664525u + 1013904223u) >> 24); };
        bytes.resize(size_t(rowBytes) * size_t(h));
        const uint8_t ends[] = {0, 255, 0, 255, 255, 0};
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = (i / 4) % 5 < 2 ? ends[(i / 4 + i % 4) % 6] : next();
    }

    videowriter::SourcePicture Picture(bool rgba) const { return {bytes.data(), rowBytes, rgba}; }

    // Channel 0 red, 1 green, 2 blue of a pixel, the last column and row repeated past the edge.
    double Channel(int x, int y, int channel, bool rgba) const
    {
        x = std::min(x, width - 1), y = std::min(y, height - 1);
        const int at = channel == 1 ? 1 : (channel == 0) == rgba ? 0 : 2;
        return bytes[size_t(y) * size_t(rowBytes) + size_t(x) * 4 + size_t(at)];
    }
};

std::vector<uint8_t> Converted(const Pixels& pixels, bool rgba, bool fullRange)
{
    std::vector<uint8_t> planes(videowriter::I420Bytes(pixels.width, pixels.height));
    videowriter::ConvertToI420(pixels.Picture(rgba), pixels.width, pixels.height, fullRange, planes.data());
    return planes;
}

// The same pixels with red and blue swapped.
Pixels Swapped(const Pixels& pixels)
{
    Pixels swapped = pixels;
    for (size_t at = 0; at + 2 < swapped.bytes.size(); at += 4)
        std::swap(swapped.bytes[at], swapped.bytes[at + 2]);
    return swapped;
}

// BT.601 in floating point, clamped to a byte's range: luma, then the two colour differences.
double Reference(int plane, double red, double green, double blue, bool fullRange)
{
    const double scale = fullRange ? 1.0 : 219.0 / 255.0, chromaScale = fullRange ? 1.0 : 224.0 / 255.0;
    const double value = plane == 0   ? (fullRange ? 0.0 : 16.0) + scale * (0.299 * red + 0.587 * green + 0.114 * blue)
                         : plane == 1 ? 128.0 + chromaScale * (-0.168736 * red - 0.331264 * green + 0.5 * blue)
                                      : 128.0 + chromaScale * (0.5 * red - 0.418688 * green - 0.081312 * blue);
    return std::clamp(value, 0.0, 255.0);
}

// Widths of whole SIMD steps and with pixels past them, odd and even; heights odd and even, so that
// a last column or row may end a block alone. Luma is within a level of the exact value; libyuv
// takes the colour differences down to the level below in the video range (half a level under the
// exact value on average), so they are within two there and a level and a half in the full range.
TEST(BgraToI420Test, ThePlanesAreBT601sSamplesForEitherChannelOrderAndRowOrder)
{
    const int sizes[][2] = {{64, 6}, {83, 5}, {50, 7}, {37, 3}, {24, 2}, {16, 2}, {9, 1}, {2, 2}, {1, 1}};
    for (const auto& size : sizes)
        for (const bool fullRange : {false, true})
            for (const bool rgba : {false, true})
            {
                const Pixels pixels(size[0], size[1]);
                const int width = pixels.width, height = pixels.height;
                const std::string name = std::to_string(width) + "x" + std::to_string(height) + (fullRange ? " full" : " video") +
                                         (rgba ? " RGBA" : " BGRA");
                const std::vector<uint8_t> one = Converted(pixels, rgba, fullRange);
                EXPECT_EQ(Converted(Swapped(pixels), !rgba, fullRange), one) << name << " in the other channel order";

                // The same rows stored bottom first give the same planes.
                Pixels flipped = pixels;
                for (int y = 0; y < height; ++y)
                    std::copy_n(pixels.bytes.begin() + y * pixels.rowBytes, pixels.rowBytes,
                                flipped.bytes.begin() + (height - 1 - y) * pixels.rowBytes);
                std::vector<uint8_t> planes(one.size());
                const videowriter::SourcePicture bottomFirst{flipped.bytes.data() + (height - 1) * pixels.rowBytes,
                                                             -pixels.rowBytes, rgba};
                videowriter::ConvertToI420(bottomFirst, width, height, fullRange, planes.data());
                EXPECT_EQ(planes, one) << name << " bottom first";

                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x)
                    {
                        const double expected = Reference(0, pixels.Channel(x, y, 0, rgba), pixels.Channel(x, y, 1, rgba),
                                                          pixels.Channel(x, y, 2, rgba), fullRange);
                        EXPECT_LE(std::abs(one[size_t(y) * size_t(width) + size_t(x)] - expected), 1.0)
                            << name << ": luma " << x << "," << y;
                    }
                const int chromaWidth = (width + 1) / 2, chromaHeight = (height + 1) / 2;
                for (int plane = 1; plane <= 2; ++plane)
                    for (int y = 0; y < chromaHeight; ++y)
                        for (int x = 0; x < chromaWidth; ++x)
                        {
                            double average[3];
                            for (int c = 0; c < 3; ++c)
                                average[c] = (pixels.Channel(2 * x, 2 * y, c, rgba) + pixels.Channel(2 * x + 1, 2 * y, c, rgba) +
                                              pixels.Channel(2 * x, 2 * y + 1, c, rgba) + pixels.Channel(2 * x + 1, 2 * y + 1, c, rgba)) /
                                             4.0;
                            const size_t at = size_t(width) * size_t(height) + size_t(plane - 1) * size_t(chromaWidth * chromaHeight) +
                                              size_t(y) * size_t(chromaWidth) + size_t(x);
                            EXPECT_LE(std::abs(one[at] - Reference(plane, average[0], average[1], average[2], fullRange)),
                                      fullRange ? 1.5 : 2.0)
                                << name << ": plane " << plane << " at " << x << "," << y;
                        }
            }
}
}  // namespace
