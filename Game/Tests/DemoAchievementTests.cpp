// The demo's achievement banner, played by the player program: level 1 driven to its goal with its
// pilot left unheld reports that achievement; the banner slides in over the level and, at rest, is
// the rectangle worked out by hand; the achievement file then holds it complete and announced, so a
// second start on the same save (no story strip) finishes the level again without the banner.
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

namespace demoachievementtests
{
using demoframes::At;
using demoframes::Pixel;
using testsupport::ProgramRun;
using testsupport::RunProgram;

// The banner's colour and where it rests: 8 x 2 units, its centre 8.5 units above the middle of its
// camera's view (20 units in 640 rows, 32 pixels a unit, centre (480, 320)).
const Pixel kBanner{51, 204, 102};
constexpr int kBannerLeft = 480 - 4 * 32, kBannerRight = 480 + 4 * 32;
constexpr int kBannerTop = 320 - 19 * 16, kBannerBottom = 320 - 15 * 16;
// Level 1 reaches its goal; the report goes out on the service's next 3 s beat and, once confirmed,
// the banner slides in from above the view over half a second (its edge shows from frame 873),
// rests for two seconds (frames 886 to 986) and slides out. The runs are in fixed steps, so these
// frames are exact.
constexpr int kFirstBannerFrame = 873;
constexpr int kFirstRestFrame = 886;
constexpr int kLastRestFrame = 986;
constexpr int kBannerGoneFrame = 1000;
constexpr int kFrames = 1020;

// The level's first frame on a fresh save (after the story strip) and on a second start (no story).
constexpr int kFreshLevelFrame = 164;
constexpr int kSecondStartLevelFrame = 136;
// The results screen's panel is up (its colour at (400, 330)) by this many frames after the level's
// first frame.
constexpr int kResultsDelay = 836;
const Pixel kResultsPanel{51, 51, 102};

// Main menu, carousel, level 1 of the grid, on a fresh save the story strip, then the contraption
// level's replay with the pause and resume, as the demo path plays it.
std::vector<std::string> InputThroughLevelOne(bool freshSave)
{
    std::vector<std::string> input = {"--tap", "72", "480", "384", "--tap", "102", "480", "320", "--tap", "132", "213", "160"};
    if (freshSave)
        input.insert(input.end(), {"--tap", "150", "480", "320", "--tap", "160", "832", "544"});
    const int o = (freshSave ? kFreshLevelFrame : kSecondStartLevelFrame) - 1;
    for (const auto& [frame, x, y] : std::vector<std::tuple<int, int, int>>{{110, 480, 100}, {290, 896, 461}, {310, 64, 461}, {315, 192, 461}})
        input.insert(input.end(), {"--tap", std::to_string(o + frame), std::to_string(x), std::to_string(y)});
    for (const auto& [frame, x0, x1, y1] : std::vector<std::tuple<int, int, int, int>>{{220, 240, 544, 448}, {235, 360, 416, 448}, {250, 480, 416, 512}, {265, 480, 544, 512}})
        input.insert(input.end(), {"--drag", std::to_string(o + frame), std::to_string(x0), "568", std::to_string(x1), std::to_string(y1), "10"});
    input.insert(input.end(), {"--tap", std::to_string(o + 340), "896", "461", "--tap", std::to_string(o + 380), "320", "320"});
    return input;
}

class DemoAchievementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const ProgramRun compiled = demobundles::Compiled("game");
        ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    }
    // Both runs keep their save in one home folder.
    void Play(int run)
    {
        const std::string home = m_Folder.File("home");
        std::vector<std::string> arguments = demoframes::HeadlessRun(PLAYER_PROGRAM, m_Folder, demobundles::Folder("game"), run, kFrames);
        const std::vector<std::string> input = InputThroughLevelOne(run == 0);
        arguments.insert(arguments.end(), input.begin(), input.end());
        const ProgramRun played = RunProgram(arguments, m_Folder.Path(), {"XDG_DATA_HOME=" + home, "HOME=" + home});
        ASSERT_EQ(played.exitCode, 0) << played.output;
        EXPECT_EQ(played.output.find("Exception"), std::string::npos) << played.output;
        EXPECT_EQ(played.output.find("rror"), std::string::npos) << played.output;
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
    // Pixels of the banner's colour in the frame.
    int BannerPixels(int run, int frame)
    {
        const testsupport::DecodedPNG image = Image(run, frame);
        int count = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                count += At(image, x, y) == kBanner ? 1 : 0;
        return count;
    }
    // The banner at rest by hand: its rectangle all of its colour, no pixel of that colour in a band
    // of 8 pixels around it.
    int WrongBannerPixels(int run, int frame)
    {
        const testsupport::DecodedPNG image = Image(run, frame);
        int wrong = 0;
        for (int y = 0; y < kBannerBottom + 8; ++y)
            for (int x = kBannerLeft - 8; x < kBannerRight + 8; ++x)
            {
                const bool inside = x >= kBannerLeft && x < kBannerRight && y >= kBannerTop && y < kBannerBottom;
                if ((At(image, x, y) == kBanner) != inside && ++wrong <= 5)
                    ADD_FAILURE() << "frame " << frame << " pixel (" << x << ", " << y << ")";
            }
        return wrong;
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

TEST_F(DemoAchievementTest, LevelOneShowsTheBannerOnceAndASecondStartOnTheSameSaveDoesNot)
{
    ASSERT_NO_FATAL_FAILURE(Play(0));
    EXPECT_EQ(BannerPixels(0, kFirstBannerFrame - 1), 0);
    EXPECT_GT(BannerPixels(0, kFirstBannerFrame), 0);
    // Its bottom row reaches the rest position on the first frame at rest and leaves it after the last.
    EXPECT_NE(At(Image(0, kFirstRestFrame - 1), 480, kBannerBottom - 1), kBanner) << "still sliding in";
    EXPECT_EQ(WrongBannerPixels(0, kFirstRestFrame), 0);
    EXPECT_EQ(WrongBannerPixels(0, kLastRestFrame), 0);
    EXPECT_NE(At(Image(0, kLastRestFrame + 1), 480, kBannerBottom - 1), kBanner) << "sliding out";
    EXPECT_EQ(BannerPixels(0, kBannerGoneFrame), 0);
    EXPECT_EQ(At(Image(0, kFreshLevelFrame + kResultsDelay), 400, 330), kResultsPanel);
    Game::AchievementProgress stored;
    ASSERT_TRUE(StoredProgress(stored));
    EXPECT_EQ(stored.Percent, 100);
    EXPECT_TRUE(stored.Completed);
    EXPECT_TRUE(stored.Announced);

    // The same save: the achievement is announced already, so the level ends without the banner.
    ASSERT_NO_FATAL_FAILURE(Play(1));
    EXPECT_EQ(At(Image(1, kSecondStartLevelFrame + kResultsDelay), 400, 330), kResultsPanel);
    for (int frame = kSecondStartLevelFrame + kResultsDelay - 100; frame <= kFrames; frame += 2)
        EXPECT_EQ(BannerPixels(1, frame), 0) << "frame " << frame;
    ASSERT_TRUE(StoredProgress(stored));
    EXPECT_EQ(stored.Percent, 100);
    EXPECT_TRUE(stored.Announced);
}
}  // namespace demoachievementtests
