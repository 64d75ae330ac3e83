// The parts level's rope, balloons and propellers played by the player program with scripted input,
// headless in fixed-delta mode. A rope between two frames holds the far one: driven off, the machine drags it
// along, the rope drawn as a line and not as its build icon; its control, or a tap on it, cuts it and
// the frame stays behind. Balloons raise the machine off the ground, drawn at their size, whether
// they hang under its parts or above them, and a propeller off the machine's middle lifts it without
// tipping it over, also on wheels; the camera goes up with a rising machine until it leaves the
// level. Each part is found by a flat colour of its drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Tests/DemoBundles.h"
#include "Game/Tests/DemoFrames.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/Pixels/ColourArea.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"

namespace demohungpartstests
{
using testsupport::ColourArea;
using testsupport::ProgramRun;

// Cell (x, y) of the build view is centred on (480 + 64 x, 320 - 64 y); a part from the tray floats
// 192 pixels above the finger. The tray's two rows of items are 60 pixels apart from x = 30, at
// y = 546 and 606.
std::vector<std::string> DragIntoCell(int frame, int trayX, int trayY, int x, int y)
{
    return {"--drag", std::to_string(frame), std::to_string(trayX), std::to_string(trayY), std::to_string(480 + 64 * x),
            std::to_string(320 - 64 * y + 192), "10"};
}

std::vector<std::string> Tap(int frame, int x, int y) { return {"--tap", std::to_string(frame), std::to_string(x), std::to_string(y)}; }

// The tray items: balloons of one, two and three.
constexpr int kFrameX = 30, kEngineX = 90, kWheelX = 150, kPropellerX = 330, kRow = 546;
constexpr int kRopeX = 810, kBalloonX = 450, kTwoBalloonsX = 510, kThreeBalloonsX = 570, kSecondRow = 606;

// Flat colours: the frame's inner square, the core's rim, the rope's build icon (its cord) and its
// line's material; the balloon's red and the grass strip's two greens.
constexpr testsupport::Colour kFrameInner{138, 86, 38}, kCoreRim{122, 74, 0}, kCord{216, 176, 112}, kRopeLine{153, 115, 76};
constexpr testsupport::Colour kBalloon{232, 48, 74}, kGrassLight{127, 211, 90}, kGrassDark{85, 178, 60};
// The propeller's housing; the dark star of the secret box's unfound mark; a tray item's face and
// the tray's rows.
constexpr testsupport::Colour kHousing{63, 114, 192}, kSecretMark{42, 42, 58}, kTrayFace{132, 146, 179};
constexpr testsupport::PixelRect kTrayRows{0, 510, 960, 640};
// The world below the run's legend row and above the ground's lower part and the tray; the part of it
// right of the controls; the run's view below the legend row and right of the controls, down to the
// frame's foot (the run has no tray).
constexpr testsupport::PixelRect kWorld{0, 190, 960, 400}, kRightOfControls{240, 190, 960, 400}, kRunView{240, 190, 960, 640};

class DemoHungPartsTest : public ::testing::Test
{
protected:
    testsupport::ProgramLaunch Launch(int run, int frames, const std::vector<int>& read,
                                      const std::vector<std::vector<std::string>>& input)
    {
        return demoframes::HeadlessLaunch(m_Folder, demobundles::Folder("parts-level"), run, frames, read, input);
    }
    testsupport::DecodedPNG Decode(int run, int frame) { return demoframes::DecodedFrame(m_Folder, run, frame); }
    // One run of the level with the input, which plays cleanly.
    void PlayCleanly(int frames, const std::vector<int>& read, const std::vector<std::vector<std::string>>& input)
    {
        const ProgramRun compiled = demobundles::Compiled("parts-level");
        ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
        const std::vector<ProgramRun> runs = testsupport::RunProgramsTogether({Launch(0, frames, read, input)});
        ASSERT_EQ(runs.size(), 1u);
        ASSERT_EQ(runs[0].exitCode, 0) << runs[0].output;
        demoframes::ExpectCleanOutput(runs[0].output);
    }

    testsupport::TempDirectory m_Folder;
};

// How far the far frame lags behind the machine: from its left edge to the core's; -1 when no frame
// lies left of the near frame (the core's neighbour, one frame's width from it).
int FrameLag(const testsupport::DecodedPNG& image)
{
    const ColourArea core = testsupport::FindColour(image, kCoreRim, kWorld);
    if (core.Empty())
        return -1;
    const ColourArea far = testsupport::FindColour(image, kFrameInner, {0, 190, core.left - 70, 400});
    return far.Empty() ? -1 : core.left - far.left;
}

// The machine: the engine and the core between two wheels, a frame left of the core and, left of
// it, the rope and the far frame. Play, then the wheels' and the engine's controls drive it right.
// Run 0 lets the machine drag the frame along; in run 1 a tap on the rope, as the run starts, cuts it
// where it lies folded; in run 2 the rope's control (the first place above the wheels' and the
// engine's) cuts it once the machine drags the frame.
constexpr int kPlayTap = 300, kRopeTap = 304, kControlTap = 455, kDriven = 600;

TEST_F(DemoHungPartsTest, ARopeHoldsTheFarFrameDrawnAsALineUntilItsControlOrATapCutsIt)
{
    const ProgramRun compiled = demobundles::Compiled("parts-level");
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    std::vector<std::vector<std::string>> input = {
        Tap(110, 480, 100),
        DragIntoCell(200, kWheelX, kRow, -1, 0),
        DragIntoCell(215, kWheelX, kRow, 1, 0),
        DragIntoCell(230, kEngineX, kRow, 1, 1),
        DragIntoCell(245, kFrameX, kRow, -1, 1),
        DragIntoCell(260, kRopeX, kSecondRow, -2, 1),
        DragIntoCell(275, kFrameX, kRow, -3, 1),
        Tap(kPlayTap, 896, 461),
        Tap(320, 64, 461),
        Tap(325, 192, 461),
    };
    std::vector<std::vector<std::string>> tapCut = input, controlCut = input;
    // Where the folded rope lies between its frames as the run starts.
    tapCut.push_back(Tap(kRopeTap, 360, 275));
    controlCut.push_back(Tap(kControlTap, 64, 346));
    const std::vector<ProgramRun> runs = testsupport::RunProgramsTogether({Launch(0, kDriven, {kRopeTap, kDriven}, input),
                                                                           Launch(1, kDriven, {kDriven}, tapCut),
                                                                           Launch(2, kDriven, {kDriven}, controlCut)});
    for (const ProgramRun& played : runs)
    {
        ASSERT_EQ(played.exitCode, 0) << played.output;
        demoframes::ExpectCleanOutput(played.output);
    }

    // The run's rope is drawn as a line, never as its build icon; dragged along, the far frame stays
    // within the rope's length of the core, the line between them.
    for (const int frame : {kRopeTap, kDriven})
        EXPECT_EQ(testsupport::FindColour(Decode(0, frame), kCord, kRightOfControls).count, 0)
            << "frame " << frame << ": the rope is drawn as its build icon";
    const testsupport::DecodedPNG dragged = Decode(0, kDriven);
    const int held = FrameLag(dragged);
    EXPECT_GT(held, 0) << "no far frame behind the machine";
    EXPECT_LT(held, 250) << "the far frame fell off the rope";
    const ColourArea line = testsupport::FindColour(dragged, kRopeLine, kRightOfControls);
    EXPECT_GT(line.count, 100) << "no rope line";

    // Cut by a tap, or by its control: the frame stays behind as the machine drives on.
    for (const int run : {1, 2})
    {
        const int lag = FrameLag(Decode(run, kDriven));
        EXPECT_TRUE(lag < 0 || lag > 300) << "run " << run << ": the cut rope still drags the frame " << lag << " pixels behind";
    }
}

// The core's centre's height above the grass in the column through it, in the core's widths (a
// cell's size in the view); when no grass shows under it (on the build screen above the tray, in the
// run, which the camera follows up, to the frame's foot), at least the height to that edge. -1
// without a core in the view.
double CoreHeightInCells(const testsupport::DecodedPNG& image)
{
    const ColourArea core = testsupport::FindColour(image, kCoreRim, kRunView);
    if (core.Empty())
        return -1;
    const int x = (core.left + core.right) / 2;
    const double centre = (core.top + core.bottom + 1) / 2.0, width = core.right - core.left + 1;
    const bool building = testsupport::FindColour(image, kTrayFace, kTrayRows).count > 0;
    const int foot = building ? kTrayRows.y0 : image.height;
    int grass = foot;
    for (int y = core.bottom; y < foot; ++y)
        if (const demoframes::Pixel p = demoframes::At(image, x, y);
            p == demoframes::Pixel{kGrassLight.r, kGrassLight.g, kGrassLight.b} || p == demoframes::Pixel{kGrassDark.r, kGrassDark.g, kGrassDark.b})
        {
            grass = y;
            break;
        }
    return (grass - centre) / width;
}

// Six balloons under the three parts of the row of the core (two frames beside it, a part of three
// balloons under the core, of two and of one under the frames): the machine, built two and a half
// cells above the ground, rises from there in the run, each balloon drawn at the size it is built
// with. On its way up it flies into the secret box hung over the build area, which pops and is gone.
// The camera follows the rising machine, so the ground soon leaves the view below it: by then the
// height read is the least it can be, to the frame's foot.
constexpr int kBalloonsBuilt = 290, kBalloonsShown = 360, kBoxReached = 380, kBoxGone = 440, kRisen = 400;

std::vector<std::vector<std::string>> BalloonsInput()
{
    return {
        Tap(110, 480, 100),
        DragIntoCell(200, kFrameX, kRow, -1, 1),
        DragIntoCell(215, kFrameX, kRow, 1, 1),
        DragIntoCell(230, kThreeBalloonsX, kSecondRow, 0, 0),
        DragIntoCell(245, kTwoBalloonsX, kSecondRow, -1, 0),
        DragIntoCell(260, kBalloonX, kSecondRow, 1, 0),
        Tap(kPlayTap, 896, 461),
    };
}

TEST_F(DemoHungPartsTest, SixBalloonsUnderThreePartsRaiseTheMachineDrawnAtTheirSize)
{
    ASSERT_NO_FATAL_FAILURE(PlayCleanly(kRisen, {kBalloonsBuilt, kBalloonsShown, kRisen}, BalloonsInput()));

    const double built = CoreHeightInCells(Decode(0, kBalloonsBuilt)), risen = CoreHeightInCells(Decode(0, kRisen));
    EXPECT_NEAR(built, 2.5, 0.2) << "the machine's build place";
    EXPECT_GT(risen, built + 1.5) << "the balloons did not raise the machine";
    // A balloon's drawing at its build size covers about 400 pixels of the run's view; six dots of
    // 15 pixels would cover under 800.
    EXPECT_GT(testsupport::FindColour(Decode(0, kBalloonsShown), kBalloon, kRightOfControls).count, 1800)
        << "the balloons shrank in the run";
}

// Left to rise, the balloons carry the machine up, the camera going with it, the core drawn over
// the balloons that float up round it: the level leaves them room for about ten seconds of flight.
// At the level's top the machine leaves over it as its balloons come near the top rows of buttons
// and the legend, never among them: the run ends and the build screen comes back saying so (its
// dark strip under the top row).
TEST_F(DemoHungPartsTest, AMachineRaisedByBalloonsIsFollowedUpUntilItLeavesTheLevel)
{
    constexpr int kLongestFlight = 1100, kShortestFlight = 400;
    const std::vector<int> read = demoframes::Every(kBalloonsShown, kLongestFlight + 1, 10);
    ASSERT_NO_FATAL_FAILURE(PlayCleanly(read.back(), read, BalloonsInput()));
    constexpr testsupport::Colour kNoticeStrip{46, 62, 77}, kSecretWords{255, 255, 255};
    // Under the top rows and the legend's (whose core icon has the rim too); the level's notice.
    constexpr testsupport::PixelRect kUnderTheRows{0, 190, 960, 640}, kTheRows{0, 0, 960, 190}, kLegendRow{300, 130, 660, 180},
                                     kNotice{160, 77, 800, 122};
    const int legendRim = testsupport::FindColour(Decode(0, kBalloonsShown), kCoreRim, kTheRows).count;
    int ended = -1;
    for (const int frame : read)
    {
        const testsupport::DecodedPNG image = Decode(0, frame);
        if (testsupport::FindColour(image, kNoticeStrip, kNotice).count > 5000)
        {
            ended = frame;
            break;
        }
        const int inView = testsupport::FindColour(image, kCoreRim).count - testsupport::FindColour(image, kCoreRim, kLegendRow).count;
        ASSERT_GT(inView, 100) << "frame " << frame << ": the machine is out of view";
        EXPECT_LE(testsupport::FindColour(image, kCoreRim, kTheRows).count, legendRim)
            << "frame " << frame << ": the core among the top rows and the legend";
        // The core's whole rim, about 310 pixels at the run's scale, shows over the balloons round
        // it; the found secret box's words rise over the machine for a while and may cover it.
        const ColourArea core = testsupport::FindColour(image, kCoreRim, kUnderTheRows);
        const testsupport::PixelRect coreBox{core.left, core.top, core.right + 1, core.bottom + 1};
        const bool wordsOverCore = !core.Empty() && testsupport::FindColour(image, kSecretWords, coreBox).count > 20;
        if (core.top > kUnderTheRows.y0 && !wordsOverCore)
        {
            EXPECT_GT(core.count, 290) << "frame " << frame << ": balloons drawn over the core";
        }
    }
    ASSERT_NE(ended, -1) << "the run did not end, or ended without a word";
    EXPECT_GT(ended, kPlayTap + kShortestFlight) << "the level left the balloons too little room to rise";
}

// The same balloons in the row above the core and its two frames: each hangs on the part under it,
// and they raise the machine as those under its parts do, drawn at their size.
TEST_F(DemoHungPartsTest, BalloonsAboveThePartsRaiseTheMachineAsThoseUnderThem)
{
    const std::vector<std::vector<std::string>> input = {
        Tap(110, 480, 100),
        DragIntoCell(200, kFrameX, kRow, -1, 1),
        DragIntoCell(215, kFrameX, kRow, 1, 1),
        DragIntoCell(230, kBalloonX, kSecondRow, -1, 2),
        DragIntoCell(245, kTwoBalloonsX, kSecondRow, 0, 2),
        DragIntoCell(260, kThreeBalloonsX, kSecondRow, 1, 2),
        Tap(kPlayTap, 896, 461),
    };
    ASSERT_NO_FATAL_FAILURE(PlayCleanly(kRisen, {kBalloonsBuilt, kBalloonsShown, kRisen}, input));

    const double built = CoreHeightInCells(Decode(0, kBalloonsBuilt)), risen = CoreHeightInCells(Decode(0, kRisen));
    EXPECT_NEAR(built, 2.5, 0.2) << "the machine's build place";
    EXPECT_GT(risen, built + 1.5) << "the balloons above did not raise the machine";
    EXPECT_GT(testsupport::FindColour(Decode(0, kBalloonsShown), kBalloon, kRightOfControls).count, 1800)
        << "the balloons are not drawn in the run";
}

TEST_F(DemoHungPartsTest, TheSecretBoxOverTheBuildAreaPopsWhenTheBalloonsCarryTheMachineIntoIt)
{
    ASSERT_NO_FATAL_FAILURE(PlayCleanly(kBoxGone, {kBoxReached, kBoxGone}, BalloonsInput()));
    // The box's unfound mark, a dark star on the crate; below the legend row, where the run's icons are.
    EXPECT_GT(testsupport::FindColour(Decode(0, kBoxReached), kSecretMark, kRunView).count, 10)
        << "no secret box where the machine rises";
    EXPECT_EQ(testsupport::FindColour(Decode(0, kBoxGone), kSecretMark, kRunView).count, 0)
        << "the secret box was not found";
}

// The propeller above the engine, off the machine's middle: seen from the core, the propeller's
// housing is above it, or the machine has turned over.
void ExpectPropellerAboveCore(const testsupport::DecodedPNG& image, int frame)
{
    const ColourArea core = testsupport::FindColour(image, kCoreRim, kRunView);
    const ColourArea housing = testsupport::FindColour(image, kHousing, kRunView);
    ASSERT_FALSE(core.Empty() || housing.Empty()) << "frame " << frame << ": no core or propeller in view";
    EXPECT_LT(housing.bottom, core.top) << "frame " << frame << ": the machine turned over";
}

// A propeller pointing up above the engine beside the core, off the machine's middle, switched on by
// its control (the place after the engine's): the machine rises level off the ground, the propeller
// above it. Read on its way up, before the light machine reaches the top of the level; the wheeled
// machine below rises slower.
constexpr int kPropellerBuilt = 290, kPropellerTap = 320, kLightLifted = 370, kLifted = 400;

TEST_F(DemoHungPartsTest, APropellerOffTheMachinesMiddleLiftsItLevel)
{
    const std::vector<std::vector<std::string>> input = {
        Tap(110, 480, 100),
        DragIntoCell(200, kEngineX, kRow, -1, 1),
        DragIntoCell(215, kPropellerX, kRow, -1, 2),
        Tap(kPlayTap, 896, 461),
        Tap(kPropellerTap, 192, 461),
    };
    ASSERT_NO_FATAL_FAILURE(PlayCleanly(kLightLifted, {kPropellerBuilt, kLightLifted}, input));

    const double built = CoreHeightInCells(Decode(0, kPropellerBuilt));
    const testsupport::DecodedPNG lifted = Decode(0, kLightLifted);
    EXPECT_NEAR(built, 2.5, 0.2) << "the machine's build place";
    EXPECT_GT(CoreHeightInCells(lifted), built + 1) << "the propeller did not lift the machine";
    ExpectPropellerAboveCore(lifted, kLightLifted);
}

// The same propeller on a machine on two wheels, a frame at the other end: switched on, it lifts the
// machine off its wheels without turning it over, for the 2.5 s read.
TEST_F(DemoHungPartsTest, APropellerAboveAWheeledMachineLiftsItWithoutTurningItOver)
{
    const std::vector<std::vector<std::string>> input = {
        Tap(110, 480, 100),
        DragIntoCell(200, kEngineX, kRow, -1, 1),
        DragIntoCell(215, kPropellerX, kRow, -1, 2),
        DragIntoCell(230, kFrameX, kRow, 1, 1),
        DragIntoCell(245, kWheelX, kRow, -1, 0),
        DragIntoCell(260, kWheelX, kRow, 1, 0),
        Tap(kPlayTap, 896, 461),
        Tap(kPropellerTap, 64, 346),
    };
    const std::vector<int> read = demoframes::Every(kPropellerTap, kPropellerTap + 126, 5);
    ASSERT_NO_FATAL_FAILURE(PlayCleanly(read.back(), read, input));

    for (const int frame : read)
        ExpectPropellerAboveCore(Decode(0, frame), frame);
    EXPECT_GT(CoreHeightInCells(Decode(0, kLifted)), CoreHeightInCells(Decode(0, kPropellerTap)) + 1)
        << "the propeller did not lift the machine";
}
}  // namespace demohungpartstests
