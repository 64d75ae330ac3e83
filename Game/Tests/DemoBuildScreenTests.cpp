// The parts level's build screen played by the player program with scripted input, headless in
// fixed-delta mode: quick drags from both rows of its tray take the part where the finger went down;
// the tray stays away through a reloaded level's opening and while the game is paused; and after a
// retry the build screen shows the machine as it was built and the next run's legend lists the
// rebuilt machine's parts; a part chosen in the tray is painted into empty cells while building, but
// not after a run. Parts are found by flat colours of their drawings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Tests/DemoBundles.h"
#include "Game/Tests/DemoFrames.h"
#include "Game/Tests/PartsLevelInput.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/Pixels/ColourArea.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"

namespace demobuildscreentests
{
using testsupport::Colour;
using testsupport::PixelRect;
using testsupport::ProgramRun;

// Cell (x, y) of the build view is centred on (480 + 64 x, 320 - 64 y); a part from the tray floats
// 192 pixels above the finger. The tray's rows of items are 60 pixels apart from x = 30, at y = 546
// and 606.
int CellX(int x) { return 480 + 64 * x; }
int CellY(int y) { return 320 - 64 * y; }
PixelRect Cell(int x, int y) { return {CellX(x) - 32, CellY(y) - 32, CellX(x) + 32, CellY(y) + 32}; }

using partslevelinput::DragIntoCell;
using partslevelinput::Tap;

constexpr int kRow = 546, kSecondRow = 606;
constexpr int kFrameX = 30, kWheelX = 150, kShapeSwitchX = 270, kBalloonX = 450;
// The top row's restart and pause buttons; the pause panel's Resume; Play.
constexpr int kRestartX = 355, kPauseX = 480, kTopRowY = 32, kResumeX = 320, kResumeY = 318, kPlayX = 896, kPlayY = 461;

// Flat colours: the frame's inner square, the balloon's red; a tray item's face; the shape switch's
// teal and the wheel's tyre in the run's legend row.
constexpr Colour kFrameInner{138, 86, 38}, kBalloon{232, 48, 74}, kTrayFace{132, 146, 179};
constexpr Colour kShapeSwitchTeal{58, 160, 160}, kTyre{51, 51, 51};
constexpr PixelRect kTrayRows{0, 510, 960, 640}, kLegendRow{300, 130, 660, 180};

class DemoBuildScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const ProgramRun compiled = demobundles::Compiled("parts-level");
        ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    }
    testsupport::ProgramLaunch Launch(int run, int frames, const std::vector<int>& read,
                                      const std::vector<std::vector<std::string>>& input)
    {
        return demoframes::HeadlessLaunch(m_Folder, demobundles::Folder("parts-level"), run, frames, read, input);
    }
    void PlayCleanly(const std::vector<testsupport::ProgramLaunch>& launches)
    {
        const std::vector<ProgramRun> runs = testsupport::RunProgramsTogether(launches);
        ASSERT_EQ(runs.size(), launches.size());
        for (const ProgramRun& run : runs)
        {
            ASSERT_EQ(run.exitCode, 0) << run.output;
            demoframes::ExpectCleanOutput(run.output);
        }
    }
    testsupport::DecodedPNG Decode(int run, int frame) { return demoframes::DecodedFrame(m_Folder, run, frame); }
    int TrayPixels(int run, int frame) { return testsupport::FindColour(Decode(run, frame), kTrayFace, kTrayRows).count; }

    testsupport::TempDirectory m_Folder;
};

// Two quick drags, each first moving about 50 pixels before the frame that sees the press: the
// frame from row 1 (the first step reaches the engine beside it) into (-1, 1), the balloon from
// row 2 (the first step reaches the wheel above it in row 1) into (0, 2) above the core. Each takes
// the part where it began, and neither opens the overview: the tray stays up.
TEST_F(DemoBuildScreenTest, AQuickDragFromEachRowOfTheTrayTakesThePartWhereItBegan)
{
    constexpr int kBuilt = 260;
    ASSERT_NO_FATAL_FAILURE(PlayCleanly({Launch(0, kBuilt, {kBuilt},
                                                {Tap(110, 480, 100), DragIntoCell(220, kFrameX, kRow, -1, 1, 5, true),
                                                 DragIntoCell(235, kBalloonX, kSecondRow, 0, 2, 5, true)})}));
    const testsupport::DecodedPNG built = Decode(0, kBuilt);
    EXPECT_GT(testsupport::FindColour(built, kFrameInner, Cell(-1, 1)).count, 200) << "no frame in (-1, 1)";
    EXPECT_GT(testsupport::FindColour(built, kBalloon, Cell(0, 2)).count, 200) << "no balloon in (0, 2)";
    EXPECT_GT(TrayPixels(0, kBuilt), 200) << "the tray went: the overview opened";
}

// The tray goes while the game is paused during building and comes back with Resume. The level
// played to its results (the scene's own input) and retried starts again from its opening: the
// level's goal held in view for two seconds, then the flight over the level to the build area; the
// tray stays away until building.
TEST_F(DemoBuildScreenTest, TheTrayStaysAwayWhilePausedAndThroughTheOpeningOfARetriedLevel)
{
    constexpr int kPause = 250, kPaused = 270, kResume = 280, kResumed = 300;
    // The results' Retry, frames of the reloaded level's hold on its goal and a frame once it is
    // building.
    constexpr int kRetry = 960, kHeld[] = {990, 1020, 1050}, kBuilding = 1300;
    const std::vector<std::vector<std::string>> retried = {demoframes::InputOf(demoframes::SceneInput("parts-level")),
                                                           Tap(kRetry, 400, 516)};
    ASSERT_NO_FATAL_FAILURE(PlayCleanly(
        {Launch(0, kResumed, {kPause, kPaused, kResumed},
                {Tap(110, 480, 100), Tap(kPause, kPauseX, kTopRowY), Tap(kResume, kResumeX, kResumeY)}),
         Launch(1, kBuilding, {kRetry, kHeld[0], kHeld[1], kHeld[2], kBuilding}, retried)}));

    EXPECT_GT(TrayPixels(0, kPause), 200) << "no tray while building";
    EXPECT_EQ(TrayPixels(0, kPaused), 0) << "the tray stays while paused";
    EXPECT_GT(TrayPixels(0, kResumed), 200) << "the tray did not come back with Resume";

    EXPECT_EQ(TrayPixels(1, kRetry), 0) << "the results show a tray";
    for (const int frame : kHeld)
        EXPECT_EQ(TrayPixels(1, frame), 0) << "frame " << frame << ": the tray shows over the retried level's opening";
    EXPECT_GT(TrayPixels(1, kBuilding), 200) << "no tray once the retried level is building";
}

// A frame in (1, 1) and a shape switch in (-1, 1), run with the switch's control (its only one)
// switched, then Retry: the build screen shows the machine as it was built. Rebuilt with a wheel
// under the core in place of the switch (dragged back over the tray), the next run's legend lists
// the frame and the wheel, not the switch.
TEST_F(DemoBuildScreenTest, AfterARetryTheMachineShowsAsBuiltAndTheNextRunsLegendListsTheRebuiltMachine)
{
    constexpr int kBuilt = 290, kPlay = 300, kSwitchTap = 340, kRetry = 400, kBackAgain = 500;
    constexpr int kSwitchBack = 510, kWheelIn = 530, kPlayAgain = 560, kLegend = 600;
    ASSERT_NO_FATAL_FAILURE(PlayCleanly({Launch(
        0, kLegend, {kBuilt, kBackAgain, kLegend},
        {Tap(110, 480, 100), DragIntoCell(200, kFrameX, kRow, 1, 1), DragIntoCell(215, kShapeSwitchX, kSecondRow, -1, 1),
         Tap(kPlay, kPlayX, kPlayY), Tap(kSwitchTap, 64, 461), Tap(kRetry, kRestartX, kTopRowY),
         {"--drag", std::to_string(kSwitchBack), std::to_string(CellX(-1)), std::to_string(CellY(1)), std::to_string(CellX(-1)), "600", "10"},
         DragIntoCell(kWheelIn, kWheelX, kRow, 0, 0), Tap(kPlayAgain, kPlayX, kPlayY)})}));

    // The switch's cell and the frame's, with their connectors to the core, as before the run (the
    // core between them changes its face); the view may have come back a fraction of a pixel off,
    // which moves the drawings' edges by a few steps of colour.
    const testsupport::DecodedPNG built = Decode(0, kBuilt), again = Decode(0, kBackAgain);
    for (const int x : {-1, 1})
    {
        const PixelRect cell{CellX(x) - 40, CellY(1) - 40, CellX(x) + 40, CellY(1) + 40};
        EXPECT_EQ(demoframes::PixelsOffGolden(again, built, 24,
                                              [&](int px, int py) { return px < cell.x0 || px >= cell.x1 || py < cell.y0 || py >= cell.y1; }),
                  0)
            << "after the retry the part in (" << x << ", 1) does not look as built";
    }

    const testsupport::DecodedPNG legend = Decode(0, kLegend);
    EXPECT_EQ(testsupport::FindColour(legend, kShapeSwitchTeal, kLegendRow).count, 0) << "the legend lists the first run's switch";
    EXPECT_GT(testsupport::FindColour(legend, kTyre, kLegendRow).count, 50) << "the legend lacks the wheel";
    EXPECT_GT(testsupport::FindColour(legend, kFrameInner, kLegendRow).count, 50) << "the legend lacks the frame";
}
// Two frames dragged from the tray beside the core: the frames stay chosen for painting while
// building, so a tap on the empty cell (2, 1) puts a third there. After a run and its restart the
// choice has gone with it: a tap on the empty cell (-2, 1) places nothing.
TEST_F(DemoBuildScreenTest, APartChosenInTheTrayPaintsEmptyCellsWhileBuildingButNotAfterARun)
{
    constexpr int kPaintTap = 240, kPainted = 260, kPlay = 280, kRestart = 330, kLaterTap = 440, kAfterTap = 470;
    ASSERT_NO_FATAL_FAILURE(PlayCleanly({Launch(0, kAfterTap, {kPaintTap, kPainted, kLaterTap, kAfterTap},
                                                {Tap(110, 480, 100), DragIntoCell(200, kFrameX, kRow, -1, 1),
                                                 DragIntoCell(215, kFrameX, kRow, 1, 1), Tap(kPaintTap, CellX(2), CellY(1)),
                                                 Tap(kPlay, kPlayX, kPlayY), Tap(kRestart, kRestartX, kTopRowY),
                                                 Tap(kLaterTap, CellX(-2), CellY(1))})}));
    const auto frameIn = [&](int frame, int x) { return testsupport::FindColour(Decode(0, frame), kFrameInner, Cell(x, 1)).count; };
    EXPECT_EQ(frameIn(kPaintTap, 2), 0);
    EXPECT_GT(frameIn(kPainted, 2), 100) << "the chosen frame painted into the empty cell";
    EXPECT_EQ(frameIn(kLaterTap, -2), 0);
    EXPECT_EQ(frameIn(kAfterTap, -2), 0) << "a tap after the run's restart placed a frame";
    EXPECT_GT(frameIn(kAfterTap, 2), 100) << "the machine is kept through the restart";
}
}  // namespace demobuildscreentests
