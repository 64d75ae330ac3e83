// The demo's dark level played by the player program, twice, headless in fixed-delta mode: the intro
// sped up, the rocket dragged from the part tray into the cell below the core, then Play. The darkness
// covers the view in cells of a quarter unit; while building only the cells around the build area
// are lit, and in the first running frame only those around the core and the rocket. Both frames are worked out by hand from the lights'
// places and sizes, and both runs show the same frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Game/Tests/DemoBundles.h"
#include "Game/Tests/DemoFrames.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"

namespace demodarkleveltests
{
using testsupport::ProgramRun;
using testsupport::RunProgram;

constexpr int kFrames = 300;
// The intro speed-up tap, then Play (its release starts the run in frame 292).
const char* const kTaps[][3] = {{"110", "480", "100"}, {"290", "896", "461"}};
// The tray's four items are 120 pixels apart from 300 (frames) to 660 (the rocket); a part from the
// tray floats 192 pixels above the finger: the rocket is let go 192 pixels below cell (0, 0) of the
// build view, centred on (480, 320).
const char* const kRocketDrag[6] = {"220", "660", "568", "480", "512", "10"};
constexpr int kBuildingFrame = 280;
// The run starts in frame 292; its lights show from the next.
constexpr int kFirstRunningFrame = 293;

using demoframes::At;
using demoframes::Pixel;
constexpr Pixel kDark{0, 0, 51};

bool In(int x, int y, int x0, int y0, int x1, int y1) { return x >= x0 && x < x1 && y >= y0 && y < y1; }

// What the interface camera draws over the darkness: Play and the pause button in the lower right
// corner, the run's controls on the left, the Guide, the top row, the leaderboard and sign-in
// buttons, the part tray and the shuttle's band.
bool UnderInterface(int x, int y)
{
    return In(x, y, 843, 408, 949, 515) || In(x, y, 16, 298, 240, 510) || In(x, y, 6, 3, 147, 74) ||
           In(x, y, 326, 2, 634, 62) || In(x, y, 812, 5, 929, 59) || In(x, y, 252, 520, 708, 616) ||
           In(x, y, 0, 64, 960, 128);
}

// The core's drawing has a flat dark rim along all four edges of its square.
constexpr Pixel kCoreRim{122, 74, 0};

// Where the core part, a square of one unit, is drawn: its centre and its pixels a unit, from its rim.
struct CoreOnScreen
{
    double x = 0, y = 0, scale = 0;
};

CoreOnScreen FindCore(const testsupport::DecodedPNG& image)
{
    int left = image.width, right = -1, top = image.height, bottom = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (!UnderInterface(x, y) && At(image, x, y) == kCoreRim)
            {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    if (right < 0)
        return {};
    return {(left + right + 1) / 2.0, (top + bottom + 1) / 2.0, static_cast<double>(right - left + 1)};
}

// The darkness is made of quarter-unit cells; the core's centre (0, 2.5) lies on a corner of four of
// them, and so do the lights' centres. A cell is lit when its centre lies strictly inside a light
// (its centre `x`, `y` from the core's centre, in units). Pixels within one of a cell's edge are
// left out: the camera's scale need not put the edges on whole pixels.
enum class Cell
{
    Lit,
    Dark,
    Edge
};

struct Light
{
    double x, y, radius;
};

Cell CellAt(const CoreOnScreen& core, int x, int y, const std::vector<Light>& lights)
{
    const double cellsX = (x + 0.5 - core.x) / core.scale / 0.25;
    const double cellsY = (core.y - y - 0.5) / core.scale / 0.25;
    const double edgeX = std::fabs(cellsX - std::round(cellsX)) * 0.25 * core.scale;
    const double edgeY = std::fabs(cellsY - std::round(cellsY)) * 0.25 * core.scale;
    if (edgeX < 1 || edgeY < 1)
        return Cell::Edge;
    for (const Light& light : lights)
    {
        const double dx = (std::floor(cellsX) + 0.5) * 0.25 - light.x;
        const double dy = (std::floor(cellsY) + 0.5) * 0.25 - light.y;
        if (dx * dx + dy * dy < light.radius * light.radius)
            return Cell::Lit;
    }
    return Cell::Dark;
}

class DemoDarkLevelTest : public ::testing::Test
{
protected:
    std::string Frame(int run, int frame) const { return demoframes::FrameFile(m_Folder, run, frame); }

    // Pixels that break the rule: dark exactly outside the lit cells, never dark inside them.
    int CountWrong(const testsupport::DecodedPNG& image, const std::vector<Light>& lights, const char* name)
    {
        const CoreOnScreen core = FindCore(image);
        EXPECT_GT(core.scale, 32) << name << ": the core is not seen";
        if (core.scale <= 32)
            return -1;
        int wrong = 0, lit = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
            {
                const Cell cell = UnderInterface(x, y) ? Cell::Edge : CellAt(core, x, y, lights);
                if (cell == Cell::Edge)
                    continue;
                const Pixel seen = At(image, x, y);
                lit += cell == Cell::Lit;
                if ((seen == kDark) == (cell == Cell::Dark))
                    continue;
                if (++wrong <= 5)
                    ADD_FAILURE() << name << ": pixel (" << x << ", " << y << ") is " << seen.r << ", " << seen.g << ", "
                                  << seen.b << (cell == Cell::Lit ? " in a lit cell" : " outside the lit cells");
            }
        EXPECT_GT(lit, 0) << name;
        return wrong;
    }

    testsupport::TempDirectory m_Folder;
};

TEST_F(DemoDarkLevelTest, TheBuildAreaIsLitWhileBuildingTheCoreWhenTheRunStartsAndTwoRunsShowTheSameFrames)
{
    const std::string bundle = demobundles::Folder("dark-level");
    const ProgramRun compiled = demobundles::Compiled("dark-level");
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    for (int run = 0; run < 2; ++run)
    {
        // Both runs' frames are compared by their digests; the first also writes the frames read below.
        std::vector<std::string> arguments = run == 0 ? demoframes::HeadlessRun(PLAYER_PROGRAM, m_Folder, bundle, run, kFrames)
                                                      : demoframes::HeadlessDigestRun(PLAYER_PROGRAM, m_Folder, bundle, run, kFrames);
        if (run == 0)
            for (const std::vector<std::string>& written :
                 {demoframes::OnlyFrames({kBuildingFrame, kFirstRunningFrame - 1, kFirstRunningFrame}), demoframes::WritingDigests(m_Folder, 0)})
                arguments.insert(arguments.end(), written.begin(), written.end());
        for (const auto& tap : kTaps)
            arguments.insert(arguments.end(), {"--tap", tap[0], tap[1], tap[2]});
        arguments.insert(arguments.end(), {"--drag", kRocketDrag[0], kRocketDrag[1], kRocketDrag[2], kRocketDrag[3], kRocketDrag[4],
                                           kRocketDrag[5]});
        const std::string home = m_Folder.File("home" + std::to_string(run));
        const ProgramRun played = RunProgram(arguments, m_Folder.Path(), {"XDG_DATA_HOME=" + home, "HOME=" + home});
        ASSERT_EQ(played.exitCode, 0) << played.output;
        EXPECT_EQ(played.output.find("Exception:"), std::string::npos) << played.output;
        EXPECT_EQ(played.output.find("darkness"), std::string::npos) << played.output;
    }

    // While building: the build view's 64 pixels a unit, the core at (0, 2.5) drawn around (480, 256),
    // the grid light of size 2.5 half a unit below it (the build area's origin (0, 1.5) + (0, 0.5)).
    testsupport::DecodedPNG building, started, running;
    ASSERT_TRUE(testsupport::DecodePNGFile(Frame(0, kBuildingFrame), building));
    ASSERT_EQ(building.width, 960);
    ASSERT_EQ(building.height, 640);
    const CoreOnScreen core = FindCore(building);
    EXPECT_EQ(core.scale, 64);
    EXPECT_EQ(core.x, 480);
    EXPECT_EQ(core.y, 256);
    EXPECT_EQ(CountWrong(building, {{0, -0.5, 1.25}}, "building"), 0);
    // The run's lights are made as it starts and the mask is rebuilt at the end of that frame: the
    // frame the run starts in still shows the grid light, the next one only the lights of size 2 of the
    // core and of the rocket a unit below it, while the camera starts to draw back.
    ASSERT_TRUE(testsupport::DecodePNGFile(Frame(0, kFirstRunningFrame - 1), started));
    EXPECT_EQ(CountWrong(started, {{0, -0.5, 1.25}}, "the frame the run starts"), 0);
    ASSERT_TRUE(testsupport::DecodePNGFile(Frame(0, kFirstRunningFrame), running));
    EXPECT_LT(FindCore(running).scale, 64);
    EXPECT_EQ(CountWrong(running, {{0, 0, 1.0}, {0, -1, 1.0}}, "running"), 0);
    // The cell centred 0.125 right of and 1.375 units below the core's centre, out of the core's light,
    // is lit by the rocket's alone.
    const CoreOnScreen runningCore = FindCore(running);
    EXPECT_FALSE(At(running, static_cast<int>(runningCore.x + 0.125 * runningCore.scale),
                    static_cast<int>(runningCore.y + 1.375 * runningCore.scale)) == kDark)
        << "no light at the rocket";

    ASSERT_NO_FATAL_FAILURE(demoframes::ExpectSameFrames(m_Folder, kFrames));
}
}  // namespace demodarkleveltests
