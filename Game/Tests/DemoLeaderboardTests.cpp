// The level HUD's sign-in and leaderboard buttons without a cloud server, played by the player
// program headless in fixed-delta mode from a save on which the first two levels are done: there is
// no service to sign in to and no board to load, so neither button is shown, and a tap where they
// would be lists nothing, without an error. (With the cloud server the same buttons are checked on
// the cloud path's run of the timed third level.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Tests/DemoBundles.h"
#include "Game/Tests/DemoFrames.h"
#include "Game/Tests/DemoSaves.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"

namespace demoleaderboardtests
{
using demoframes::At;
using demoframes::Pixel;
using testsupport::ProgramRun;
using testsupport::RunProgram;

// Level 3 fades in from this frame (Play, the episode, the grid's third cell, as on a second
// start).
constexpr int kLevelFrame = 136;

// The HUD's drawn buttons (0.8 units square at (5.6, 4.5) and (6.6, 4.5) of the interface camera, 64
// pixels a unit around the window's centre), when a cloud service shows them, and their flat colours
// there: the leaderboard's gold podium step and the sign-in button's grey disc when signed out.
constexpr int kBoardsX = 838, kSignInX = 902, kButtonsY = 32;
constexpr Pixel kSignedOut{130, 130, 130}, kBoardsColour{255, 210, 60};
// The score rows' text colour.
constexpr Pixel kRowText{204, 255, 255};

std::vector<std::string> ToLevelThree()
{
    return {"--tap", "72", "480", "384", "--tap", "102", "480", "320", "--tap", "132", "547", "160"};
}

class DemoLeaderboardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const ProgramRun compiled = demobundles::Compiled("game");
        ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
        ASSERT_TRUE(demosaves::WriteFirstTwoLevelsDone(m_Folder.File("home"), true));
    }
    void Play(int frames, const std::vector<std::string>& input)
    {
        std::vector<std::string> arguments = demoframes::HeadlessRun(PLAYER_PROGRAM, m_Folder, demobundles::Folder("game"), 0, frames);
        arguments.insert(arguments.end(), input.begin(), input.end());
        const std::string home = m_Folder.File("home");
        const ProgramRun played = RunProgram(arguments, m_Folder.Path(), {"XDG_DATA_HOME=" + home, "HOME=" + home});
        ASSERT_EQ(played.exitCode, 0) << played.output;
        demoframes::ExpectCleanOutput(played.output);
    }
    testsupport::DecodedPNG Image(int frame)
    {
        testsupport::DecodedPNG image;
        std::string error;
        EXPECT_TRUE(testsupport::DecodePNGFile(demoframes::FrameFile(m_Folder, 0, frame), image, &error)) << error;
        return image;
    }
    int PixelsOf(int frame, Pixel colour)
    {
        const testsupport::DecodedPNG image = Image(frame);
        int count = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                count += At(image, x, y) == colour ? 1 : 0;
        return count;
    }

    testsupport::TempDirectory m_Folder;
};

TEST_F(DemoLeaderboardTest, WithoutACloudServerNeitherButtonShowsAndATapWhereTheyWouldBeListsNothing)
{
    constexpr int kSignInTapFrame = kLevelFrame + 150, kBoardsOfflineTapFrame = kLevelFrame + 160, kOfflineFrames = kLevelFrame + 200;
    std::vector<std::string> input = ToLevelThree();
    input.insert(input.end(), {"--tap", std::to_string(kLevelFrame + 109), "480", "100",  // past the intro
                               "--tap", std::to_string(kSignInTapFrame), std::to_string(kSignInX), std::to_string(kButtonsY),
                               "--tap", std::to_string(kBoardsOfflineTapFrame), std::to_string(kBoardsX), std::to_string(kButtonsY)});
    input.insert(input.end(), {"--png-frames", std::to_string(kSignInTapFrame - 1) + "," + std::to_string(kOfflineFrames)});
    ASSERT_NO_FATAL_FAILURE(Play(kOfflineFrames, input));
    for (int frame : {kSignInTapFrame - 1, kOfflineFrames})
    {
        const testsupport::DecodedPNG image = Image(frame);
        for (int d : {-8, 0, 8})
        {
            EXPECT_NE(At(image, kSignInX + d, kButtonsY + d), kSignedOut) << "no sign-in button, frame " << frame;
            EXPECT_NE(At(image, kBoardsX + d, kButtonsY), kBoardsColour) << "no leaderboard button, frame " << frame;
        }
    }
    EXPECT_EQ(PixelsOf(kOfflineFrames, kRowText), 0) << "no board to list";
}
}  // namespace demoleaderboardtests
