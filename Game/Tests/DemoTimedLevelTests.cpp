// The demo's timed level (the episode's third) played by the player program, headless in fixed-delta
// mode, from a save on which the first two levels are done: the grid's third cell, the contraption
// built as the path test builds it, Play and only the engine switched on, so the run never reaches
// the goal. The running overlay's timer counts the level's ten seconds down from the run's start, its text
// in a font whose every glyph is a flat box (a digit d a bar of d + 1 font pixels), and the frames
// at two run times are the images worked out by hand; past the limit it shows the time over in red.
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
    std::vector<std::string> input = {"--tap", "72", "480", "384", "--tap", "102", "480", "320", "--tap", "132", "480", "160"};
    const int o = kTimedLevelFrame - 1;
    // Past the intro, a frame, Play and the engine (the wheels stay off).
    for (const auto& [frame, x, y] : std::vector<std::tuple<int, int, int>>{{110, 480, 100}, {290, 896, 461}, {315, 192, 461}})
        input.insert(input.end(), {"--tap", std::to_string(o + frame), std::to_string(x), std::to_string(y)});
    for (const auto& [frame, x0, x1, y1] : std::vector<std::tuple<int, int, int, int>>{{220, 240, 544, 448}, {235, 360, 416, 448}, {250, 480, 416, 512}, {265, 480, 544, 512}})
        input.insert(input.end(), {"--drag", std::to_string(o + frame), std::to_string(x0), "568", std::to_string(x1), std::to_string(y1), "10"});
    return input;
}

// A glyph of the timer's font in font pixels: left, top (down from the line's top), width, height.
struct Glyph
{
    int left, top, width, height;
};
Glyph GlyphOf(char c)
{
    if (c == '+')
        return {2, 3, 6, 6};
    if (c == '-')
        return {2, 5, 6, 2};
    if (c == '.')
        return {4, 8, 2, 2};
    const int d = c - '0';
    return {1, 9 - d, 8, d + 1};
}

// The timer by hand: its backdrop (3.5 x 0.75 units from (-7, 4.75) of the interface camera, 64
// pixels a unit) and the text 0.125 units in, 2 pixels a font pixel, 10 font pixels a character,
// over its black shadow 2 pixels right and down.
bool InTimerBackdrop(int x, int y) { return x >= 32 && x < 256 && y >= 16 && y < 64; }
bool InTimerText(const std::string& text, int x, int y, int dx)
{
    for (size_t i = 0; i < text.size(); ++i)
    {
        const Glyph g = GlyphOf(text[i]);
        const int x0 = 40 + dx + int(i) * 20 + 2 * g.left, y0 = 24 + dx + 2 * g.top;
        if (x >= x0 && x < x0 + 2 * g.width && y >= y0 && y < y0 + 2 * g.height)
            return true;
    }
    return false;
}
Pixel Timer(const std::string& text, Pixel colour, int x, int y)
{
    if (InTimerText(text, x, y, 0))
        return colour;
    if (InTimerText(text, x, y, 2))
        return {0, 0, 0};
    return {51, 51, 51};
}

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
    int WrongTimerPixels(int frame, const std::string& text, Pixel colour)
    {
        const testsupport::DecodedPNG image = Image(frame);
        int wrong = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (InTimerBackdrop(x, y) && !(At(image, x, y) == Timer(text, colour, x, y)) && ++wrong <= 5)
                    ADD_FAILURE() << "frame " << frame << " pixel (" << x << ", " << y << ")";
        return wrong;
    }
    int PixelsOf(int frame, Pixel colour)
    {
        const testsupport::DecodedPNG image = Image(frame);
        int count = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                count += At(image, x, y) == colour;
        return count;
    }

    testsupport::TempDirectory m_Folder;
};

TEST_F(DemoTimedLevelTest, TheTimerCountsTheRunDownAndShowsTheTimeOverInRedWithoutACountdown)
{
    std::vector<std::string> arguments = demoframes::HeadlessRun(PLAYER_PROGRAM, m_Folder, demobundles::Folder("game"), 0, kTimedFrames);
    const std::vector<std::string> input = TimedLevelInput();
    arguments.insert(arguments.end(), input.begin(), input.end());
    const std::string home = m_Folder.File("home");
    const ProgramRun played = RunProgram(arguments, m_Folder.Path(), {"XDG_DATA_HOME=" + home, "HOME=" + home});
    ASSERT_EQ(played.exitCode, 0) << played.output;
    EXPECT_EQ(played.output.find("Exception"), std::string::npos) << played.output;
    EXPECT_EQ(played.output.find("rror"), std::string::npos) << played.output;

    EXPECT_EQ(At(Image(kTimedLevelFrame), 5, 5), (Pixel{26, 37, 48})) << "level 3 fades in, its drawn sky under the fade";
    const Pixel white{255, 255, 255}, red{255, 102, 102}, backdrop{51, 51, 51};
    EXPECT_NE(At(Image(kTimedLevelFrame + 200), 100, 20), backdrop) << "building: no timer";
    EXPECT_EQ(WrongTimerPixels(kRunStartFrame - 1, "+10.00", white), 0) << "the full limit until the run moves";
    // The timer refreshes on frames 0.04 s apart from the run's start: 49 frames (0.98 s) in it
    // shows 10 - 0.98, 549 frames in 0.98 s over.
    const int oneSecondIn = kRunStartFrame + 49, pastTheLimit = kRunStartFrame + 549;
    EXPECT_EQ(WrongTimerPixels(oneSecondIn, "+09.02", white), 0) << "0.98 s into the run";
    EXPECT_EQ(WrongTimerPixels(pastTheLimit, "-00.98", red), 0) << "0.98 s over the limit, in red";

    // The countdown's backdrop colour never shows: without a connection no extra time is offered.
    const Pixel countdownBack{102, 51, 0};
    for (int frame = kRunStartFrame + 480; frame <= kTimedFrames; frame += 20)
        EXPECT_EQ(PixelsOf(frame, countdownBack), 0) << "frame " << frame;
    EXPECT_NE(At(Image(kTimedFrames), 544, 525), (Pixel{0, 153, 0})) << "the level is not complete";
}
}  // namespace demotimedleveltests
