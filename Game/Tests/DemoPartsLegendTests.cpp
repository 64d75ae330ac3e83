// The demo's parts level played by the player program, headless in fixed-delta mode, with its
// replay's build (frame, engine, two wheels, rocket, hook) and Play: the part legend is the running
// state's overlay. While building nothing of it shows; once the run starts it shows one icon for each
// part kind of the machine, in the order the parts were placed (core, frame, engine, wheel, rocket,
// hook), centred in one row, and not the balloon icon the machine has no part for. The row's places
// are worked out by hand from the layout's cell of 0.5 units and gaps of 0.25. The icons are the
// parts' drawings, each found in its cell by flat colours of its own drawing.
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
const char* const kTaps[][3] = {{"110", "480", "100"}, {"320", "896", "461"}};
const char* const kDrags[][6] = {
    {"220", "30", "546", "544", "448", "10"}, {"235", "90", "546", "416", "448", "10"}, {"250", "150", "546", "416", "512", "10"},
    {"265", "150", "546", "544", "512", "10"}, {"280", "210", "546", "352", "448", "10"}, {"295", "270", "546", "608", "448", "10"},
};

// The icons in the order of the machine's parts: the flat colours that bound each drawing (the square
// parts' rims run round the whole square; the wheel's tyre is a circle almost as wide; the rocket's
// nozzle and outline span its length, its drawing as tall as 58 / 96 of its width), and a colour of
// its drawing no other icon has (the engine and the hook share their rim). The balloon's drawing has
// its own red.
struct Icon
{
    const char* part;
    Pixel bounds[2];
    Pixel own;
    bool wholeSquare;
};
const Icon kShownIcons[] = {
    {"core", {{122, 74, 0}, {122, 74, 0}}, {122, 74, 0}, true},
    {"frame", {{92, 55, 20}, {92, 55, 20}}, {92, 55, 20}, true},
    {"engine", {{58, 64, 72}, {58, 64, 72}}, {216, 64, 44}, true},
    {"wheel", {{26, 26, 26}, {26, 26, 26}}, {26, 26, 26}, false},
    {"rocket", {{176, 34, 24}, {90, 90, 90}}, {176, 34, 24}, false},
    {"hook", {{58, 64, 72}, {58, 64, 72}}, {125, 135, 147}, true},
};
constexpr Pixel kBalloonIcon{232, 48, 74};
// The legend's row lies between these rows; the machine below it is drawn with the same parts.
constexpr int kRowTop = 120, kRowBottom = 190;

struct Bounds
{
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
};

Bounds BoundsOf(const testsupport::DecodedPNG& image, Pixel colour, int x0 = 0, int y0 = 0, int x1 = 1 << 30, int y1 = 1 << 30)
{
    Bounds bounds;
    for (int y = y0; y < std::min(y1, image.height); ++y)
        for (int x = x0; x < std::min(x1, image.width); ++x)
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
    for (const Icon& icon : kShownIcons)
        EXPECT_EQ(BoundsOf(building, icon.own, 0, kRowTop, 960, kRowBottom).count, 0) << "a legend icon while building: " << icon.part;

    // By hand: the interface camera's 64 pixels a unit around (1000, 0); the row at (1000, 2.6), six
    // cells of 0.75 centred on it, from x = 1000 - 1.875: centres 48 pixels apart from 360, 166.4
    // pixels above the middle; each icon half a unit (32 pixels) square. Each icon's own colour shows
    // in its cell only.
    for (int i = 0; i < 6; ++i)
    {
        const Icon& icon = kShownIcons[i];
        const int left = 344 + 48 * i;
        Bounds box = BoundsOf(running, icon.bounds[0], left - 8, kRowTop, left + 40, kRowBottom);
        const Bounds second = BoundsOf(running, icon.bounds[1], left - 8, kRowTop, left + 40, kRowBottom);
        box.left = std::min(box.left, second.left), box.right = std::max(box.right, second.right);
        box.top = std::min(box.top, second.top), box.bottom = std::max(box.bottom, second.bottom);
        ASSERT_GT(box.count + second.count, 0) << icon.part;
        if (icon.wholeSquare)
        {
            EXPECT_EQ(box.left, left) << icon.part;
            EXPECT_EQ(box.right, left + 31) << icon.part;
            EXPECT_EQ(box.top, 138) << icon.part;
            EXPECT_EQ(box.bottom, 169) << icon.part;
        }
        EXPECT_NEAR((box.left + box.right + 1) / 2.0, left + 16, 1.0) << icon.part << " centred in its cell";
        EXPECT_NEAR((box.top + box.bottom + 1) / 2.0, 154, 1.0) << icon.part << " centred in its cell";
        EXPECT_GE(box.right - box.left + 1, 28) << icon.part << " fills its cell's width";
        const Bounds own = BoundsOf(running, icon.own, 0, kRowTop, 960, kRowBottom);
        EXPECT_GE(own.left, left) << icon.part << "'s drawing out of its cell";
        EXPECT_LE(own.right, left + 31) << icon.part << "'s drawing out of its cell";
    }
    EXPECT_EQ(BoundsOf(running, kBalloonIcon, 0, kRowTop, 960, kRowBottom).count, 0) << "the machine has no balloon";
}
}  // namespace demopartslegendtests
