// The frame reader of the demo tests: a pixel read off a frame, most often of a frame whose file
// the player never wrote (its decode failed and left it without pixels), fails the check with what
// was read where instead of reading past the pixels. The first frame of a window on a golden frame is
// the first that matches it where it is compared.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "Game/Tests/DemoFrames.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/TempDirectory.h"
#include "tools/Writers/Images/ImageFileWriters.h"

namespace demoframestests
{
using demoframes::At;
using demoframes::Pixel;

TEST(DemoFramesAt, APixelOfAMissingFrameOrOffAFrameFailsTheCheckNamingItAndTheFramesSize)
{
    testsupport::TempDirectory folder;
    testsupport::DecodedPNG missing;
    EXPECT_FALSE(testsupport::DecodePNGFile(demoframes::FrameFile(folder, 0, 12), missing));
    EXPECT_NONFATAL_FAILURE(At(missing, 5, 7), "pixel (5, 7) reads off the image of 0 by 0 pixels: its frame did not decode");

    testsupport::DecodedPNG frame;
    frame.width = 2;
    frame.height = 1;
    frame.rgba = {10, 20, 30, 255, 40, 50, 60, 255};
    EXPECT_EQ(At(frame, 1, 0), (Pixel{40, 50, 60}));
    for (const auto& [x, y] : {std::pair{2, 0}, std::pair{0, 1}, std::pair{-1, 0}, std::pair{0, -1}})
        EXPECT_NONFATAL_FAILURE(At(frame, x, y), "reads off the image of 2 by 1 pixels");
    frame.rgba.resize(4);
    EXPECT_NONFATAL_FAILURE(At(frame, 1, 0), "pixel (1, 0) reads off the image");
}

// A 2 by 1 RGB frame written as the player names it: its left pixel grey `left`, its right `right`.
void WriteFrame(const std::string& file, uint8_t left, uint8_t right)
{
    imagefiles::PNGFileDescription png;
    png.width = 2;
    png.height = 1;
    png.colorType = 2;
    png.rows = {{left, left, left, right, right, right}};
    const std::vector<uint8_t> bytes = imagefiles::WritePNGFile(png);
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    ASSERT_TRUE(testsupport::WriteFileBytes(file, bytes.data(), bytes.size()));
}

TEST(DemoFramesFirstOnGolden, TheFirstFrameOfTheWindowThatMatchesWhereItIsComparedIsFound)
{
    testsupport::TempDirectory folder;
    const std::string golden = folder.File("golden.png");
    ASSERT_NO_FATAL_FAILURE(WriteFrame(golden, 200, 50));
    // The content (the left pixel) comes at frame 3; the right pixel moves on every frame.
    for (const auto& [frame, left] : {std::pair{1, 0}, std::pair{2, 0}, std::pair{3, 200}, std::pair{4, 200}, std::pair{5, 200}})
        ASSERT_NO_FATAL_FAILURE(WriteFrame(demoframes::FrameFile(folder, 0, frame), uint8_t(left), uint8_t(10 * frame)));
    const auto moving = [](int x, int) { return x == 1; };
    EXPECT_EQ(demoframes::FirstOnGolden(folder, 0, {1, 2, 3, 4, 5}, golden, moving), 3);
    EXPECT_EQ(demoframes::FirstOnGolden(folder, 0, {4, 5}, golden, moving), 4) << "from the window's start";
    EXPECT_EQ(demoframes::FirstOnGolden(folder, 0, {1, 2}, golden, moving), -1) << "not within the window";
    EXPECT_EQ(demoframes::FirstOnGolden(folder, 0, {1, 2, 3, 4, 5}, golden), 5) << "the whole frame compared: only frame 5's right pixel is 50";
    EXPECT_NONFATAL_FAILURE(demoframes::FirstOnGolden(folder, 0, {1, 2, 3}, folder.File("none.png"), moving), "the golden frame does not read");
}
}  // namespace demoframestests
