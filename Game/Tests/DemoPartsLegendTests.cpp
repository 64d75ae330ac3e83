// The demo's parts level played by the player program, headless in fixed-delta mode, with its
// replay's build (frame, engine, two wheels, rocket, hook) and Play: the part legend is the running
// state's overlay. While building nothing of it shows; once the run starts it shows one icon for each
// part kind of the machine, in the order the parts were placed (core, frame, engine, wheel, rocket,
// hook), centred in one row, and not the balloon icon the machine has no part for. The row's places
// are worked out by hand from the layout's cell of 0.5 units and gaps of 0.25.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Game/Tests/DemoBundles.h"
#include "Game/Tests/DemoFrames.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"

namespace demopartslegendtests
{
using demoframes::At;
using demoframes::Pixel;
using testsupport::ProgramRun;
using testsupport::RunProgram;

constexpr int kFrames = 340;
constexpr int kBuildingFrame = 300;
// The run starts in frame 322; the legend shows from the frames after.
constexpr int kRunningFrame = 340;
const char* const kTaps[][3] = {{"110", "480", "100"}, {"320", "896", "576"}};
const char* const kDrags[][6] = {
    {"220", "30", "538", "544", "448", "10"}, {"235", "90", "538", "416", "448", "10"}, {"250", "150", "538", "416", "512", "10"},
    {"265", "150", "538", "544", "512", "10"}, {"280", "210", "538", "352", "448", "10"}, {"295", "270", "538", "608", "448", "10"},
};

// The icons' flat colours in the order of the machine's parts, and the balloon's.
const Pixel kShownIcons[] = {{153, 51, 204}, {51, 153, 204}, {204, 51, 153}, {102, 204, 153}, {204, 204, 102}, {102, 102, 204}};
constexpr Pixel kBalloonIcon{153, 204, 51};

struct Bounds
{
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
};

Bounds BoundsOf(const testsupport::DecodedPNG& image, Pixel colour)
{
    Bounds bounds;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (At(image, x, y) == colour)
            {
                bounds.left = std::min(bounds.left, x), bounds.right = std::max(bounds.right, x);
                bounds.top = std::min(bounds.top, y), bounds.bottom = std::max(bounds.bottom, y);
                ++bounds.count;
            }
    return bounds;
}

TEST(DemoPartsLegendTest, TheRunningOverlaysLegendShowsTheMachinesPartKindsInPlacingOrderInOneCentredRow)
{
    testsupport::TempDirectory folder;
    const std::string bundle = demobundles::Folder("parts-level");
    const ProgramRun compiled = demobundles::Compiled("parts-level");
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    std::vector<std::string> arguments = demoframes::HeadlessRun(PLAYER_PROGRAM, folder, bundle, 0, kFrames);
    const std::vector<std::string> written = demoframes::OnlyFrames({kBuildingFrame, kRunningFrame});
    arguments.insert(arguments.end(), written.begin(), written.end());
    for (const auto& tap : kTaps)
        arguments.insert(arguments.end(), {"--tap", tap[0], tap[1], tap[2]});
    for (const auto& drag : kDrags)
        arguments.insert(arguments.end(), {"--drag", drag[0], drag[1], drag[2], drag[3], drag[4], drag[5]});
    const std::string home = folder.File("home");
    const ProgramRun played = RunProgram(arguments, folder.Path(), {"XDG_DATA_HOME=" + home, "HOME=" + home});
    ASSERT_EQ(played.exitCode, 0) << played.output;
    EXPECT_EQ(played.output.find("Exception:"), std::string::npos) << played.output;

    testsupport::DecodedPNG building, running;
    ASSERT_TRUE(testsupport::DecodePNGFile(demoframes::FrameFile(folder, 0, kBuildingFrame), building));
    ASSERT_TRUE(testsupport::DecodePNGFile(demoframes::FrameFile(folder, 0, kRunningFrame), running));
    ASSERT_EQ(running.width, 960);
    ASSERT_EQ(running.height, 640);
    for (const Pixel& colour : kShownIcons)
        EXPECT_EQ(BoundsOf(building, colour).count, 0) << "a legend icon while building";

    // By hand: the interface camera's 64 pixels a unit around (1000, 0); the row at (1000, 2.6), six
    // cells of 0.75 centred on it, from x = 1000 - 1.875: centres 48 pixels apart from 360, 166.4
    // pixels above the middle; each icon half a unit (32 pixels) square.
    for (int i = 0; i < 6; ++i)
    {
        const Bounds icon = BoundsOf(running, kShownIcons[i]);
        const int left = 344 + 48 * i;
        EXPECT_EQ(icon.left, left) << "icon " << i;
        EXPECT_EQ(icon.right, left + 31) << "icon " << i;
        EXPECT_EQ(icon.top, 138) << "icon " << i;
        EXPECT_EQ(icon.bottom, 169) << "icon " << i;
        EXPECT_EQ(icon.count, 32 * 32) << "icon " << i << " is a whole square";
    }
    EXPECT_EQ(BoundsOf(running, kBalloonIcon).count, 0) << "the machine has no balloon";
}
}  // namespace demopartslegendtests
