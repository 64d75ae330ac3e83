// Level 1 of the demo played to its goal through the menus, headless in fixed-delta mode, with the
// same scripted input as the demo's main path, and its results screen at rest compared with the
// image worked out by hand from the screen's layout. The screen is drawn by the interface camera
// (64 pixels a unit around the window's centre (480, 320)) over the level, whose scenery moves (a
// shuttle crosses the sky): the comparison covers the screen's own quads, and the level is left
// out around them. No text is left out: level 1 is not timed, so the screen hides its time label and
// no goal row has a text; the test checks that no white text is drawn where the label stands.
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
    for (const auto& [frame, x, y] : std::vector<std::tuple<int, int, int>>{{110, 480, 100}, {290, 896, 576}, {310, 64, 576}, {315, 192, 576}})
        input.insert(input.end(), {"--tap", std::to_string(o + frame), std::to_string(x), std::to_string(y)});
    for (const auto& [frame, x0, x1, y1] : std::vector<std::tuple<int, int, int, int>>{{220, 240, 544, 448}, {235, 360, 416, 448}, {250, 480, 416, 512}, {265, 480, 544, 512}})
        input.insert(input.end(), {"--drag", std::to_string(o + frame), std::to_string(x0), "568", std::to_string(x1), std::to_string(y1), "10"});
    input.insert(input.end(), {"--tap", "503", "896", "576", "--tap", "543", "320", "320"});
    return input;
}

// A pixel whose centre lies in the rectangle of interface units of that centre and size.
bool InResultsQuad(int x, int y, double cx, double cy, double width, double height)
{
    const double wx = (x + 0.5 - 480) / 64, wy = (320 - y - 0.5) / 64;
    return wx >= cx - width / 2 && wx < cx + width / 2 && wy > cy - height / 2 && wy <= cy + height / 2;
}

const Pixel kResultsYellow{255, 204, 0}, kResultsRowBack{51, 51, 102}, kResultsButton{0, 153, 0};

// The screen at rest by hand (its panel 0.6 units up): three goal rows (5 x 0.7, 0.8 apart from
// 1.4), the completion row with its lit star (0.5 square, 2.1 left of the middle) and the level's
// goal icon (0.75 square) in the middle, the two challenge rows with their star slots unlit (the
// row's colour); the star badge (1.4 square at (5.5, 3.4)) with its one-star mark (0.5 square); the
// button bar 3.2 down with Replay and Next (1.2 squares 1 left and right of the middle). The title
// banner has left. Elsewhere the level shows (nothing expected).
bool ResultsExpected(int x, int y, Pixel& expected)
{
    if (InResultsQuad(x, y, -2.1, 1.4, 0.5, 0.5) || InResultsQuad(x, y, 0, 1.4, 0.75, 0.75) || InResultsQuad(x, y, 5.5, 3.4, 0.5, 0.5))
        expected = kResultsYellow;
    else if (InResultsQuad(x, y, 0, 1.4, 5, 0.7) || InResultsQuad(x, y, 0, 0.6, 5, 0.7) || InResultsQuad(x, y, 0, -0.2, 5, 0.7) ||
             InResultsQuad(x, y, 5.5, 3.4, 1.4, 1.4))
        expected = kResultsRowBack;
    else if (InResultsQuad(x, y, -1, -3.2, 1.2, 1.2) || InResultsQuad(x, y, 1, -3.2, 1.2, 1.2))
        expected = kResultsButton;
    else
        return false;
    return true;
}

// The bar's slide ends within a pixel and a half of its home: its top and bottom edge rows are left
// out (the rows from 2.55 to 2.65 and from 3.75 to 3.85 units down).
bool ResultsBarEdge(int, int y)
{
    const double wy = (320 - y - 0.5) / 64;
    return (wy > -2.65 && wy < -2.55) || (wy > -3.85 && wy < -3.75);
}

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
    // The screen's pixels of the frame that differ from the image by hand (at most `report` named).
    int WrongResultsPixels(int frame, int report)
    {
        const testsupport::DecodedPNG image = Frame(frame);
        EXPECT_EQ(image.width, 960);
        EXPECT_EQ(image.height, 640);
        int wrong = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
            {
                Pixel expected{};
                if (ResultsExpected(x, y, expected) && !ResultsBarEdge(x, y) && !(At(image, x, y) == expected) && ++wrong <= report)
                    ADD_FAILURE() << "frame " << frame << " pixel (" << x << ", " << y << ")";
            }
        return wrong;
    }
    // White pixels where the time label stands (its text from (-1, 2.6), four characters of 0.625).
    int WhiteInTimeLabel(int frame)
    {
        const testsupport::DecodedPNG image = Frame(frame);
        int white = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (InResultsQuad(x, y, 0.25, 2.2, 2.7, 1.0) && At(image, x, y) == (Pixel{255, 255, 255}))
                    ++white;
        return white;
    }

    testsupport::TempDirectory m_Folder;
};

TEST_F(DemoResultsFrameTest, LevelOnesResultsScreenAtRestIsTheImageByHand)
{
    ASSERT_NO_FATAL_FAILURE(PlayToResults());
    EXPECT_GT(WrongResultsPixels(kBarSlidingFrame, 0), 1000) << "the bar still sliding in";
    EXPECT_EQ(WrongResultsPixels(kRestFrame, 5), 0) << "the screen at rest";
    EXPECT_EQ(WrongResultsPixels(kResultsFrames, 5), 0) << "and still, waiting for a tap";
    EXPECT_EQ(WhiteInTimeLabel(kRestFrame), 0) << "no time shown for an untimed level";
    // The completion star is lit and the challenges' are not.
    const testsupport::DecodedPNG rest = Frame(kRestFrame);
    EXPECT_EQ(At(rest, 345, 230), kResultsYellow);
    EXPECT_EQ(At(rest, 345, 282), kResultsRowBack);
    EXPECT_EQ(At(rest, 345, 333), kResultsRowBack);
}
}  // namespace demoresultsframetests
