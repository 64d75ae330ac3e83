// Level 1 of the demo played to its goal through the menus, headless in fixed-delta mode, with the
// same scripted input as the demo's main path, and its results screen at rest compared with its
// golden frame, drawn by the interface camera (64 pixels a unit around the window's centre (480,
// 320)) over the level, which is left out around the screen's pieces. The goal rows' backs and the buttons' faces are flat by design and checked
// pixel for pixel at their places, the stars at theirs. Level 1 is not timed, so the screen hides
// its time label: the test checks that no digit is drawn where the label stands.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "Game/Tests/DemoBundles.h"
#include "Game/Tests/DemoFrames.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"

namespace demoresultsframetests
{
using demoframes::At;
using demoframes::Pixel;
using testsupport::ProgramRun;
using testsupport::RunProgram;

// Level 1 starts at this frame (after the splashes, the menus and the story strip); its results
// screen's button bar slides in from the frame before kBarSlidingFrame + 1, the slide and with it the
// presentation are over by kRestFrame, and the screen waits for a tap until the end of the run.
constexpr int kResultsLevelFrame = 164;
constexpr int kBarSlidingFrame = 1121;
constexpr int kRestFrame = 1140;
constexpr int kResultsFrames = 1219;

// The way to level 1 and its replay, as on the demo's main path: the main menu's Play, the first
// episode, level 1, the story strip's tap and continue button, then past the intro, a frame, the
// engine and the two wheels into their cells, Play, the wheels and the engine on, and a pause and
// resume on the way.
std::vector<std::string> InputToLevelOneResults()
{
    std::vector<std::string> input = {"--tap", "72", "480", "384", "--tap", "102", "480", "320", "--tap", "132", "213", "160",
                                      "--tap", "150", "480", "320", "--tap", "160", "832", "544"};
    const int o = kResultsLevelFrame - 1;
    for (const auto& [frame, x, y] : std::vector<std::tuple<int, int, int>>{{110, 480, 100}, {290, 896, 461}, {310, 64, 461}, {315, 192, 461}})
        input.insert(input.end(), {"--tap", std::to_string(o + frame), std::to_string(x), std::to_string(y)});
    for (const auto& [frame, x0, x1, y1] : std::vector<std::tuple<int, int, int, int>>{{220, 240, 544, 448}, {235, 360, 416, 448}, {250, 480, 416, 512}, {265, 480, 544, 512}})
        input.insert(input.end(), {"--drag", std::to_string(o + frame), std::to_string(x0), "568", std::to_string(x1), std::to_string(y1), "10"});
    input.insert(input.end(), {"--tap", "503", "896", "461", "--tap", "543", "320", "320"});
    return input;
}

// A pixel whose centre lies in the rectangle of interface units of that centre and size.
bool InResultsQuad(int x, int y, double cx, double cy, double width, double height)
{
    const double wx = (x + 0.5 - 480) / 64, wy = (320 - y - 0.5) / 64;
    return wx >= cx - width / 2 && wx < cx + width / 2 && wy > cy - height / 2 && wy <= cy + height / 2;
}

// The drawn stars' yellow and the empty stars' grey in their middles, the rows' back, the buttons'
// faces (Retry orange, Next green) clear of their words.
const Pixel kResultsYellow{255, 204, 0}, kResultsEmptyStar{42, 42, 58}, kResultsRowBack{51, 51, 102}, kResultsRetry{204, 102, 0},
    kResultsNext{0, 153, 0};

class DemoResultsFrameTest : public ::testing::Test
{
protected:
    void PlayToResults()
    {
        const ProgramRun compiled = demobundles::Compiled("game");
        ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
        const std::string home = m_Folder.File("home");
        std::vector<std::string> arguments = demoframes::HeadlessRun(PLAYER_PROGRAM, m_Folder, demobundles::Folder("game"), 0, kResultsFrames);
        const std::vector<std::string> input = InputToLevelOneResults();
        arguments.insert(arguments.end(), input.begin(), input.end());
        const ProgramRun played = RunProgram(arguments, m_Folder.Path(), {"XDG_DATA_HOME=" + home, "HOME=" + home});
        ASSERT_EQ(played.exitCode, 0) << played.output;
        EXPECT_EQ(played.output.find("Exception"), std::string::npos) << played.output;
        EXPECT_EQ(played.output.find("rror"), std::string::npos) << played.output;
    }
    testsupport::DecodedPNG Frame(int frame)
    {
        testsupport::DecodedPNG image;
        std::string error;
        EXPECT_TRUE(testsupport::DecodePNGFile(demoframes::FrameFile(m_Folder, 0, frame), image, &error)) << error;
        return image;
    }
    // The screen's own pieces against the golden frame; the level behind them moves on (its clouds
    // drift, the shuttle crosses the sky) and is left out. An inset (in pixels) leaves out the
    // pieces' soft edges too, through which the level's drawn ground shows as the camera settles.
    int OffGolden(int frame, int inset = 0)
    {
        const double d = 2.0 * inset / 64;
        const auto level = [d](int x, int y) {
            return !InResultsQuad(x, y, 0, 0.6, 6.6 - d, 3.6 - d) && !InResultsQuad(x, y, 5.5, 3.4, 0.9 - d, 0.9 - d) &&
                   !InResultsQuad(x, y, 0, -3.2, 4.7 - d, 1.1 - d);
        };
        return demoframes::FileOffGolden(demoframes::FrameFile(m_Folder, 0, frame),
                                         demoframes::GoldenFrame(START_SCREEN_DESCRIPTION, "results-level-one.png"), 2, level);
    }
    // White digit pixels where the time label stands (centred at (0, 2.6)).
    int WhiteInTimeLabel(int frame)
    {
        const testsupport::DecodedPNG image = Frame(frame);
        int white = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (InResultsQuad(x, y, 0, 2.6, 3.0, 1.0) && At(image, x, y) == (Pixel{255, 255, 255}))
                    ++white;
        return white;
    }

    testsupport::TempDirectory m_Folder;
};

TEST_F(DemoResultsFrameTest, LevelOnesResultsScreenAtRestIsItsGoldenFrame)
{
    ASSERT_NO_FATAL_FAILURE(PlayToResults());
    EXPECT_EQ(OffGolden(kRestFrame), 0) << "the screen at rest";
    EXPECT_GT(OffGolden(kBarSlidingFrame), 1000) << "the bar still sliding in before";
    EXPECT_EQ(OffGolden(kResultsFrames, 2), 0) << "and still, waiting for a tap";
    EXPECT_EQ(WhiteInTimeLabel(kRestFrame), 0) << "no time shown for an untimed level";
    // The completion star is lit and the challenges' are not; the rows' backs and the buttons.
    const testsupport::DecodedPNG rest = Frame(kRestFrame);
    EXPECT_EQ(At(rest, 345, 230), kResultsYellow);
    EXPECT_EQ(At(rest, 345, 282), kResultsEmptyStar);
    EXPECT_EQ(At(rest, 345, 333), kResultsEmptyStar);
    for (const int y : {222, 274, 325})
        EXPECT_EQ(At(rest, 600, y), kResultsRowBack) << "the goal row at " << y;
    EXPECT_EQ(At(rest, 345, 525), kResultsRetry);
    EXPECT_EQ(At(rest, 505, 525), kResultsNext);
}
}  // namespace demoresultsframetests
