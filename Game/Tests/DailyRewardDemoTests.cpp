// The daily reward demo played by the player program against the cloud fake, headless in
// fixed-delta mode with the demo's scripted input: the test switch points the cloud client at the fake, whose server time opens
// day 0 of a first start at once; a tap on the collect area collects it, reveals its icon and
// scrolls the strip to day 1 with the remaining-time text. The demo shows the main game's calendar:
// its frames are the main game's golden frames of the calendar opened over the main menu, inside the
// calendar's board (around it the demo shows the menu's hills without the menu). The board opens
// when the server time arrives over the loopback, which may take some frames on a busy machine. The
// collected counter is in the save file after the player exits, and a second start neither offers nor
// collects the same day again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Game/Framework/GameConfig.h"
#include "Game/Levels/ProgressKeys.h"
#include "Game/Services/DailyRewardManager.h"
#include "Game/Services/OnlineServices.h"
#include "Game/Tests/DemoFrames.h"
#include "Game/Utility/SaveFileStore.h"
#include "TestSupport/CloudFake/CloudFake.h"
#include "TestSupport/CloudFake/FakeIdentityService.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"

namespace dailyrewarddemotests
{
using testsupport::ProgramRun;
using testsupport::RunProgram;

// The demo's configuration gives the client this secret (the game's own is the default).
const char* const kDemoClientSecret = "demo-client-secret";
// 2025-12-31 22:30:00 UTC: the first day's window lasts until the next midnight but one.
constexpr int64_t kServerTime = 1767220200;
// The demo's scripted input (Data/Demo/daily-reward.args) taps the collect button (at window point
// (480, 544), as in the main game) in frame 150, once the time has long arrived; the reveal (1 s and
// 0.2 s) and the scroll (1 s) are over well before kScrolledFrame, and the input ends 5 frames after it.
constexpr int kTapFrame = 150;
constexpr int kScrolledFrame = kTapFrame + 160;

// The blue of the calendar's board.
constexpr demoframes::Pixel kBoard{51, 102, 204};
// Points of the board clear of its slots, texts and buttons.
constexpr std::pair<int, int> kBoardPoints[] = {{150, 560}, {800, 120}, {100, 320}};

// Outside the board's inner rectangle the main game's frames show its menu, the demo's the hills alone.
bool OutsideBoard(int x, int y) { return x < 30 || x >= 930 || y < 20 || y >= 570; }
// The remaining time counts down by the real time since the server time arrived.
bool OutsideBoardOrInRemainingTime(int x, int y) { return OutsideBoard(x, y) || (x >= 300 && x < 660 && y >= 450 && y < 480); }

class DailyRewardDemoTest : public ::testing::Test
{
protected:
    DailyRewardDemoTest() : m_Fake(testsupport::LoopbackServer::Http)
    {
        // The demo's client: the game's own client id (the configuration's selection key is empty)
        // signed with the demo's secret.
        m_Fake.acceptClient(Game::OnlineServices::SelectConfigTextA()->ToUtf8(), kDemoClientSecret);
        m_Fake.identity().setTime(kServerTime);
    }
    std::string Frame(int run, int frame) const
    {
        char name[32];
        std::snprintf(name, sizeof name, "/frame-%06d.png", frame);
        return m_Folder.File("frames" + std::to_string(run)) + name;
    }
    ProgramRun Play(int run)
    {
        const std::string home = m_Folder.File("home");
        const std::vector<int> frames = {kTapFrame, kScrolledFrame};
        std::vector<std::string> arguments = {PLAYER_PROGRAM, "--headless", "--png", m_Folder.File("frames" + std::to_string(run)),
                                              "--bundle", m_Folder.File("Demo"), "--cloud-server", m_Fake.serverUrl()};
        const std::vector<std::string> written = demoframes::OnlyFrames(frames), input = demoframes::SceneInput("daily-reward");
        arguments.insert(arguments.end(), written.begin(), written.end());
        arguments.insert(arguments.end(), input.begin(), input.end());
        return RunProgram(arguments, m_Folder.Path(), {"XDG_DATA_HOME=" + home, "HOME=" + home});
    }
    int OffMainGamesCalendar(int run, int frame, const char* golden, const std::function<bool(int, int)>& leftOut) const
    {
        return demoframes::FileOffGolden(Frame(run, frame), demoframes::GoldenFrame(DAILY_REWARD_DESCRIPTION, golden), 2, leftOut);
    }
    managed::Ref<Game::SaveFileStore> SaveFile() const
    {
        managed::Ref<Game::SaveFileStore> store =
            managed::New<Game::SaveFileStore>(managed::String::FromUtf8(m_Folder.File("home") + "/zelvo/Documents/progress.dat"),
                                              true, Game::GameConfig::Current()->SaveFilePassword);
        store->Load();
        return store;
    }
    static int32_t Stored(const managed::Ref<Game::SaveFileStore>& store, const char* key)
    {
        return store->GetInt(managed::String::FromUtf8(key), -1);
    }

    testsupport::TempDirectory m_Folder;
    testsupport::CloudFake m_Fake;
};

TEST_F(DailyRewardDemoTest, TheHelpNamesTheCloudServerSwitch)
{
    const ProgramRun help = RunProgram({PLAYER_PROGRAM, "--help"}, m_Folder.Path(), {});
    ASSERT_EQ(help.exitCode, 0) << help.output;
    EXPECT_NE(help.output.find("--cloud-server <url>"), std::string::npos) << help.output;
}

// The cloud client's services run threads of their own (the analytics dispatcher renews tokens,
// the ads report the installation): every exit ends them before the program's statics go, so
// repeated short runs against the fake all exit cleanly, with no sanitizer report.
TEST_F(DailyRewardDemoTest, RepeatedStartsAndExitsWithTheCloudClientEndCleanly)
{
    const ProgramRun compiled =
        RunProgram({SCENE_COMPILER_PROGRAM, DAILY_REWARD_DESCRIPTION, m_Folder.File("Demo") + "/Data"}, m_Folder.Path(), {});
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    const std::string home = m_Folder.File("home");
    for (int run = 0; run < 4; ++run)
    {
        const ProgramRun played = RunProgram({PLAYER_PROGRAM, "--headless", "--frames", std::to_string(40 + 10 * run), "--bundle",
                                              m_Folder.File("Demo"), "--cloud-server", m_Fake.serverUrl(), "-fixedDeltaTime", "0.02"},
                                             m_Folder.Path(), {"XDG_DATA_HOME=" + home, "HOME=" + home});
        EXPECT_EQ(played.exitCode, 0) << "run " << run << ": " << played.output;
        EXPECT_EQ(played.output.find("Sanitizer"), std::string::npos) << "run " << run << ": " << played.output;
        EXPECT_EQ(played.output.find("runtime error"), std::string::npos) << "run " << run << ": " << played.output;
    }
    EXPECT_GE(m_Fake.requestCount(testsupport::FakeIdentityService::TimePath), 1u) << "the client ran against the fake";
}

TEST_F(DailyRewardDemoTest, AFirstStartCollectsDayZeroScrollsToDayOneAndARestartDoesNotOfferItAgain)
{
    const ProgramRun compiled =
        RunProgram({SCENE_COMPILER_PROGRAM, DAILY_REWARD_DESCRIPTION, m_Folder.File("Demo") + "/Data"}, m_Folder.Path(), {});
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;

    const ProgramRun first = Play(0);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    demoframes::ExpectCleanOutput(first.output);
    EXPECT_GE(m_Fake.requestCount(testsupport::FakeIdentityService::TimePath), 1u);

    EXPECT_EQ(OffMainGamesCalendar(0, kTapFrame, "calendar-ready.png", OutsideBoard), 0)
        << "day 0 open as the main game shows it: the lit day, its name, the next day, the collect button";
    EXPECT_EQ(OffMainGamesCalendar(0, kScrolledFrame, "calendar-collected.png", OutsideBoardOrInRemainingTime), 0)
        << "collected as the main game shows it: the mark, the day labels, the waiting button, the close button";
    testsupport::DecodedPNG scrolled;
    ASSERT_TRUE(testsupport::DecodePNGFile(Frame(0, kScrolledFrame), scrolled));
    EXPECT_GT(demoframes::InkWithin(scrolled, 300, 450, 660, 480, kBoard).Height(), 8) << "the remaining time is shown";

    // The token of day 0 and the advanced day are in the save file.
    {
        managed::Ref<Game::SaveFileStore> store = SaveFile();
        EXPECT_EQ(Stored(store, Game::ProgressKeys::kConsumableKeys[0]), 1);
        EXPECT_EQ(Stored(store, Game::DailyRewardManager::kDayKey), 1);
        EXPECT_EQ(Stored(store, Game::DailyRewardManager::kPendingDayKey), -1);
    }

    // A second start at the same server time: day 1's window has not opened, the calendar is not
    // shown, and the same tap collects nothing.
    const ProgramRun second = Play(1);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(second.output.find("Exception"), std::string::npos) << second.output;
    testsupport::DecodedPNG again;
    ASSERT_TRUE(testsupport::DecodePNGFile(Frame(1, kScrolledFrame), again));
    for (const auto& [x, y] : kBoardPoints)
        EXPECT_NE(demoframes::At(again, x, y), kBoard) << x << ", " << y;
    managed::Ref<Game::SaveFileStore> store = SaveFile();
    EXPECT_EQ(Stored(store, Game::ProgressKeys::kConsumableKeys[0]), 1) << "not collected twice";
    EXPECT_EQ(Stored(store, Game::DailyRewardManager::kDayKey), 1);
}
}  // namespace dailyrewarddemotests
