// The demo's contraption level played by the player program, headless in fixed-delta mode: the
// drawn shuttle in the interface camera's view moves as its hand-keyed clip says. One frame in
// mid-motion shows its hull's flat band where the keys put it, and the band around the shuttle is
// its golden frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "Game/Tests/DemoBundles.h"
#include "Game/Tests/DemoFrames.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"

namespace demoshuttletests
{
using testsupport::ProgramRun;
using testsupport::RunProgram;

// The interface camera: orthographic, half height 5 units, centred on (1000, 0).
constexpr double kCameraX = 1000, kCameraHalfHeight = 5;
// The shuttle is a unit square at height 3.5; its clip keys x = 996 at 0 s and 1004 at 2 s with
// the slope of the line between them, so in between the Hermite curve is that line.
constexpr double kShuttleY = 3.5, kStartX = 996, kSpeed = 4;
constexpr double kFixedDelta = 0.02;
// Presented frame n is n steps of 0.02 s into the level: 0.76 s here, on the way out.
constexpr int kFrame = 38;
// The hull's flat band, in fractions of the square from its top left: clear of its outline, its
// cockpit and its two lamps.
constexpr double kBandLeft = 26.0 / 96, kBandRight = 70.0 / 96, kBandTop = 44.0 / 96, kBandBottom = 58.0 / 96;

bool IsHull(const testsupport::DecodedPNG& image, int x, int y)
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
                                          folder.File("frames"), "--png-frames", std::to_string(kFrame), "--bundle", bundle, "-fixedDeltaTime", "0.02"},
                                         folder.Path(), {"XDG_DATA_HOME=" + home, "HOME=" + home});
    ASSERT_EQ(played.exitCode, 0) << played.output;

    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06d.png", kFrame);
    testsupport::DecodedPNG image;
    ASSERT_TRUE(testsupport::DecodePNGFile(folder.File("frames") + name, image));

    // The square's edges in pixels (origin top left) at this frame's game time.
    const double time = kFrame * kFixedDelta;
    const double unit = image.height / (2 * kCameraHalfHeight);
    const double centreX = image.width / 2.0 + (kStartX + kSpeed * time - kCameraX) * unit;
    const double centreY = image.height / 2.0 - kShuttleY * unit;
    const double left = centreX - unit / 2, right = centreX + unit / 2;
    const double top = centreY - unit / 2, bottom = centreY + unit / 2;
    const double bandLeft = left + kBandLeft * unit, bandRight = left + kBandRight * unit;
    const double bandTop = top + kBandTop * unit, bandBottom = top + kBandBottom * unit;

    // Every pixel of a box around it: the hull's colour where the pixel's centre is a pixel inside
    // the band, never where it is outside the square. Pixels near the square's edges may go either way.
    const int x0 = static_cast<int>(left - unit / 2), x1 = static_cast<int>(right + unit / 2);
    const int y0 = static_cast<int>(top - unit / 2), y1 = static_cast<int>(bottom + unit / 2);
    int inBand = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            const double cx = x + 0.5, cy = y + 0.5;
            const bool band = cx > bandLeft + 1 && cx < bandRight - 1 && cy > bandTop + 1 && cy < bandBottom - 1;
            const bool outside = cx < left - 0.5 || cx > right + 0.5 || cy < top - 0.5 || cy > bottom + 0.5;
            inBand += band ? 1 : 0;
            if (band || outside)
            {
                ASSERT_EQ(IsHull(image, x, y), band) << "pixel " << x << ", " << y << " at " << time << " s";
            }
        }
    EXPECT_GT(inBand, static_cast<int>((kBandRight - kBandLeft) * unit - 3) * static_cast<int>((kBandBottom - kBandTop) * unit - 3));
    // The drawn shuttle itself, in the same box.
    const auto outsideTheBox = [&](int x, int y) { return x < x0 || x >= x1 || y < y0 || y >= y1; };
    EXPECT_EQ(demoframes::FileOffGolden(folder.File("frames") + name, demoframes::GoldenFrame(LEVEL_DESCRIPTION, "shuttle-mid-motion.png"), 2,
                                        outsideTheBox),
              0);
}
}  // namespace demoshuttletests
