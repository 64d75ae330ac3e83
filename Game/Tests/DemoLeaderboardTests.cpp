// The level HUD's sign-in and leaderboard buttons, played by the player program headless in
// fixed-delta mode from a save on which the first two levels are done. Pointed at the cloud fake,
// the sign-in button shows signed in, the timed third level is built and driven to its goal as the
// main path does, its time reaches the fake's board, Replay starts the level again and the
// leaderboard button lists the board: one row whose time text is the best time the run stored.
// Without a cloud server the buttons show signed out and a tap on either lists nothing, without an
// error.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "Game/Framework/GameConfig.h"
#include "Game/Services/OnlineServices.h"
#include "Game/Tests/DemoBundles.h"
#include "Game/Tests/DemoFrames.h"
#include "Game/Tests/DemoSaves.h"
#include "Game/Utility/SaveFileStore.h"
#include "TestSupport/CloudFake/CloudFake.h"
#include "TestSupport/CloudFake/FakeLeaderboardService.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"

namespace demoleaderboardtests
{
using demoframes::At;
using demoframes::Pixel;
using testsupport::ProgramRun;
using testsupport::RunProgram;

const char* const kBoard = "level_time_Demo3";

// Level 3 fades in from this frame (Play, the episode, the grid's third cell, as on a second
// start); its results screen's buttons are up kResultsDelay frames later.
constexpr int kLevelFrame = 136;
constexpr int kResultsDelay = 987;
constexpr int kReplayTapFrame = kLevelFrame + kResultsDelay + 10;
constexpr int kBoardsTapFrame = kReplayTapFrame + 150;
constexpr int kFrames = kBoardsTapFrame + 100;

// The HUD's drawn buttons (0.8 units square at (5.6, 4.5) and (6.6, 4.5) of the interface camera, 64
// pixels a unit around the window's centre) and their flat colours there: the leaderboard's gold
// podium step, the sign-in button's light grey disc in its green tint when signed in (within the
// tint's rounding of a step) and its grey one when signed out.
constexpr int kBoardsX = 838, kSignInX = 902, kButtonsY = 32;
constexpr Pixel kSignedIn{22, 173, 86}, kSignedOut{130, 130, 130}, kBoardsColour{255, 210, 60};
bool Near(const Pixel& seen, const Pixel& want)
{
    return std::abs(seen.r - want.r) <= 1 && std::abs(seen.g - want.g) <= 1 && std::abs(seen.b - want.b) <= 1;
}
// The score row's texts, in a font whose every digit d is a flat bar of d + 1 font pixels (2 pixels
// each) on a line 20 pixels high: its time text from x 384, its line's top at y 214.
constexpr Pixel kRowText{204, 255, 255};
constexpr int kTimeLeft = 384, kTimeRight = 570, kLineTop = 214, kLineHeight = 20;

std::vector<std::string> ToLevelThree()
{
    return {"--tap", "72", "480", "384", "--tap", "102", "480", "320", "--tap", "132", "480", "160"};
}

// The contraption level's replay from the level's first frame (see the main path): past the intro,
// a frame, the engine and the two wheels into their cells, Play, the wheels and the engine on.
void AddLevelRun(std::vector<std::string>& input, int levelFrame)
{
    const int o = levelFrame - 1;
    for (const auto& [frame, x, y] : std::vector<std::tuple<int, int, int>>{{110, 480, 100}, {290, 896, 461}, {310, 64, 461}, {315, 192, 461}})
        input.insert(input.end(), {"--tap", std::to_string(o + frame), std::to_string(x), std::to_string(y)});
    for (const auto& [frame, x0, x1, y1] : std::vector<std::tuple<int, int, int, int>>{{220, 240, 544, 448}, {235, 360, 416, 448}, {250, 480, 416, 512}, {265, 480, 544, 512}})
        input.insert(input.end(), {"--drag", std::to_string(o + frame), std::to_string(x0), "568", std::to_string(x1), std::to_string(y1), "10"});
}

// The text drawn in the band: each glyph a run of columns holding the colour, read as a digit by its
// height or, narrow, as the point; characters the font lacks draw nothing.
std::string TextIn(const testsupport::DecodedPNG& image, int x0, int x1, int top, int height, Pixel colour)
{
    const auto pixelsInColumn = [&](int x) {
        int count = 0;
        for (int y = top; y < top + height; ++y)
            count += At(image, x, y) == colour ? 1 : 0;
        return count;
    };
    std::string text;
    int runStart = -1, runHeight = 0;
    // One column past the band closes the last glyph.
    for (int x = x0; x <= x1; ++x)
    {
        const int column = x < x1 ? pixelsInColumn(x) : 0;
        if (column > 0)
        {
            runStart = runStart < 0 ? x : runStart;
            runHeight = std::max(runHeight, column);
            continue;
        }
        if (runStart >= 0)
            text += x - runStart <= 4 ? '.' : char('0' + runHeight / 2 - 1);
        runStart = -1;
        runHeight = 0;
    }
    return text;
}

class DemoLeaderboardTest : public ::testing::Test
{
protected:
    DemoLeaderboardTest() : m_Fake(testsupport::LoopbackServer::Http)
    {
        m_Fake.acceptClient(Game::OnlineServices::SelectConfigTextA()->ToUtf8(), Game::OnlineServices::SelectConfigTextB()->ToUtf8());
        m_Board.addLeaderboard(kBoard);
    }
    void SetUp() override
    {
        const ProgramRun compiled = demobundles::Compiled("game");
        ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
        ASSERT_TRUE(demosaves::WriteFirstTwoLevelsDone(m_Folder.File("home"), true));
    }
    void Play(int frames, const std::vector<std::string>& input, bool toFake)
    {
        std::vector<std::string> arguments = demoframes::HeadlessRun(PLAYER_PROGRAM, m_Folder, demobundles::Folder("game"), 0, frames);
        if (toFake)
            arguments.insert(arguments.end(), {"--cloud-server", m_Fake.serverUrl()});
        arguments.insert(arguments.end(), input.begin(), input.end());
        const std::string home = m_Folder.File("home");
        const ProgramRun played = RunProgram(arguments, m_Folder.Path(), {"XDG_DATA_HOME=" + home, "HOME=" + home});
        ASSERT_EQ(played.exitCode, 0) << played.output;
        EXPECT_EQ(played.output.find("Exception"), std::string::npos) << played.output;
        EXPECT_EQ(played.output.find("rror"), std::string::npos) << played.output;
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
    testsupport::CloudFake m_Fake;
    testsupport::FakeLeaderboardService m_Board{m_Fake};
};

TEST_F(DemoLeaderboardTest, AfterACompletedRunTheLeaderboardButtonListsTheBestTimeOnTheFakesBoard)
{
    std::vector<std::string> input = ToLevelThree();
    AddLevelRun(input, kLevelFrame);
    input.insert(input.end(), {"--tap", std::to_string(kReplayTapFrame), "416", "525",  // the results screen's Replay
                               "--tap", std::to_string(kBoardsTapFrame), std::to_string(kBoardsX), std::to_string(kButtonsY)});
    ASSERT_NO_FATAL_FAILURE(Play(kFrames, input, true));

    managed::Ref<Game::SaveFileStore> store = managed::New<Game::SaveFileStore>(
        managed::String::FromUtf8(m_Folder.File("home") + "/zelvo/Documents/progress.dat"), true, Game::GameConfig::Current()->SaveFilePassword);
    store->Load();
    const float best = store->GetFloat(managed::String::FromUtf8("Demo3_besttime"), -1);
    ASSERT_GT(best, 0) << "the run stored its time";
    const int64_t hundredths = static_cast<int64_t>(std::floor(static_cast<double>(best) * 100.0));
    ASSERT_EQ(m_Board.submissions().size(), 1u) << "the time reached the board once";
    EXPECT_NE(m_Board.submissions()[0][0].find("\"points\":" + std::to_string(hundredths)), std::string::npos) << m_Board.submissions()[0][0];

    EXPECT_TRUE(Near(At(Image(kBoardsTapFrame - 1), kSignInX, kButtonsY), kSignedIn)) << "signed in";
    EXPECT_EQ(At(Image(kBoardsTapFrame - 1), kBoardsX, kButtonsY), kBoardsColour);
    EXPECT_EQ(PixelsOf(kBoardsTapFrame - 1, kRowText), 0) << "no row before the tap";
    // "m:ss.cc", the colon not in the font.
    char expected[32];
    std::snprintf(expected, sizeof expected, "%lld%02lld.%02lld", static_cast<long long>(hundredths / 6000),
                  static_cast<long long>(hundredths / 100 % 60), static_cast<long long>(hundredths % 100));
    EXPECT_EQ(TextIn(Image(kFrames), kTimeLeft, kTimeRight, kLineTop, kLineHeight, kRowText), expected);
    EXPECT_EQ(TextIn(Image(kFrames), 300, kTimeLeft - 1, kLineTop, kLineHeight, kRowText), "1") << "in first place";
}

TEST_F(DemoLeaderboardTest, WithoutACloudServerTheButtonsShowSignedOutAndATapListsNothing)
{
    constexpr int kSignInTapFrame = kLevelFrame + 150, kBoardsOfflineTapFrame = kLevelFrame + 160, kOfflineFrames = kLevelFrame + 200;
    std::vector<std::string> input = ToLevelThree();
    input.insert(input.end(), {"--tap", std::to_string(kLevelFrame + 109), "480", "100",  // past the intro
                               "--tap", std::to_string(kSignInTapFrame), std::to_string(kSignInX), std::to_string(kButtonsY),
                               "--tap", std::to_string(kBoardsOfflineTapFrame), std::to_string(kBoardsX), std::to_string(kButtonsY)});
    ASSERT_NO_FATAL_FAILURE(Play(kOfflineFrames, input, false));
    EXPECT_EQ(At(Image(kSignInTapFrame - 1), kSignInX, kButtonsY), kSignedOut);
    EXPECT_EQ(At(Image(kOfflineFrames), kSignInX, kButtonsY), kSignedOut) << "a sign-in without a service is refused";
    EXPECT_EQ(At(Image(kOfflineFrames), kBoardsX, kButtonsY), kBoardsColour);
    EXPECT_EQ(PixelsOf(kOfflineFrames, kRowText), 0) << "no board to list";
}
}  // namespace demoleaderboardtests
