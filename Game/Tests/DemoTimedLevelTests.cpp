// The demo's timed level (the episode's third) played by the player program, headless in fixed-delta
// mode, from a save on which the first two levels are done: the grid's third cell, the contraption
// built as the path test builds it, Play and only the engine switched on, so the run never reaches
// the goal. The running overlay's timer counts the level's ten seconds down from the run's start in
// the atlas's sprite digits over their black shadow; its backdrop at three run times is its golden
// frame, white digits while time is left and red past the limit.
// Offline no extra time is won, so the extra-time countdown never shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "Game/Tests/DemoBundles.h"
#include "Game/Tests/DemoFrames.h"
#include "Game/Tests/DemoSaves.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/Pixels/ColourArea.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"

namespace demotimedleveltests
{
using demoframes::At;
using demoframes::Pixel;
using testsupport::ProgramRun;
using testsupport::RunProgram;

// Level 3 fades in from this frame (Play, the episode, the cell, as on a second start); its run
// time counts from the frame the contraption first moved, 0.02 s a frame.
constexpr int kTimedLevelFrame = 136;
constexpr int kRunStartFrame = 451;
constexpr int kTimedFrames = 1000;

std::vector<std::string> TimedLevelInput()
{
    // The main menu's Play, the first episode, the grid's third cell.
    std::vector<std::string> input = {"--tap", "72", "480", "384", "--tap", "102", "480", "320", "--tap", "132", "547", "160"};
    const int o = kTimedLevelFrame - 1;
    // Past the intro, a frame, Play and the engine (the wheels stay off).
    for (const auto& [frame, x, y] : std::vector<std::tuple<int, int, int>>{{110, 480, 100}, {290, 896, 461}, {315, 192, 461}})
        input.insert(input.end(), {"--tap", std::to_string(o + frame), std::to_string(x), std::to_string(y)});
    for (const auto& [frame, x0, x1, y1] : std::vector<std::tuple<int, int, int, int>>{{220, 240, 544, 448}, {235, 360, 416, 448}, {250, 480, 416, 512}, {265, 480, 544, 512}})
        input.insert(input.end(), {"--drag", std::to_string(o + frame), std::to_string(x0), "568", std::to_string(x1), std::to_string(y1), "10"});
    return input;
}

// The timer's backdrop: 3.5 x 0.75 units from (-7, 4.75) of the interface camera, 64 pixels a unit;
// a frame whose rim takes its outer pixels and whose corners round off within 8, its centre the
// backdrop's flat colour.
bool InTimerBackdrop(int x, int y) { return x >= 32 && x < 256 && y >= 16 && y < 64; }
constexpr int kTimerCorner = 8;

class DemoTimedLevelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const ProgramRun compiled = demobundles::Compiled("game");
        ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
        ASSERT_TRUE(demosaves::WriteFirstTwoLevelsDone(m_Folder.File("home")));
    }
    testsupport::DecodedPNG Image(int frame)
    {
        testsupport::DecodedPNG image;
        std::string error;
        EXPECT_TRUE(testsupport::DecodePNGFile(demoframes::FrameFile(m_Folder, 0, frame), image, &error)) << error;
        return image;
    }
    // Pixels of the timer's backdrop off its golden frame, with the tolerance of the other goldens.
    int TimerOffGolden(int frame, const std::string& golden)
    {
        return demoframes::FileOffGolden(demoframes::FrameFile(m_Folder, 0, frame), demoframes::GoldenFrame(START_SCREEN_DESCRIPTION, golden), 2,
                                         [](int x, int y) { return !InTimerBackdrop(x, y); });
    }
    // Pixels of that colour within the timer's backdrop.
    int TimerPixelsOf(int frame, Pixel colour)
    {
        return testsupport::FindColour(Image(frame), {colour.r, colour.g, colour.b}, {32, 16, 256, 64}).count;
    }
    int PixelsOf(int frame, Pixel colour)
    {
        return testsupport::FindColour(Image(frame), {colour.r, colour.g, colour.b}).count;
    }

    testsupport::TempDirectory m_Folder;
};

TEST_F(DemoTimedLevelTest, TheTimerCountsTheRunDownAndShowsTheTimeOverInRedWithoutACountdown)
{
    // The timer refreshes on frames 0.04 s apart from the run's start: 49 frames (0.98 s) in it
    // shows 10 - 0.98, 549 frames in 0.98 s over.
    const int beforeTheRun = kRunStartFrame - 1, oneSecondIn = kRunStartFrame + 49, pastTheLimit = kRunStartFrame + 549;
    std::vector<int> read = demoframes::Every(kRunStartFrame + 480, kTimedFrames + 1, 20);
    read.insert(read.end(), {kTimedLevelFrame, kTimedLevelFrame + 200, beforeTheRun, oneSecondIn, pastTheLimit, kTimedFrames});
    std::vector<std::string> arguments = demoframes::HeadlessRun(PLAYER_PROGRAM, m_Folder, demobundles::Folder("game"), 0, kTimedFrames);
    const std::vector<std::string> input = TimedLevelInput(), written = demoframes::OnlyFrames(read);
    arguments.insert(arguments.end(), input.begin(), input.end());
    arguments.insert(arguments.end(), written.begin(), written.end());
    const std::string home = m_Folder.File("home");
    const ProgramRun played = RunProgram(arguments, m_Folder.Path(), {"XDG_DATA_HOME=" + home, "HOME=" + home});
    ASSERT_EQ(played.exitCode, 0) << played.output;
    demoframes::ExpectCleanOutput(played.output);

    EXPECT_EQ(At(Image(kTimedLevelFrame), 5, 5), (Pixel{26, 37, 48})) << "level 3 fades in, its drawn sky under the fade";
    const Pixel white{255, 255, 255}, red{255, 102, 102}, backdrop{51, 51, 51};
    EXPECT_NE(At(Image(kTimedLevelFrame + 200), 100, 20), backdrop) << "building: no timer";
    // The backdrop's frame: its dark rim on its four sides, its centre flat beside the digits.
    const Pixel rim{22, 25, 30};
    for (const auto& [x, y] : {std::pair{144, 16}, {144, 63}, {32, 40}, {255, 40}})
        EXPECT_EQ(At(Image(kRunStartFrame - 1), x, y), rim) << "the timer's rim at " << x << ", " << y;
    EXPECT_EQ(At(Image(kRunStartFrame - 1), 240, 40), backdrop);
    // The digits' white cores, tinted red past the limit; the text starts a quarter unit into the
    // backdrop and its six glyphs span 145 pixels (five digit cells and the narrow point's).
    EXPECT_EQ(TimerOffGolden(beforeTheRun, "timer-full.png"), 0) << "the full limit, +10.00, until the run moves";
    const demoframes::InkBox ink =
        demoframes::InkWithin(Image(beforeTheRun), 32 + kTimerCorner, 16 + kTimerCorner, 256 - kTimerCorner, 64 - kTimerCorner, backdrop);
    EXPECT_GE(ink.left, 48);
    EXPECT_LE(ink.right, 48 + 145 + 2);
    EXPECT_GT(ink.right, 48 + 140) << "six glyphs drawn";
    EXPECT_EQ(TimerOffGolden(oneSecondIn, "timer-one-second-in.png"), 0) << "0.98 s into the run, +09.02";
    EXPECT_EQ(TimerOffGolden(pastTheLimit, "timer-past-the-limit.png"), 0) << "0.98 s over the limit, -00.98";
    for (const int frame : {beforeTheRun, oneSecondIn})
    {
        EXPECT_GT(TimerPixelsOf(frame, white), 100) << "frame " << frame;
        EXPECT_EQ(TimerPixelsOf(frame, red), 0) << "frame " << frame;
    }
    EXPECT_GT(TimerPixelsOf(pastTheLimit, red), 100) << "in red";
    EXPECT_EQ(TimerPixelsOf(pastTheLimit, white), 0);
    EXPECT_GT(demoframes::PixelsOffGolden(Image(oneSecondIn), Image(beforeTheRun), 2, [](int x, int y) { return !InTimerBackdrop(x, y); }), 50)
        << "the digits change as the time runs";

    // The countdown's backdrop colour never shows: without a connection no extra time is offered.
    const Pixel countdownBack{102, 51, 0};
    for (int frame = kRunStartFrame + 480; frame <= kTimedFrames; frame += 20)
        EXPECT_EQ(PixelsOf(frame, countdownBack), 0) << "frame " << frame;
    EXPECT_NE(At(Image(kTimedFrames), 544, 525), (Pixel{0, 153, 0})) << "the level is not complete";
}
}  // namespace demotimedleveltests
