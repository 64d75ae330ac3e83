// Frames written as PNG files: rows given top first and rows given bottom first (as GL reads a
// frame back) give the same file.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/PngFrameWriter.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/TempDirectory.h"

namespace pngframewritertests
{
constexpr int kWidth = 3;
constexpr int kHeight = 4;

// Every pixel distinct: red is the column, green the row counted from the top.
std::vector<uint8_t> TopFirstImage()
{
    std::vector<uint8_t> rgba;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            rgba.insert(rgba.end(), {uint8_t(10 * x), uint8_t(40 * y), 200, 255});
    return rgba;
}

std::vector<uint8_t> RowsReversed(const std::vector<uint8_t>& rgba)
{
    std::vector<uint8_t> reversed;
    for (int y = kHeight - 1; y >= 0; --y)
        reversed.insert(reversed.end(), rgba.begin() + y * kWidth * 4, rgba.begin() + (y + 1) * kWidth * 4);
    return reversed;
}

TEST(PngFrameWriter, RowsGivenBottomFirstAreWrittenTopFirst)
{
    testsupport::TempDirectory folder;
    PngFrameWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Open(folder.File("frames"), error)) << error;
    const std::vector<uint8_t> topFirst = TopFirstImage();
    ASSERT_TRUE(writer.Write(1, topFirst.data(), kWidth, kHeight, false, error)) << error;
    ASSERT_TRUE(writer.Write(2, RowsReversed(topFirst).data(), kWidth, kHeight, true, error)) << error;
    for (uint64_t frame : {1u, 2u})
    {
        testsupport::DecodedPNG image;
        ASSERT_TRUE(testsupport::DecodePNGFile(writer.PathOf(frame), image, &error)) << error;
        ASSERT_EQ(image.width, kWidth);
        ASSERT_EQ(image.height, kHeight);
        EXPECT_EQ(image.rgba, topFirst) << "frame " << frame;
    }
}
}  // namespace pngframewritertests
