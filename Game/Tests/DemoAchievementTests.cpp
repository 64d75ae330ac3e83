// Level 1 of the demo played by the player program through the menus with the demo path's scripted
// input, its pilot left unheld: the level reports that achievement; the banner slides in over the
// level and, at rest, fills the rectangle worked out by hand: its framed art's rim along the edges,
// its flat centre within around the achievement's title, and none of it outside; the achievement file then holds it
// complete and announced, so a second start on the same save (no story strip) finishes the level
// again without the banner, that time in German. Each run also holds the level's results screen
// at rest, compared with its golden frame in its language, drawn by the interface camera (64 pixels
// a unit around the window's centre (480, 320)) over the level, which is left out around the
// screen's pieces; and the "Level complete!" board as it leaves downward across the goals panel, in
// front of it, against its golden frame. Level 1 has no challenges: its goals panel holds the
// completion row alone, with the goal's icon (the core); the row's framed back (5 x 0.7 units: its
// rims on its ends, its flat centre) and the buttons' faces are checked pixel for pixel at their
// places, the star at its. Level 1 is not timed, so the screen hides its time label: no digit is
// drawn where the label stands. The arrow sign past the goal stands on its stake in the ground, and
// once the results' buttons are up a tap on it goes on as their Next does: level 2 fades in.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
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

namespace demoachievementtests
{
using demoframes::At;
using demoframes::Pixel;
using testsupport::ProgramRun;
using testsupport::RunProgram;

// The banner's colours (its frame's flat centre and its rim) and where it rests: 8 x 1.75 units,
// its centre 7.0625 units above the middle of its camera's view (20 units in 640 rows, 32 pixels a
// unit, centre (480, 320)), below the level's top row of buttons (rows 4 to 60) and clear above the
// results' level name (its words from row 128). The rim is the frame's outer 2 pixels; its corners
// round off within 8 pixels.
const Pixel kBanner{51, 204, 102}, kBannerRim{22, 100, 60};
constexpr int kRim = 2, kCornerRound = 8;
constexpr int kBannerLeft = 480 - 4 * 32, kBannerRight = 480 + 4 * 32;
constexpr int kBannerTop = 320 - 226 - 28, kBannerBottom = 320 - 226 + 28;
// Level 1 reaches its goal; the report goes out on the service's next 3 s beat and, once confirmed,
// the banner waits for the results' title board to have gone (it rests where the banner does),
// slides in from above the view over half a second (its edge shows from frame 1080), rests for two
// seconds (frames 1095 to 1195) and slides out. The runs are in fixed steps, so these frames are
// exact.
constexpr int kFirstBannerFrame = 1080;
constexpr int kFirstRestFrame = 1095;
constexpr int kLastRestFrame = 1195;
constexpr int kBannerGoneFrame = 1211;
// The results screen's button bar slides in from the frame before kBarSlidingFrame + 1; the slide,
// the presentation and the banner are over by kRestFrame, and the screen waits for a tap until the
// tap on the sign (its board at (913, 308)), which goes on to level 2.
constexpr int kBarSlidingFrame = 1121;
constexpr int kRestFrame = 1215;
constexpr int kStillFrame = kRestFrame + 8, kSignTapFrame = kRestFrame + 10, kResultsFrames = kSignTapFrame + 4;
// The title board leaves downward across the goals panel in these frames of each run.
constexpr int kBoardLeavingFrames[2] = {1055, 1017};
// The second run, 28 frames ahead of the first: its screen at rest; the frames in which the first
// run's banner came and went.
constexpr int kSecondRestFrame = kRestFrame - 28, kSecondFrames = kSecondRestFrame + 4;
constexpr int kSecondBannerGoneFrame = kBannerGoneFrame - 28;

// The level's first frame on a fresh save (after the story strip) and on a second start (no story).
constexpr int kFreshLevelFrame = 164;
constexpr int kSecondStartLevelFrame = 136;
// The results screen's panel is up (its completion row's colour at (600, 222)) by this many frames
// after the level's first frame.
constexpr int kResultsDelay = 836;
const Pixel kResultsPanel{51, 51, 102};

// Main menu, carousel, level 1 of the grid, on a fresh save the story strip, then the contraption
// level's replay with the pause and resume, as the demo path plays it.
std::vector<std::string> InputThroughLevelOne(bool freshSave)
{
    // (The first run ends on a tap on the arrow sign, after the screen has come to rest.)
    std::vector<std::string> input = {"--tap", "72", "480", "384", "--tap", "102", "480", "320", "--tap", "132", "280", "160"};
    if (freshSave)
        input.insert(input.end(), {"--tap", "150", "480", "320", "--tap", "160", "832", "544"});
    const int o = (freshSave ? kFreshLevelFrame : kSecondStartLevelFrame) - 1;
    for (const auto& [frame, x, y] : std::vector<std::tuple<int, int, int>>{{110, 480, 100}, {290, 896, 461}, {310, 64, 461}, {315, 192, 461}})
        input.insert(input.end(), {"--tap", std::to_string(o + frame), std::to_string(x), std::to_string(y)});
    for (const auto& [frame, x0, x1, y1] : std::vector<std::tuple<int, int, int, int>>{{220, 240, 544, 448}, {235, 360, 416, 448}, {250, 480, 416, 512}, {265, 480, 544, 512}})
        input.insert(input.end(), {"--drag", std::to_string(o + frame), std::to_string(x0), "568", std::to_string(x1), std::to_string(y1), "10"});
    input.insert(input.end(), {"--tap", std::to_string(o + 340), "896", "461", "--tap", std::to_string(o + 380), "320", "320"});
    if (freshSave)
        input.insert(input.end(), {"--tap", std::to_string(kSignTapFrame), "913", "308"});
    return input;
}

// A pixel whose centre lies in the rectangle of interface units of that centre and size.
bool InResultsQuad(int x, int y, double cx, double cy, double width, double height)
{
    const double wx = (x + 0.5 - 480) / 64, wy = (320 - y - 0.5) / 64;
    return wx >= cx - width / 2 && wx < cx + width / 2 && wy > cy - height / 2 && wy <= cy + height / 2;
}

// The drawn stars' yellow and the empty stars' grey in their middles, the rows' frame centre and
// rim, the buttons' faces (Retry orange, Next green) clear of their words.
const Pixel kResultsYellow{255, 204, 0}, kResultsEmptyStar{42, 42, 58}, kResultsRowBack{51, 51, 102}, kResultsRowRim{22, 25, 60},
    kResultsRetry{204, 102, 0}, kResultsNext{0, 153, 0}, kResultsBoard{204, 204, 204};
// The arrow sign's arrow and its stake's middle.
const Pixel kSignArrow{255, 244, 220}, kSignStake{175, 107, 51};

class DemoAchievementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const ProgramRun compiled = demobundles::Compiled("game");
        ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    }
    // Both runs keep their save in one home folder; each writes only the frames `read`. The first
    // plays in English, the second in German.
    void Play(int run, int frames, const std::vector<int>& read)
    {
        const std::string home = m_Folder.File("home");
        std::vector<std::string> arguments = demoframes::HeadlessRun(PLAYER_PROGRAM, m_Folder, demobundles::Folder("game"), run, frames);
        const std::vector<std::string> input = InputThroughLevelOne(run == 0), written = demoframes::OnlyFrames(read);
        arguments.insert(arguments.end(), input.begin(), input.end());
        arguments.insert(arguments.end(), written.begin(), written.end());
        const ProgramRun played = RunProgram(arguments, m_Folder.Path(),
                                             {"XDG_DATA_HOME=" + home, "HOME=" + home, run == 0 ? "LC_ALL=C.UTF-8" : "LC_ALL=de_DE.UTF-8"});
        ASSERT_EQ(played.exitCode, 0) << played.output;
        demoframes::ExpectCleanOutput(played.output);
        // Signing in makes the local player, whose blank photo must upload without a conversion.
        EXPECT_EQ(played.output.find("WARNING"), std::string::npos) << played.output;
    }
    testsupport::DecodedPNG Image(int run, int frame)
    {
        testsupport::DecodedPNG image;
        std::string error;
        EXPECT_TRUE(testsupport::DecodePNGFile(demoframes::FrameFile(m_Folder, run, frame), image, &error)) << error;
        return image;
    }
    // Pixels of the banner's colours in the frame.
    int BannerPixels(int run, int frame)
    {
        const testsupport::DecodedPNG image = Image(run, frame);
        return testsupport::FindColour(image, {kBanner.r, kBanner.g, kBanner.b}).count +
               testsupport::FindColour(image, {kBannerRim.r, kBannerRim.g, kBannerRim.b}).count;
    }
    // Where the banner's title stands, within its centre.
    static bool InBannerWords(int x, int y) { return x >= kBannerLeft + 8 && x < kBannerRight - 8 && y >= kBannerTop + 8 && y < kBannerBottom - 8; }
    // The title's ink in its box, on the banner's centre colour: at least a line of words high,
    // clear of the box's sides.
    demoframes::InkBox BannerWords(int run, int frame)
    {
        return demoframes::InkWithin(Image(run, frame), kBannerLeft + 8, kBannerTop + 8, kBannerRight - 8, kBannerBottom - 8, kBanner);
    }
    // The banner at rest by hand: within its rectangle, the rim along each edge clear of the rounded
    // corners and the centre's colour inside the rim's one-pixel blend (the corners' curves and the
    // title left out); no pixel of either colour in a band of 8 pixels around it.
    int WrongBannerPixels(int run, int frame)
    {
        const testsupport::DecodedPNG image = Image(run, frame);
        const auto awayFromCorners = [](int x, int y) {
            return (x >= kBannerLeft + kCornerRound && x < kBannerRight - kCornerRound) ||
                   (y >= kBannerTop + kCornerRound && y < kBannerBottom - kCornerRound);
        };
        int wrong = 0;
        for (int y = 0; y < kBannerBottom + 8; ++y)
            for (int x = kBannerLeft - 8; x < kBannerRight + 8; ++x)
            {
                const Pixel p = At(image, x, y);
                const bool inside = x >= kBannerLeft && x < kBannerRight && y >= kBannerTop && y < kBannerBottom;
                if (InBannerWords(x, y))
                    continue;
                const int fromEdge = std::min({x - kBannerLeft, kBannerRight - 1 - x, y - kBannerTop, kBannerBottom - 1 - y});
                bool right = true;
                if (!inside)
                    right = !(p == kBanner) && !(p == kBannerRim);
                else if (fromEdge < kRim && awayFromCorners(x, y))
                    right = p == kBannerRim;
                else if (fromEdge > kRim && (awayFromCorners(x, y) || fromEdge >= kCornerRound))
                    right = p == kBanner;
                if (!right && ++wrong <= 5)
                    ADD_FAILURE() << "frame " << frame << " pixel (" << x << ", " << y << ")";
            }
        return wrong;
    }
    // The results screen's own pieces against the golden frame; the level behind them moves on (its
    // clouds drift, the shuttle crosses the sky) and is left out. An inset (in pixels) leaves out the
    // pieces' soft edges too, through which the level's drawn ground shows as the camera settles.
    int ResultsOffGolden(int frame, int inset = 0, int run = 0, const char* golden = "results-level-one.png")
    {
        const double d = 2.0 * inset / 64;
        const auto level = [d](int x, int y) {
            // The goals panel's board around its one row (the level moves beside it), the badge, the bar.
            return !InResultsQuad(x, y, 0, 1.4, 6.6 - d, 2.0 - d) && !InResultsQuad(x, y, 5.5, 3.4, 0.9 - d, 0.9 - d) &&
                   !InResultsQuad(x, y, 0, -3.2, 4.7 - d, 1.1 - d);
        };
        return demoframes::FileOffGolden(demoframes::FrameFile(m_Folder, run, frame),
                                         demoframes::GoldenFrame(START_SCREEN_DESCRIPTION, golden), 2, level);
    }
    // The goals panel with what crosses it (the leaving title board) against the golden frame.
    int PanelOffGolden(int run, int frame, const char* golden)
    {
        const auto outside = [](int x, int y) { return !InResultsQuad(x, y, 0, 0.6, 6.6, 3.6); };
        return demoframes::FileOffGolden(demoframes::FrameFile(m_Folder, run, frame), demoframes::GoldenFrame(START_SCREEN_DESCRIPTION, golden),
                                         2, outside);
    }
    // White pixels within the interface rectangle (the clock's digits and the level's name are white)
    // outside its middle `clear` units.
    int WhiteIn(int frame, double cx, double cy, double width, double height, double clear = 0)
    {
        const testsupport::DecodedPNG image = Image(0, frame);
        int white = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (InResultsQuad(x, y, cx, cy, width, height) && !InResultsQuad(x, y, cx, cy, clear, height) &&
                    At(image, x, y) == (Pixel{255, 255, 255}))
                    ++white;
        return white;
    }
    bool StoredProgress(Game::AchievementProgress& progress)
    {
        std::string error;
        const bool stored = demosaves::StoredAchievement(m_Folder.File("home"), "pilot_unheld_level", progress, error);
        EXPECT_TRUE(error.empty()) << error;
        return stored;
    }
    testsupport::TempDirectory m_Folder;
};

TEST_F(DemoAchievementTest, LevelOneShowsTheBannerOnceAndItsResultsScreenAtRestAndASecondStartOnTheSameSaveShowsNoBanner)
{
    ASSERT_NO_FATAL_FAILURE(Play(0, kResultsFrames,
                                 {kFirstBannerFrame - 1, kFirstBannerFrame, kFirstRestFrame - 1, kFirstRestFrame, kLastRestFrame,
                                  kLastRestFrame + 1, kBannerGoneFrame, kFreshLevelFrame + kResultsDelay, kRestFrame, kBarSlidingFrame,
                                  kStillFrame, kResultsFrames, kBoardLeavingFrames[0]}));
    EXPECT_EQ(BannerPixels(0, kFirstBannerFrame - 1), 0);
    EXPECT_GT(BannerPixels(0, kFirstBannerFrame), 0);
    // Its bottom rim reaches the rest position on the first frame at rest and leaves it after the last.
    EXPECT_NE(At(Image(0, kFirstRestFrame - 1), 480, kBannerBottom - 1), kBannerRim) << "still sliding in";
    EXPECT_EQ(WrongBannerPixels(0, kFirstRestFrame), 0);
    EXPECT_EQ(WrongBannerPixels(0, kLastRestFrame), 0);
    // The level's name under it keeps its words whole: their top, white over the sky, rows below the banner.
    const demoframes::InkBox name = demoframes::InkOf(Image(0, kLastRestFrame), 400, kBannerTop, 560, 180, {255, 255, 255});
    EXPECT_GE(name.top, kBannerBottom + 4) << "the banner covers the top of the level's name";
    // The achievement's title on it the whole time it rests.
    for (const int frame : {kFirstRestFrame, kLastRestFrame})
    {
        const demoframes::InkBox words = BannerWords(0, frame);
        EXPECT_GE(words.Height(), 16) << "the title's words, frame " << frame;
        EXPECT_GT(words.left, kBannerLeft + 8);
        EXPECT_LT(words.right, kBannerRight - 10);
    }
    EXPECT_NE(At(Image(0, kLastRestFrame + 1), 480, kBannerBottom - 1), kBannerRim) << "sliding out";
    EXPECT_EQ(BannerPixels(0, kBannerGoneFrame), 0);
    EXPECT_EQ(At(Image(0, kFreshLevelFrame + kResultsDelay), 600, 222), kResultsPanel);
    Game::AchievementProgress stored;
    ASSERT_TRUE(StoredProgress(stored));
    EXPECT_EQ(stored.Percent, 100);
    EXPECT_TRUE(stored.Completed);
    EXPECT_TRUE(stored.Announced);

    // The results screen at rest.
    EXPECT_EQ(ResultsOffGolden(kRestFrame), 0) << "the screen at rest";
    EXPECT_GT(ResultsOffGolden(kBarSlidingFrame), 1000) << "the bar still sliding in before";
    EXPECT_EQ(ResultsOffGolden(kStillFrame, 2), 0) << "and still, waiting for a tap";
    // An untimed level shows its name ("Level 1", 2.4 units wide) where a clock's digits stand, 4 wide.
    EXPECT_EQ(WhiteIn(kRestFrame, 0, 2.6, 4.0, 1.0, 2.6), 0) << "no time shown for an untimed level";
    EXPECT_GT(WhiteIn(kRestFrame, 0, 2.75, 2.6, 0.8), 200) << "the level's name instead";
    // The completion star is lit beside the goal's icon, the core (its dark rim at its left edge);
    // the row's back and the buttons. No challenge rows: the board ends below its one row, and the level
    // shows where empty rows stood.
    const testsupport::DecodedPNG rest = Image(0, kRestFrame);
    EXPECT_EQ(At(rest, 345, 230), kResultsYellow);
    EXPECT_EQ(At(rest, 462, 230), (Pixel{122, 74, 0})) << "the core's rim";
    EXPECT_EQ(At(rest, 600, 222), kResultsRowBack) << "the completion row";
    // The row's ends, 320 pixels apart, and the board's light centre just outside them.
    EXPECT_EQ(At(rest, 320, 230), kResultsRowRim) << "the row's left end";
    EXPECT_EQ(At(rest, 639, 230), kResultsRowRim) << "the row's right end";
    EXPECT_EQ(At(rest, 319, 230), kResultsBoard) << "left of the row";
    EXPECT_EQ(At(rest, 640, 230), kResultsBoard) << "right of the row";
    EXPECT_EQ(At(rest, 600, 268), kResultsBoard) << "the board below the row";
    for (const auto& [x, y] : {std::pair{345, 333}, {600, 325}, {345, 360}})
        EXPECT_NE(At(rest, x, y), kResultsBoard) << "no board for an empty row at " << x << ", " << y;
    EXPECT_EQ(At(rest, 345, 525), kResultsRetry);
    EXPECT_EQ(At(rest, 505, 525), kResultsNext);
    // The title board leaving, in front of the goals panel (before, its icon and stars drew over it).
    EXPECT_EQ(PanelOffGolden(0, kBoardLeavingFrames[0], "results-board-leaving.png"), 0);
    // The sign: its board above its stake, the stake down to the grass; tapped, it goes on as Next
    // does: the results leave and level 2 fades in from black.
    EXPECT_EQ(At(rest, 905, 308), kSignArrow) << "the sign's arrow";
    for (const int y : {340, 360, 380})
        EXPECT_EQ(At(rest, 913, y), kSignStake) << "its stake at " << y;
    const testsupport::DecodedPNG tapped = Image(0, kResultsFrames);
    EXPECT_NE(At(tapped, 600, 222), kResultsRowBack) << "the results left";
    EXPECT_EQ(At(tapped, 5, 160), (Pixel{30, 40, 49})) << "level 2's first frame, fading in from black";

    // The same save: the achievement is announced already, so the level ends without the banner.
    std::vector<int> read = demoframes::Every(kSecondStartLevelFrame + kResultsDelay - 100, kSecondBannerGoneFrame + 1, 2);
    read.insert(read.end(), {kSecondStartLevelFrame + kResultsDelay, kBoardLeavingFrames[1], kSecondRestFrame});
    ASSERT_NO_FATAL_FAILURE(Play(1, kSecondFrames, read));
    EXPECT_EQ(ResultsOffGolden(kSecondRestFrame, 0, 1, "results-level-one-de.png"), 0) << "the screen at rest, in German";
    EXPECT_EQ(PanelOffGolden(1, kBoardLeavingFrames[1], "results-board-leaving-de.png"), 0);
    EXPECT_EQ(At(Image(1, kSecondStartLevelFrame + kResultsDelay), 600, 222), kResultsPanel);
    for (int frame = kSecondStartLevelFrame + kResultsDelay - 100; frame <= kSecondBannerGoneFrame; frame += 2)
        EXPECT_EQ(BannerPixels(1, frame), 0) << "frame " << frame;
    ASSERT_TRUE(StoredProgress(stored));
    EXPECT_EQ(stored.Percent, 100);
    EXPECT_TRUE(stored.Announced);
}
}  // namespace demoachievementtests
