// The frame reader of the demo tests: a pixel read off a frame, most often of a frame whose file
// the player never wrote (its decode failed and left it without pixels), fails the check with what
// was read where instead of reading past the pixels.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <utility>

#include "Game/Tests/DemoFrames.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/TempDirectory.h"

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
}  // namespace demoframestests
