// The demo's contraption level played by the player program, headless in fixed-delta mode: the
// magenta shuttle in the interface camera's view moves as its hand-keyed clip says. One frame in
// mid-motion is compared, around the shuttle, with the image worked out from the keys.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "Game/Tests/DemoBundles.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"

namespace demoshuttletests
{
using testsupport::ProgramRun;
using testsupport::RunProgram;

// The interface camera: orthographic, half height 5 units, centred on (1000, 0).
constexpr double kCameraX = 1000, kCameraHalfHeight = 5;
// The shuttle is the unit quad at height 3.5; its clip keys x = 996 at 0 s and 1004 at 2 s with
// the slope of the line between them, so in between the Hermite curve is that line.
constexpr double kShuttleY = 3.5, kStartX = 996, kSpeed = 4;
constexpr double kFixedDelta = 0.02;
// Presented frame n is n steps of 0.02 s into the level: 0.76 s here, on the way out.
constexpr int kFrame = 38;

bool IsMagenta(const testsupport::DecodedPNG& image, int x, int y)
{
    const size_t at = (static_cast<size_t>(y) * image.width + x) * 4;
    return image.rgba[at] == 255 && image.rgba[at + 1] == 0 && image.rgba[at + 2] == 255;
}

TEST(DemoShuttleTest, AFrameInMidMotionShowsTheShuttleWhereItsClipPutsIt)
{
    testsupport::TempDirectory folder;
    const std::string bundle = demobundles::Folder("contraption-level");
    const ProgramRun compiled = demobundles::Compiled("contraption-level");
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    const std::string home = folder.File("home");
    const ProgramRun played = RunProgram({PLAYER_PROGRAM, "--headless", "--frames", std::to_string(kFrame), "--png",
                                          folder.File("frames"), "--bundle", bundle, "-fixedDeltaTime", "0.02"},
                                         folder.Path(), {"XDG_DATA_HOME=" + home, "HOME=" + home});
    ASSERT_EQ(played.exitCode, 0) << played.output;

    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06d.png", kFrame);
    testsupport::DecodedPNG image;
    ASSERT_TRUE(testsupport::DecodePNGFile(folder.File("frames") + name, image));

    // The quad's edges in pixels (origin top left) at this frame's game time.
    const double time = kFrame * kFixedDelta;
    const double unit = image.height / (2 * kCameraHalfHeight);
    const double centreX = image.width / 2.0 + (kStartX + kSpeed * time - kCameraX) * unit;
    const double centreY = image.height / 2.0 - kShuttleY * unit;
    const double left = centreX - unit / 2, right = centreX + unit / 2;
    const double top = centreY - unit / 2, bottom = centreY + unit / 2;

    // Every pixel of a band around it: magenta where the pixel's centre is inside, anything else
    // outside. Pixels whose centre is within half a pixel of an edge may go either way.
    int inside = 0;
    for (int y = static_cast<int>(top - unit / 2); y < static_cast<int>(bottom + unit / 2); ++y)
        for (int x = static_cast<int>(left - unit / 2); x < static_cast<int>(right + unit / 2); ++x)
        {
            const double cx = x + 0.5, cy = y + 0.5;
            const double fromEdge =
                std::fmin(std::fmin(std::fabs(cx - left), std::fabs(cx - right)), std::fmin(std::fabs(cy - top), std::fabs(cy - bottom)));
            if (fromEdge < 0.5)
                continue;
            const bool expected = cx > left && cx < right && cy > top && cy < bottom;
            inside += expected ? 1 : 0;
            ASSERT_EQ(IsMagenta(image, x, y), expected) << "pixel " << x << ", " << y << " at " << time << " s";
        }
    EXPECT_GT(inside, static_cast<int>((unit - 2) * (unit - 2)));
}
}  // namespace demoshuttletests
