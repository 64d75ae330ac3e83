// The daily reward demo played by the player program against the cloud fake, headless in
// fixed-delta mode with the demo's scripted input: the test switch points the cloud client at the fake, whose server time opens
// day 0 of a first start at once; a tap on the collect area collects it, reveals its icon and
// scrolls the strip to day 1 with the remaining-time text. The frame after the scroll is the image
// worked out by hand, the collected counter is in the save file after the player exits, and a
// second start neither offers nor collects the same day again.
#include <gtest/gtest.h>

#include <string>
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
// The demo's scripted input (Data/Demo/daily-reward.args) taps the collect area (4 by 1 units
// around (0, -3.5); 64 pixels a unit around the window's centre) in frame 150, once the time has long
// arrived; the reveal (1 s and 0.2 s) and the scroll (1 s) are over well before kScrolledFrame, and
// the input ends 5 frames after it.
constexpr int kTapFrame = 150;
constexpr int kScrolledFrame = kTapFrame + 160;

struct Pixel
{
    int r, g, b;
    bool operator==(const Pixel&) const = default;
};

constexpr Pixel kBackground{51, 51, 102};
constexpr Pixel kWhite{255, 255, 255};

// A quad of the interface around (x, y), w by h units: the pixels whose centres it covers.
struct Box
{
    float x, y, w, h;
    Pixel colour;
    bool Covers(int px, int py) const
    {
        const float cx = px + 0.5f, cy = py + 0.5f;
        return cx >= 480 + 64 * (x - w / 2) && cx < 480 + 64 * (x + w / 2) && cy >= 320 - 64 * (y + h / 2) &&
               cy < 320 - 64 * (y - h / 2);
    }
};

// The calendar after day 0 was collected and the strip scrolled to day 1, front to back: the
// collected mark on day 0 (now at x = -6.8), the icons of days 0 to 2 (a solution token, power-ups
// A and B, unlit), their grey frames, the collect area and the close button. The loading
// indicator and the first day's back are hidden.
Pixel ScrolledScreen(int px, int py)
{
    static const Box boxes[] = {
        {-5.8f, 1, 0.75f, 0.75f, {0, 204, 0}},
        {-6.8f, 0, 1.5f, 1.5f, {153, 51, 204}},
        {0, 0, 1.5f, 1.5f, {51, 153, 255}},
        {6.8f, 0, 1.5f, 1.5f, {204, 51, 51}},
        {-6.8f, 0, 3, 3, {102, 102, 102}},
        {0, 0, 3, 3, {102, 102, 102}},
        {6.8f, 0, 3, 3, {102, 102, 102}},
        {0, -3.5f, 4, 1, {0, 153, 0}},
        {6.5f, 4.25f, 1, 1, {204, 0, 0}},
    };
    for (const Box& box : boxes)
        if (box.Covers(px, py))
            return box.colour;
    return kBackground;
}

// The rows of the texts (white glyphs of the box font): the day labels along the top, the reward
// name above the strip and the remaining time above the collect area.
bool InTextRows(int py) { return py < 96 || (py >= 144 && py < 208) || (py >= 432 && py < 496); }

Pixel At(const testsupport::DecodedPNG& image, int x, int y)
{
    const uint8_t* pixel = image.rgba.data() + (static_cast<size_t>(y) * image.width + x) * 4;
    return {pixel[0], pixel[1], pixel[2]};
}

int CountWhite(const testsupport::DecodedPNG& image, int y0, int y1)
{
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < image.width; ++x)
            count += At(image, x, y) == kWhite ? 1 : 0;
    return count;
}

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
        std::vector<std::string> arguments = {PLAYER_PROGRAM, "--headless", "--png", m_Folder.File("frames" + std::to_string(run)),
                                              "--png-frames", std::to_string(kTapFrame) + "," + std::to_string(kScrolledFrame),
                                              "--bundle", m_Folder.File("Demo"), "--cloud-server", m_Fake.serverUrl()};
        const std::vector<std::string> input = demoframes::SceneInput("daily-reward");
        arguments.insert(arguments.end(), input.begin(), input.end());
        return RunProgram(arguments, m_Folder.Path(), {"XDG_DATA_HOME=" + home, "HOME=" + home});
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

    // Day 0 is open before the tap: its lit frame and icon on the first day's back, day 1's frame at the right.
    testsupport::DecodedPNG open;
    ASSERT_TRUE(testsupport::DecodePNGFile(Frame(0, kTapFrame), open));
    ASSERT_EQ(open.width, 960);
    ASSERT_EQ(open.height, 640);
    EXPECT_EQ(At(open, 480, 320), (Pixel{204, 102, 255})) << "the lit solution token";
    EXPECT_EQ(At(open, 400, 240), (Pixel{255, 153, 0})) << "the lit frame of day 0";
    EXPECT_EQ(At(open, 350, 320), (Pixel{255, 255, 102})) << "the first day's back, stretched";
    EXPECT_EQ(At(open, 830, 320), (Pixel{102, 102, 102})) << "day 1's frame";
    EXPECT_EQ(At(open, 480, 544), (Pixel{0, 153, 0})) << "the collect area";

    testsupport::DecodedPNG scrolled;
    ASSERT_TRUE(testsupport::DecodePNGFile(Frame(0, kScrolledFrame), scrolled));
    int wrong = 0;
    for (int y = 0; y < scrolled.height; ++y)
        for (int x = 0; x < scrolled.width; ++x)
        {
            const Pixel seen = At(scrolled, x, y);
            const Pixel want = ScrolledScreen(x, y);
            if (seen == want || (seen == kWhite && InTextRows(y)))
                continue;
            if (++wrong <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << seen.r << ", " << seen.g << ", " << seen.b
                              << " instead of " << want.r << ", " << want.g << ", " << want.b;
        }
    EXPECT_EQ(wrong, 0) << "pixels unlike the hand-worked screen";
    EXPECT_GT(CountWhite(scrolled, 432, 496), 0) << "the remaining time is shown";
    EXPECT_EQ(CountWhite(open, 432, 496), 0) << "no remaining time while the day is ready";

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
    for (const auto& [x, y] : {std::pair{480, 320}, {480, 544}, {830, 320}})
        EXPECT_EQ(At(again, x, y), kBackground) << x << ", " << y;
    managed::Ref<Game::SaveFileStore> store = SaveFile();
    EXPECT_EQ(Stored(store, Game::ProgressKeys::kConsumableKeys[0]), 1) << "not collected twice";
    EXPECT_EQ(Stored(store, Game::DailyRewardManager::kDayKey), 1);
}
}  // namespace dailyrewarddemotests
