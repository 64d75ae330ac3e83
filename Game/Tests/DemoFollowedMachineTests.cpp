// The parts level's machines in their runs, played by the player program with scripted input,
// headless in fixed-delta mode: the camera follows a machine that the rocket drives left off the
// ground's end, and one that its propeller lifts up, until each leaves the level; the run then ends
// and the build screen says why, in English and German. A machine without an engine has no engines'
// control, and its propellers' control, pressed, says they need one. The core is found by its rim.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Game/Tests/DemoBundles.h"
#include "Game/Tests/DemoFrames.h"
#include "Game/Tests/PartsLevelInput.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/Pixels/ColourArea.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"

namespace demofollowedmachinetests
{
using testsupport::Colour;
using testsupport::PixelRect;
using testsupport::ProgramRun;

using partslevelinput::Tap;

// Cell (x, y) of the build view is centred on (480 + 64 x, 320 - 64 y); a part from the tray (its
// first row along y = 546, items 60 pixels apart from x = 30) floats 192 pixels above the finger.
std::vector<std::string> DragIntoCell(int frame, int trayX, int x, int y) { return partslevelinput::DragIntoCell(frame, trayX, 546, x, y); }

constexpr int kFrameX = 30, kEngineX = 90, kWheelX = 150, kPropellerX = 330;
// The run's controls take the left side's places in order: along y = 461, then y = 346.
constexpr int kPlayTap = 320, kFirstPlaceX = 64, kLowerPlacesY = 461, kUpperPlacesY = 346;

// The core's rim; the run's legend row (its core icon has the rim too); the level's notice under
// the top row: its dark strip over the sky, and a frame of the build screen with it.
constexpr Colour kCoreRim{122, 74, 0}, kNoticeStrip{46, 62, 77};
// The force field's emitter plates, behind the start.
constexpr Colour kFieldPlate{91, 107, 140};
constexpr PixelRect kLegendRow{300, 130, 660, 180}, kTheRows{0, 0, 960, 190}, kNotice{160, 77, 800, 122};
constexpr int kNoticeFrame = 740;

class DemoFollowedMachineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const ProgramRun compiled = demobundles::Compiled("parts-level");
        ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    }
    // `runs` runs of the input side by side: the first in English, a second in German.
    void PlayCleanly(int frames, const std::vector<int>& read, const std::vector<std::vector<std::string>>& input, int runs = 1)
    {
        std::vector<testsupport::ProgramLaunch> launches;
        for (int run = 0; run < runs; ++run)
        {
            launches.push_back(demoframes::HeadlessLaunch(m_Folder, demobundles::Folder("parts-level"), run, frames, read, input));
            launches.back().extraEnvironment.push_back(run == 0 ? "LC_ALL=C.UTF-8" : "LC_ALL=de_DE.UTF-8");
        }
        const std::vector<ProgramRun> played = testsupport::RunProgramsTogether(launches);
        ASSERT_EQ(played.size(), launches.size());
        for (const ProgramRun& run : played)
        {
            ASSERT_EQ(run.exitCode, 0) << run.output;
            demoframes::ExpectCleanOutput(run.output);
        }
    }
    testsupport::DecodedPNG Decode(int run, int frame) { return demoframes::DecodedFrame(m_Folder, run, frame); }
    static bool ShowsNotice(const testsupport::DecodedPNG& image)
    {
        return testsupport::FindColour(image, kNoticeStrip, kNotice).count > 5000;
    }
    // The core's rim in the part of the view, the legend row's icon left out.
    static int CoreInView(const testsupport::DecodedPNG& image, PixelRect view)
    {
        return testsupport::FindColour(image, kCoreRim, view).count - testsupport::FindColour(image, kCoreRim, kLegendRow).count;
    }
    // The first of the frames (every tenth from `first`) that shows the notice, -1 when none does;
    // every frame before it shows the core in `view`, and, for a machine that rises steadily, none
    // among the top rows of buttons and the legend's (where only the legend's core icon has its rim).
    int FollowedUntilTheNotice(int first, int last, PixelRect view, bool underTheRows = false)
    {
        const int legendRim = underTheRows ? testsupport::FindColour(Decode(0, first), kCoreRim, kTheRows).count : 1 << 30;
        for (int frame = first; frame <= last; frame += 10)
        {
            const testsupport::DecodedPNG image = Decode(0, frame);
            if (ShowsNotice(image))
                return frame;
            EXPECT_GT(CoreInView(image, view), 100) << "frame " << frame << ": the machine is out of view";
            EXPECT_LE(testsupport::FindColour(image, kCoreRim, kTheRows).count, legendRim)
                << "frame " << frame << ": the core among the top rows and the legend";
        }
        return -1;
    }

    testsupport::TempDirectory m_Folder;
};

// Two frames on two wheels, the rocket turned to push the machine left: the rocket's control fires
// it into the field behind the start, which throws it over the ground's left end; the camera goes with it, right of the controls, until it falls out of the level. The run
// ends then and the build screen says the machine left the level.
TEST_F(DemoFollowedMachineTest, AMachineDrivenLeftIsFollowedUntilItLeavesTheLevelAndTheBuildScreenSaysSo)
{
    constexpr int kFireTap = partslevelinput::kLeftwardFireFrame, kLastFrame = 720;
    const std::vector<std::vector<std::string>> input = partslevelinput::LeftwardRocketMachine();
    std::vector<int> read = demoframes::Every(kFireTap + 5, kLastFrame + 1, 10);
    read.push_back(kNoticeFrame);
    ASSERT_NO_FATAL_FAILURE(PlayCleanly(kNoticeFrame, read, input, 2));

    // Right of the controls' column; the field's drawing passes the middle of the view as the view
    // goes left with the machine.
    const int ended = FollowedUntilTheNotice(kFireTap + 5, kLastFrame, {150, 0, 960, 640});
    int fieldRightmost = -1;
    for (int frame = kFireTap + 5; frame < (ended < 0 ? kLastFrame : ended); frame += 10)
        if (const testsupport::ColourArea field = testsupport::FindColour(Decode(0, frame), kFieldPlate); !field.Empty())
            fieldRightmost = std::max(fieldRightmost, field.left);
    EXPECT_GT(fieldRightmost, 480) << "the view did not go left with the machine";
    ASSERT_NE(ended, -1) << "the run did not end, or ended without a word";
    EXPECT_GT(ended, 500) << "the run ended before the machine left";
    EXPECT_EQ(demoframes::FileOffGolden(demoframes::FrameFile(m_Folder, 0, kNoticeFrame),
                                        demoframes::GoldenFrame(LEVEL_DESCRIPTION, "notice-left-level.png"), 2),
              0);
    EXPECT_EQ(demoframes::FileOffGolden(demoframes::FrameFile(m_Folder, 1, kNoticeFrame),
                                        demoframes::GoldenFrame(LEVEL_DESCRIPTION, "notice-left-level-de.png"), 2),
              0);
}

// The engine and the core between two wheels, a frame at the core's other side and a propeller
// pointing up above the engine, switched on by its control (above the wheels' and the engine's):
// it lifts the machine, followed up for about ten seconds of the room the level leaves, until it
// leaves over the level's top before it reaches the top rows and the legend, and the run ends.
TEST_F(DemoFollowedMachineTest, AMachineLiftedByItsPropellerIsFollowedUpUntilItLeavesOverTheTop)
{
    constexpr int kPropellerTap = 340, kLastFrame = 1100, kShortestFlight = 400;
    const std::vector<std::vector<std::string>> input = {
        Tap(110, 480, 100),
        DragIntoCell(200, kEngineX, -1, 1),
        DragIntoCell(215, kPropellerX, -1, 2),
        DragIntoCell(230, kFrameX, 1, 1),
        DragIntoCell(245, kWheelX, -1, 0),
        DragIntoCell(260, kWheelX, 1, 0),
        Tap(kPlayTap, 896, 461),
        Tap(kPropellerTap, kFirstPlaceX, kUpperPlacesY),
    };
    ASSERT_NO_FATAL_FAILURE(PlayCleanly(kLastFrame, demoframes::Every(kPropellerTap + 10, kLastFrame + 1, 10), input));

    const int ended = FollowedUntilTheNotice(kPropellerTap + 10, kLastFrame, {0, 0, 960, 640}, true);
    ASSERT_NE(ended, -1) << "the run did not end, or ended without a word";
    EXPECT_GT(ended, kPropellerTap + kShortestFlight) << "the level left the propeller too little room to rise";
}

// A propeller above the core and no engine: no engines' control, only the propellers' (the first
// place); pressed, it says the propellers need an engine.
TEST_F(DemoFollowedMachineTest, APropellerWithoutAnEngineHasNoEnginesControlAndItsControlSaysItNeedsOne)
{
    constexpr int kPressed = 340, kAfter[] = {350, 400, 440};
    const std::vector<std::vector<std::string>> input = {
        Tap(110, 480, 100),
        DragIntoCell(215, kPropellerX, 0, 2),
        Tap(kPlayTap, 896, 461),
        Tap(kPressed, kFirstPlaceX, kLowerPlacesY),
    };
    ASSERT_NO_FATAL_FAILURE(PlayCleanly(kAfter[2], {kPressed, kAfter[0], kAfter[1], kAfter[2]}, input));

    // A control's round blue face in the second place.
    constexpr Colour kControlFace{47, 120, 200};
    const testsupport::DecodedPNG before = Decode(0, kPressed);
    EXPECT_GT(testsupport::FindColour(before, kControlFace, {20, 420, 110, 505}).count, 500) << "no propellers' control";
    EXPECT_EQ(testsupport::FindColour(before, kControlFace, {150, 420, 235, 505}).count, 0) << "an engines' control without an engine";
    EXPECT_FALSE(ShowsNotice(before)) << "a notice before the press";
    for (const int frame : kAfter)
        EXPECT_TRUE(ShowsNotice(Decode(0, frame))) << "frame " << frame << ": no word that the propeller needs an engine";
}
}  // namespace demofollowedmachinetests
