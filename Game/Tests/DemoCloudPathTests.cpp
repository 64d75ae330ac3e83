// The demo with its cloud services (scripts/run.sh --cloud), played by the player program headless in
// fixed-delta mode against the cloud server seeded with the demo's data, checked by frames and by
// the server's own records. A first start signs the player in as a guest once and fetches the
// seeded rewarded video, shows the daily reward calendar over the main menu, whose collect area
// pays day 0 and whose close button then leaves the main menu's service buttons; the promotion
// button beside them makes the cross-promotion panel, whose handle appears once its content came as
// the fake's "cross_promo" creative and which a drag of the handle opens; and the channel button
// opens the channel panel, which loads the channel's page and feed and, the page needing scripts
// that this system's web views do not run, says at once on its board that the channel cannot be
// shown. A restart at the same server
// time neither shows nor pays the day again; it plays the timed third level to its goal with the
// pilot unheld, whose achievement the online hub's service confirms and the banner announces; its
// time reaches the board once, and after Replay the HUD's sign-in button shows signed in and its
// leaderboard button draws the seeded times fastest first with the player's new one in its place.
// Before Replay, the results' share button opens the sharing dialog drawn over the dimmed
// results; its network toggle signs in, its send button posts the level's result and the green
// banner tells so, and a second dialog, closed, gives the results screen its taps back; with the
// server stopped once the results are up, the dialog's preview and the banner say that the picture
// could not be loaded. A player
// who has done the first three levels finishes the closing level, whose results offer the seeded
// rewarded video: watched to its end (the server verifying the view), it pays its coins once, and
// neither a second tap nor a restart within the cooldown pays more. The cloud server program ends
// with the player it runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "Game/Framework/GameConfig.h"
#include "Game/Levels/ProgressKeys.h"
#include "Game/Services/DailyRewardManager.h"
#include "Game/Tests/DemoBundles.h"
#include "Game/Tests/DemoFrames.h"
#include "Game/Tests/DemoSaves.h"
#include "Game/Utility/SaveFileStore.h"
#include "TestSupport/CloudFake/FakeAdsService.h"
#include "TestSupport/CloudFake/FakeLeaderboardService.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"
#include "TestSupport/WaitFor.h"
#include "tools/CloudServer/CloudServer.h"
#include "tools/PromoContent/PromoContent.h"
#include "tools/Writers/Video/FrameBarCode.h"

namespace democloudpathtests
{
using demoframes::At;
using demoframes::Pixel;
using testsupport::ProgramRun;
using testsupport::RunProgram;

const std::string kGameDescription = (std::filesystem::path(START_SCREEN_DESCRIPTION).parent_path() / "game.json").string();
const char* const kBoard = "level_time_Demo3";
// 2025-12-31 22:30:00 UTC: day 0 opens at once on a first start.
constexpr int64_t kServerTime = 1767220200;

// The first start: the calendar is up over the menu long before the collect tap; the collected
// day has scrolled away and the close button shows before its tap; then the promotion button and the
// channel button, and time for the channel to fetch its page, which fades in over the game (its
// client works on threads of its own, in real time): the page is looked for over the frames of five
// seconds after the button.
constexpr int kCollectFrame = 150, kCloseFrame = 330, kMenuFrame = kCloseFrame + 5, kPromoFrame = kCloseFrame + 8,
              kChannelFrame = kCloseFrame + 10, kChannelShownFrame = kChannelFrame + 250;
constexpr int kFirstFrames = kChannelShownFrame + 20;
// The calendar at twice its own size over the menu: its collect area and close button in window
// points; the channel button below the Play button, the promotion button right of it; the closed
// promotion panel's handle at the right edge, the open panel's background left of its first tile.
constexpr int kCollectX = 480, kCollectY = 544, kCloseX = 896, kCloseY = 544, kChannelX = 480, kChannelY = 496, kServicesX = 333,
              kPromoX = 627, kHandleX = 950, kHandleY = 250, kOpenPanelX = 710, kOpenPanelY = 320;
// A point of each cloud button's face clear of its word.
constexpr int kFaceOffsetX = -55, kFaceOffsetY = 6;
// Flat fills of the drawn art: the lit solution token's ring and the unlit power-up's (the atlas's
// colour times the calendar's grey tint of 0.6) beside the centre of the middle slot, the face of
// each cloud button, the centre of the tinted waiting board, the channel page's background.
constexpr int kTokenRingX = 455, kTokenRingY = 320;
constexpr Pixel kLitToken{153, 51, 204}, kDimPowerUp{31, 92, 153}, kServices{0, 153, 0}, kChannelButton{204, 102, 0},
                kPromoButton{51, 102, 204}, kChannelPage{29, 43, 58};
// The remaining time under the strip counts down with the server's clock: left out of its golden.
bool InRemainingTime(int x, int y) { return x >= 300 && x < 660 && y >= 450 && y < 480; }
// The cloud buttons with their labels.
bool OutsideCloudButtons(int x, int y) { return x < 250 || x >= 710 || y < 460 || y >= 530; }

// The restart plays level 3 as the HUD's leaderboard test does (Play, the episode, the grid's third
// cell; the level from kLevelFrame, its results kResultsDelay frames later, the sharing, Replay, the
// boards).
constexpr int kLevelFrame = 136, kResultsDelay = 987;
// The results' share button; its dialog, whose preview picture comes over the loopback (looked for
// over the frames before its network toggle), whose network toggle signs in before the send button;
// time for the dialog to slide away and the network to answer (the platform's clock runs in real
// time), then a second dialog and its close button, and time for it to slide away before Replay.
constexpr int kShareTapFrame = kLevelFrame + kResultsDelay + 10, kNetworkTapFrame = kShareTapFrame + 30,
              kSendTapFrame = kNetworkTapFrame + 20,
              kSecondShareTapFrame = kSendTapFrame + 200, kSecondDialogFrame = kSecondShareTapFrame + 4,
              kCloseTapFrame = kSecondShareTapFrame + 8;
constexpr int kReplayTapFrame = kCloseTapFrame + 120;
// The share button left of Replay in the results' row; the dialog's 420 by 260 board in the middle
// of the 960 by 640 window: its network toggle, its send button at its lower right corner and its
// close button at its lower left one; the banner's strip along the top of the window.
constexpr int kShareX = 240, kBoardLeft = 270, kBoardTop = 190, kBoardRight = 690, kBoardBottom = 450;
constexpr int kNetworkX = 448, kNetworkY = 332, kSendX = 666, kSendY = 439, kDialogCloseX = 294;
// The network's icon left of its bubble: grey until signed in, then the network's blue; the send
// button's green face left of its tick.
constexpr int kNetworkFaceX = kNetworkX - 12, kNetworkFaceY = kNetworkY - 10, kSendFaceX = kSendX - 36;
constexpr Pixel kBannerShared{54, 105, 29}, kNetworkOff{120, 120, 120}, kNetworkOn{59, 89, 152}, kSendFace{90, 180, 70};
constexpr int kSharedBannerX = 20, kSharedBannerY = 6;
constexpr int kBoardsTapFrame = kReplayTapFrame + 150;
constexpr int kSecondFrames = kBoardsTapFrame + 100;
// The HUD's leaderboard and sign-in buttons and their flat colours there: the leaderboard's gold
// podium step, the sign-in button's light grey disc in its green tint (within the tint's rounding
// of a step).
constexpr int kBoardsX = 838, kSignInX = 902, kButtonsY = 32;
constexpr Pixel kSignedIn{22, 173, 86}, kBoardsColour{255, 210, 60};
bool Near(const Pixel& seen, const Pixel& want)
{
    return std::abs(seen.r - want.r) <= 1 && std::abs(seen.g - want.g) <= 1 && std::abs(seen.b - want.b) <= 1;
}
// The achievement banner's colour and the middle of its place at rest.
constexpr Pixel kBanner{51, 204, 102};
constexpr int kBannerX = 480, kBannerY = 48;
// A sprite of the seeded promotion set: one flat colour.
Pixel SpriteColour(const char* name)
{
    const promocontent::FlatSprite* sprite = promocontent::FindSprite(name);
    return sprite ? Pixel{sprite->r, sprite->g, sprite->b} : Pixel{-1, -1, -1};
}

// The contraption built and driven on a level whose first frame is `levelFrame`.
void AddLevelRun(std::vector<std::string>& input, int levelFrame)
{
    const int o = levelFrame - 1;
    for (const auto& [frame, x, y] : std::vector<std::tuple<int, int, int>>{{110, 480, 100}, {290, 896, 461}, {310, 64, 461}, {315, 192, 461}})
        input.insert(input.end(), {"--tap", std::to_string(o + frame), std::to_string(x), std::to_string(y)});
    for (const auto& [frame, x0, x1, y1] : std::vector<std::tuple<int, int, int, int>>{{220, 240, 544, 448}, {235, 360, 416, 448}, {250, 480, 416, 512}, {265, 480, 544, 512}})
        input.insert(input.end(), {"--drag", std::to_string(o + frame), std::to_string(x0), "568", std::to_string(x1), std::to_string(y1), "10"});
}

std::vector<std::string> ToLevelThreeAndItsRun()
{
    std::vector<std::string> input = {"--tap", "72", "480", "384", "--tap", "102", "480", "320", "--tap", "132", "547", "160"};
    AddLevelRun(input, kLevelFrame);
    for (const auto& [frame, x, y] : std::vector<std::tuple<int, int, int>>{{kShareTapFrame, kShareX, 525}, {kNetworkTapFrame, kNetworkX, kNetworkY},
                                                                             {kSendTapFrame, kSendX, kSendY}, {kSecondShareTapFrame, kShareX, 525},
                                                                             {kCloseTapFrame, kDialogCloseX, kSendY}})
        input.insert(input.end(), {"--tap", std::to_string(frame), std::to_string(x), std::to_string(y)});
    input.insert(input.end(), {"--tap", std::to_string(kReplayTapFrame), "416", "525", "--tap", std::to_string(kBoardsTapFrame),
                               std::to_string(kBoardsX), std::to_string(kButtonsY)});
    return input;
}

class DemoCloudPathTest : public ::testing::Test
{
protected:
    // The build's compiled demo, its data linked into a bundle of the suite's own.
    static void SetUpTestSuite()
    {
        s_Bundle = std::make_unique<testsupport::TempDirectory>();
        s_Compiled = demobundles::Compiled("game");
        const std::filesystem::path game = s_Bundle->File("Game");
        std::filesystem::create_directories(game);
        std::filesystem::create_directory_symlink(demobundles::Folder("game") + "/Data", game / "Data");
        // The bundle's settings (the social network's) and the sharing dialog's images, as run.sh copies them.
        std::filesystem::copy_file(std::filesystem::path(kGameDescription).parent_path() / "Info.json", game / "Info.json");
        std::filesystem::copy(SOCIAL_IMAGES_FOLDER, game / "vantordata", std::filesystem::copy_options::recursive);
    }
    static void TearDownTestSuite() { s_Bundle.reset(); }

    void SetUp() override
    {
        ASSERT_EQ(s_Compiled.exitCode, 0) << s_Compiled.output;
        std::string error;
        ASSERT_TRUE(m_Server.SeedFromFile(DEMO_CLOUD_SEED, error)) << error;
        ASSERT_TRUE(m_Server.Seed("{\"time\": " + std::to_string(kServerTime) + "}", error)) << error;
        ASSERT_TRUE(demosaves::WriteFirstTwoLevelsDone(Home()));
    }
    std::string Home() const { return m_Folder.File("home"); }
    std::vector<std::string> Environment() const { return {"XDG_DATA_HOME=" + Home(), "HOME=" + Home()}; }
    std::string Bundle() const { return s_Bundle->File("Game"); }

    // The run writes only the frames `read`, and with `digests` every frame's digest.
    ProgramRun Play(int run, int frames, const std::vector<std::string>& input, const std::vector<int>& read, bool digests = false)
    {
        return RunProgram(Arguments(run, frames, input, read, digests), m_Folder.Path(), Environment());
    }
    // Run 0 as Play's in the language of `locale`, the server stopped once frame `stopAfter` (one of
    // `read`) is written: the run goes on with the service gone.
    ProgramRun PlayStoppingTheServer(int frames, const std::vector<std::string>& input, const std::vector<int>& read, int stopAfter,
                                     const std::string& locale)
    {
        std::vector<std::string> environment = Environment();
        environment.push_back("LC_ALL=" + locale);
        testsupport::StartedProgram player(Arguments(0, frames, input, read, false), m_Folder.Path(), environment);
        EXPECT_TRUE(player.Started());
        EXPECT_TRUE(testsupport::WaitFor([&]() { return std::filesystem::exists(demoframes::FrameFile(m_Folder, 0, stopAfter)); }, 300.0))
            << player.Output();
        m_Server.Fake().stop();
        return player.Wait();
    }
    std::vector<std::string> Arguments(int run, int frames, const std::vector<std::string>& input, const std::vector<int>& read, bool digests)
    {
        std::vector<std::string> arguments = demoframes::HeadlessRun(PLAYER_PROGRAM, m_Folder, Bundle(), run, frames);
        const std::vector<std::string> written = demoframes::OnlyFrames(read);
        arguments.insert(arguments.end(), written.begin(), written.end());
        if (digests)
        {
            const std::vector<std::string> digesting = demoframes::WritingDigests(m_Folder, run);
            arguments.insert(arguments.end(), digesting.begin(), digesting.end());
        }
        arguments.insert(arguments.end(), {"--cloud-server", m_Server.Url()});
        arguments.insert(arguments.end(), input.begin(), input.end());
        return arguments;
    }
    testsupport::DecodedPNG Image(int run, int frame)
    {
        testsupport::DecodedPNG image;
        std::string error;
        EXPECT_TRUE(testsupport::DecodePNGFile(demoframes::FrameFile(m_Folder, run, frame), image, &error)) << error;
        return image;
    }
    int32_t Stored(const char* key) const
    {
        managed::Ref<Game::SaveFileStore> store = managed::New<Game::SaveFileStore>(
            managed::String::FromUtf8(Home() + "/zelvo/Documents/progress.dat"), true, Game::GameConfig::Current()->SaveFilePassword);
        store->Load();
        return store->GetInt(managed::String::FromUtf8(key), -1);
    }
    // The save of a player who has done the first three levels; the calendar waits.
    void WriteFirstThreeLevelsDone()
    {
        ASSERT_TRUE(demosaves::WriteFirstTwoLevelsDone(Home(), true));
        managed::Ref<Game::SaveFileStore> store = managed::New<Game::SaveFileStore>(
            managed::String::FromUtf8(Home() + "/zelvo/Documents/progress.dat"), true, Game::GameConfig::Current()->SaveFilePassword);
        store->Load();
        store->SetInt(managed::String::FromUtf8("Demo3_completed"), 1);
        store->SetInt(managed::String::FromUtf8("Demo3_rating"), 1);
        ASSERT_TRUE(store->Save());
    }
    // The client's session logins (the guest's, then its refreshes) the server recorded.
    size_t SessionLogins()
    {
        size_t count = 0;
        for (const testsupport::RecordedRequest& request : m_Server.Fake().server().requests())
            count += request.path.rfind("/session/1/apps/", 0) == 0 && request.path.size() > 9 &&
                             request.path.compare(request.path.size() - 9, 9, "/sessions") == 0
                         ? 1
                         : 0;
        return count;
    }
    static void ExpectQuiet(const ProgramRun& run)
    {
        EXPECT_EQ(run.exitCode, 0) << run.output;
        demoframes::ExpectCleanOutput(run.output, {demoframes::kConvertedImageNotice});
    }

    static std::unique_ptr<testsupport::TempDirectory> s_Bundle;
    static ProgramRun s_Compiled;
    testsupport::TempDirectory m_Folder;
    cloudserver::CloudServer m_Server{0};
};

std::unique_ptr<testsupport::TempDirectory> DemoCloudPathTest::s_Bundle;
ProgramRun DemoCloudPathTest::s_Compiled;

TEST_F(DemoCloudPathTest, TheCloudPathSignsInOncePaysTheDayOnceOpensTheChannelAndListsTheBoardInOrder)
{
    const std::string tokenKey = Game::ProgressKeys::kConsumableKeys[0];
    const std::vector<int> channelPage = demoframes::Window(kChannelFrame, kChannelShownFrame);
    const ProgramRun first = Play(0, kFirstFrames,
                                  {"--tap", std::to_string(kCollectFrame), std::to_string(kCollectX), std::to_string(kCollectY), "--tap",
                                   std::to_string(kCloseFrame), std::to_string(kCloseX), std::to_string(kCloseY), "--tap",
                                   std::to_string(kPromoFrame), std::to_string(kPromoX), std::to_string(kChannelY), "--tap",
                                   std::to_string(kChannelFrame), std::to_string(kChannelX), std::to_string(kChannelY)},
                                  demoframes::Together({{kCollectFrame, kCloseFrame, kMenuFrame, kChannelFrame, kPromoFrame, kFirstFrames}, channelPage}));
    ExpectQuiet(first);
    EXPECT_EQ(SessionLogins(), 1u) << "one guest sign-in";
    EXPECT_EQ(At(Image(0, kCollectFrame), kTokenRingX, kTokenRingY), kLitToken) << "day 0 is offered over the menu";
    EXPECT_EQ(At(Image(0, kCloseFrame), kTokenRingX, kTokenRingY), kDimPowerUp) << "collected, the strip moved on to day 1";
    const auto golden = [](const char* name) { return demoframes::GoldenFrame(START_SCREEN_DESCRIPTION, name); };
    EXPECT_EQ(demoframes::FileOffGolden(demoframes::FrameFile(m_Folder, 0, kCollectFrame), golden("calendar-ready.png"), 2), 0)
        << "the framed calendar: the lit day, its name, the next day, the collect button";
    EXPECT_EQ(demoframes::FileOffGolden(demoframes::FrameFile(m_Folder, 0, kCloseFrame), golden("calendar-collected.png"), 2, InRemainingTime), 0)
        << "the collected mark, the day labels, the waiting button and the close button";
    EXPECT_EQ(Stored(tokenKey.c_str()), 1) << "day 0's token paid";
    EXPECT_EQ(Stored(Game::DailyRewardManager::kDayKey), 1);
    EXPECT_EQ(At(Image(0, kMenuFrame), kServicesX + kFaceOffsetX, kChannelY + kFaceOffsetY), kServices) << "closed, the signed-in services button";
    EXPECT_EQ(At(Image(0, kMenuFrame), kChannelX + kFaceOffsetX, kChannelY + kFaceOffsetY), kChannelButton);
    EXPECT_EQ(At(Image(0, kMenuFrame), kPromoX + kFaceOffsetX, kChannelY + kFaceOffsetY), kPromoButton);
    EXPECT_EQ(demoframes::FileOffGolden(demoframes::FrameFile(m_Folder, 0, kMenuFrame), golden("menu-cloud-buttons.png"), 2, OutsideCloudButtons), 0)
        << "the three drawn faces with their labels";
    EXPECT_NE(At(Image(0, kChannelFrame), 480, 320), kChannelPage);
    const int pageShown = demoframes::FirstOnGolden(m_Folder, 0, channelPage, golden("channel-page.png"));
    ASSERT_GE(pageShown, 0) << "the channel's page over the game: its heading, Back, thumbnail and the seed's videos listed by its script";
    EXPECT_EQ(At(Image(0, kFirstFrames), 480, 320), kChannelPage) << "and it stays up";
    EXPECT_GE(m_Server.Fake().requestCount("/files/channel-front.html"), 1u) << "the channel loaded its page";
    EXPECT_EQ(m_Server.Ads().adRequestsOf("cross_promo").size(), 1u) << "the promotion button asked for the panel's content once";
    EXPECT_GE(m_Server.Fake().requestCount("/files/offer.mp4"), 1u) << "the rewarded video loaded at start";
    EXPECT_NE(At(Image(0, kPromoFrame), kHandleX, kHandleY), SpriteColour("handle")) << "no panel before the button";
    EXPECT_GE(m_Server.Fake().requestCount("/channel/1.2/content/videos"), 1u) << "the channel loaded its feed";

    std::vector<int> read = {100, kBoardsTapFrame - 1, kSecondFrames, kShareTapFrame, kSendTapFrame, kSecondShareTapFrame,
                             kSecondDialogFrame, kReplayTapFrame, kReplayTapFrame + 8};
    // The board's times come over the loopback: looked for over the frames after its button.
    const std::vector<int> boards = demoframes::Window(kBoardsTapFrame, kSecondFrames);
    const std::vector<int> dialogs = demoframes::Window(kShareTapFrame, kNetworkTapFrame - 1, 1);
    for (const std::vector<int>& watched :
         {demoframes::Every(kLevelFrame, kShareTapFrame, 2), dialogs, demoframes::Every(kSendTapFrame, kSecondShareTapFrame, 2), boards})
        read.insert(read.end(), watched.begin(), watched.end());
    const ProgramRun second = Play(1, kSecondFrames, ToLevelThreeAndItsRun(), read);
    ExpectQuiet(second);
    EXPECT_EQ(SessionLogins(), 2u) << "one sign-in a start";
    EXPECT_NE(At(Image(1, 100), kTokenRingX, kTokenRingY), kLitToken) << "no calendar on the restart";
    EXPECT_EQ(Stored(tokenKey.c_str()), 1) << "the day is not paid again";

    int bannerFrames = 0;
    for (int frame = kLevelFrame; frame < kShareTapFrame; frame += 2)
        bannerFrames += At(Image(1, frame), kBannerX, kBannerY) == kBanner ? 1 : 0;
    EXPECT_GT(bannerFrames, 0) << "the achievement's banner";
    Game::AchievementProgress achievement;
    std::string error;
    ASSERT_TRUE(demosaves::StoredAchievement(Home(), "pilot_unheld_level", achievement, error)) << error;
    EXPECT_TRUE(achievement.Completed) << "confirmed by the hub's service";
    EXPECT_TRUE(achievement.Announced);

    ASSERT_EQ(m_Server.Leaderboards().submissions().size(), 1u) << "the run's time reached the board once";
    managed::Ref<Game::SaveFileStore> store = managed::New<Game::SaveFileStore>(
        managed::String::FromUtf8(Home() + "/zelvo/Documents/progress.dat"), true, Game::GameConfig::Current()->SaveFilePassword);
    store->Load();
    const float best = store->GetFloat(managed::String::FromUtf8("Demo3_besttime"), -1);
    ASSERT_GT(best, 0);
    const int64_t own = static_cast<int64_t>(std::floor(static_cast<double>(best) * 100.0));
    EXPECT_NE(m_Server.Leaderboards().submissions()[0][0].find("\"points\":" + std::to_string(own)), std::string::npos)
        << m_Server.Leaderboards().submissions()[0][0];
    const testsupport::DecodedPNG beforeBoards = Image(1, kBoardsTapFrame - 1);
    EXPECT_TRUE(Near(At(beforeBoards, kSignInX, kButtonsY), kSignedIn)) << "signed in";
    EXPECT_EQ(At(beforeBoards, kBoardsX, kButtonsY), kBoardsColour);
    // The seeded times and the player's, fastest first, placed 1 to 5 on the framed board; above the
    // build the clouds drift and right of the board the level's discs turn.
    const auto moving = [](int x, int y) { return y < 140 || (x >= 735 && y < 420); };
    EXPECT_GT(demoframes::PixelsOffGolden(beforeBoards, Image(1, kSecondFrames), 2, moving), 10000) << "no board before the tap";
    EXPECT_GE(demoframes::FirstOnGolden(m_Folder, 1, boards, golden("board-level-three.png"), moving), 0)
        << "the board: places, names and times, the player's own in its place";

    // The platform's sharing dialog over the results: its board as drawn, the rest of the window the
    // results at 0.3 of their light under its backdrop; the network grey and no send button until
    // the network signed in.
    const auto outsideBoard = [](int x, int y) { return x < kBoardLeft || x >= kBoardRight || y < kBoardTop || y >= kBoardBottom; };
    const int dialogFrame =
        demoframes::FirstOnGolden(m_Folder, 1, dialogs, demoframes::GoldenFrame(kGameDescription, "share-dialog.png"), outsideBoard);
    ASSERT_GT(dialogFrame, 0) << "the dialog's board with its preview";
    const testsupport::DecodedPNG results = Image(1, kShareTapFrame), dialog = Image(1, dialogFrame), signedIn = Image(1, kSendTapFrame);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{100, 100}, {kShareX, 525}, {850, 600}})
    {
        const Pixel lit = At(results, x, y), dim = At(dialog, x, y);
        EXPECT_NEAR(dim.r, lit.r * 0.3, 2) << x << "," << y;
        EXPECT_NEAR(dim.g, lit.g * 0.3, 2) << x << "," << y;
        EXPECT_NEAR(dim.b, lit.b * 0.3, 2) << x << "," << y;
    }
    EXPECT_EQ(At(dialog, kNetworkFaceX, kNetworkFaceY), kNetworkOff);
    EXPECT_NE(At(dialog, kSendFaceX, kSendY), kSendFace);
    EXPECT_EQ(At(signedIn, kNetworkFaceX, kNetworkFaceY), kNetworkOn) << "signed in";
    EXPECT_EQ(At(signedIn, kSendFaceX, kSendY), kSendFace) << "the send button once a network is chosen";
    // The send: the dialog goes, the green banner shows along the top for a while.
    EXPECT_NE(At(dialog, kSharedBannerX, kSharedBannerY), kBannerShared);
    int bannerShown = 0;
    for (int frame = kSendTapFrame; frame < kSecondShareTapFrame; frame += 2)
        bannerShown += At(Image(1, frame), kSharedBannerX, kSharedBannerY) == kBannerShared ? 1 : 0;
    EXPECT_GT(bannerShown, 0) << "the sharing banner";
    EXPECT_EQ(At(Image(1, kSecondShareTapFrame), 100, 100), At(results, 100, 100)) << "the dialog gone";
    // The second dialog opens signed in; closed, it leaves the results lit and their Replay button works.
    EXPECT_EQ(At(Image(1, kSecondDialogFrame), kSendFaceX, kSendY), kSendFace);
    EXPECT_EQ(At(Image(1, kReplayTapFrame), 100, 100), At(results, 100, 100)) << "closed";
    EXPECT_NE(At(Image(1, kReplayTapFrame + 8), 416, 525), At(results, 416, 525)) << "Replay answered";
}

// The level-complete video offer on the closing level, done for the first time: the results'
// Bonus button above the bar, its dialog, the rewarded video over the results for its whole length,
// then the watched video's coins once into the counter. A second tap pays nothing more, and a
// restart within the cooldown that plays the level again is offered nothing.
// The cloud fake's video is 3 s of 25 frames a second with each frame's number in its bar code;
// the run loop's clock steps 0.02 s a frame, so each of its frames shows for two. Its first picture
// is up about 8 frames after the Watch tap (the show waits for a connectivity check over the
// loopback, in real time, so it is looked for over the 30 frames after it), its last stays until the end of its 3 s, and the
// results are back at once; the coins come with the server's verification of the view, within a second.
constexpr int kVideoFrameCount = 75, kVideoShownFrames = 152, kVideoStartWindow = 30;
constexpr int kOfferTapFrame = 1200, kWatchTapFrame = kOfferTapFrame + 30,
              kLatestResultsBackFrame = kWatchTapFrame + kVideoStartWindow + kVideoShownFrames,
              kSecondTapFrame = kWatchTapFrame + 8 + kVideoShownFrames + 50, kOfferFrames = kSecondTapFrame + 20,
              kRestartFrames = kOfferTapFrame + 40;
// The Bonus button (1.9, -2), over the bar that the episode's last level shifts right, and the
// dialog's Watch button (-1.4, -0.3) of the interface camera, 64 pixels a unit.
constexpr int kBonusX = 602, kBonusY = 448, kWatchX = 390, kWatchY = 339;
constexpr Pixel kBonusFace{51, 102, 204}, kWatchFace{0, 153, 0}, kCoin{255, 204, 0};
// The 320 by 180 video fitted into the 960 by 640 window: 960 by 540 below a band of 50.
constexpr int kVideoTop = 50, kVideoWidth = 960, kVideoHeight = 540;

// The number of the video's frame a screen shows; -1 when it shows none.
int VideoFrameShown(const testsupport::DecodedPNG& image)
{
    return videofiles::ReadFrameBarCode([&](int x, int y) { return At(image, x, y).g; }, 0, kVideoTop, kVideoWidth, kVideoHeight);
}

std::vector<std::string> ToTheClosingLevelsResults(const std::vector<std::tuple<int, int, int>>& taps)
{
    std::vector<std::string> input = {"--tap", "72", "480", "384", "--tap", "102", "480", "320", "--tap", "132", "680", "160"};
    AddLevelRun(input, kLevelFrame);
    for (const auto& [frame, x, y] : taps)
        input.insert(input.end(), {"--tap", std::to_string(frame), std::to_string(x), std::to_string(y)});
    return input;
}

TEST_F(DemoCloudPathTest, TheClosingLevelsVideoOfferPlaysItsVideoThenPaysItsCoinsOnceAndNotAgainOnASecondTapOrAfterARestart)
{
    ASSERT_NO_FATAL_FAILURE(WriteFirstThreeLevelsDone());
    // A second home as the first run finds it, for a replay of the same input.
    const std::string replayHome = m_Folder.File("replay-home");
    std::filesystem::copy(Home(), replayHome, std::filesystem::copy_options::recursive);
    const std::vector<std::string> input = ToTheClosingLevelsResults(
        {{kOfferTapFrame, kBonusX, kBonusY}, {kWatchTapFrame, kWatchX, kWatchY}, {kSecondTapFrame, kBonusX, kBonusY}});
    // Every frame from the Watch tap to the latest the results can be back, to find the video's start.
    const std::vector<int> read = demoframes::Together({{kOfferTapFrame - 5, kWatchTapFrame - 5},
                                                        demoframes::Every(kWatchTapFrame + 1, kLatestResultsBackFrame + 1, 1),
                                                        {kSecondTapFrame - 5, kOfferFrames}});
    const ProgramRun first = Play(0, kOfferFrames, input, read, true);
    ExpectQuiet(first);
    EXPECT_EQ(At(Image(0, kOfferTapFrame - 5), kBonusX - 50, kBonusY), kBonusFace) << "the offer over the bar";
    EXPECT_NE(At(Image(0, kOfferTapFrame - 5), kWatchX, kWatchY), kWatchFace);
    EXPECT_EQ(At(Image(0, kWatchTapFrame - 5), kWatchX, kWatchY), kWatchFace) << "its dialog, a video ready";
    const int start = demoframes::FirstFrameWhere(m_Folder, 0, demoframes::Every(kWatchTapFrame + 1, kWatchTapFrame + 1 + kVideoStartWindow, 1),
                                                  [](const testsupport::DecodedPNG& image) { return VideoFrameShown(image) >= 0; });
    ASSERT_GT(start, kWatchTapFrame + 1) << "the video's first picture soon after Watch, its player loading first";
    EXPECT_EQ(VideoFrameShown(Image(0, start)), 0) << "from its first frame";
    // Each of the video's frames at its first and second showing; its last frame held to the end.
    for (const int number : {0, 1, 12, 37, 50, kVideoFrameCount - 1})
        for (const int showing : {0, 1})
            EXPECT_EQ(VideoFrameShown(Image(0, start + 2 * number + showing)), number) << "frame " << start + 2 * number + showing;
    const int resultsBack = start + kVideoShownFrames;
    EXPECT_EQ(VideoFrameShown(Image(0, resultsBack - 1)), kVideoFrameCount - 1) << "its last frame held to its end";
    const auto golden = [](const char* name) { return demoframes::GoldenFrame(START_SCREEN_DESCRIPTION, name); };
    EXPECT_EQ(demoframes::FileOffGolden(demoframes::FrameFile(m_Folder, 0, start + 2 * 37), golden("rewarded-video.png"), 2), 0)
        << "the video's frame 37 under its close control";
    EXPECT_EQ(VideoFrameShown(Image(0, resultsBack)), -1) << "the results again";
    EXPECT_NE(At(Image(0, kOfferTapFrame - 5), kBonusX - 32, kBonusY - 1), kCoin);
    EXPECT_EQ(At(Image(0, kSecondTapFrame - 5), kBonusX - 32, kBonusY - 1), kCoin) << "paid, the coin counter in the offer's place";
    EXPECT_NE(At(Image(0, kSecondTapFrame - 5), kWatchX, kWatchY), kWatchFace) << "the dialog closed";
    EXPECT_NE(At(Image(0, kOfferFrames), kWatchX, kWatchY), kWatchFace) << "the second tap opens nothing";
    // The fake saw the video played to its end; the save holds its coins.
    std::vector<testsupport::FormFields> views = m_Server.Ads().formsTo(testsupport::FakeAdsService::TrackVideoPath);
    ASSERT_EQ(views.size(), 1u) << "the video played to its end";
    EXPECT_EQ(testsupport::formValue(views[0], "adId"), "offer-1");
    EXPECT_EQ(Stored(Game::ProgressKeys::kCoinsKey), 3) << "the first completion's video coins";
    EXPECT_EQ(Stored("Demo4_completed"), 1);

    // The same input from the same save shows the video's frames again to the pixel, from a start of
    // its own.
    std::vector<std::string> replay = demoframes::HeadlessDigestRun(PLAYER_PROGRAM, m_Folder, Bundle(), 2, kLatestResultsBackFrame);
    replay.insert(replay.end(), {"--cloud-server", m_Server.Url()});
    replay.insert(replay.end(), input.begin(), input.end());
    const ProgramRun again = RunProgram(replay, m_Folder.Path(), {"XDG_DATA_HOME=" + replayHome, "HOME=" + replayHome});
    ExpectQuiet(again);
    const std::vector<std::string> firstDigests = demoframes::Digests(m_Folder, 0), replayDigests = demoframes::Digests(m_Folder, 2);
    ASSERT_GE(firstDigests.size(), size_t(resultsBack));
    ASSERT_GE(replayDigests.size(), size_t(kLatestResultsBackFrame));
    int replayStart = -1;
    for (int frame = kWatchTapFrame + 1; frame <= kWatchTapFrame + kVideoStartWindow && replayStart < 0; ++frame)
        if (replayDigests[frame - 1] == firstDigests[start - 1])
            replayStart = frame;
    ASSERT_GT(replayStart, 0) << "the replay's first video frame as the first run's";
    for (int shown = 0; shown < kVideoShownFrames; ++shown)
        ASSERT_EQ(replayDigests[replayStart + shown - 1], firstDigests[start + shown - 1]) << "the video's frame shown " << shown;

    const size_t viewsSeen = m_Server.Ads().formsTo(testsupport::FakeAdsService::TrackVideoPath).size();
    const ProgramRun restart = Play(1, kRestartFrames, ToTheClosingLevelsResults({{kOfferTapFrame, kBonusX, kBonusY}}),
                                    {kOfferTapFrame - 5, kRestartFrames});
    ExpectQuiet(restart);
    EXPECT_NE(At(Image(1, kOfferTapFrame - 5), kBonusX - 50, kBonusY), kBonusFace) << "no offer while the cooldown runs";
    EXPECT_NE(At(Image(1, kRestartFrames), kWatchX, kWatchY), kWatchFace);
    EXPECT_EQ(m_Server.Ads().formsTo(testsupport::FakeAdsService::TrackVideoPath).size(), viewsSeen) << "no more videos";
    EXPECT_EQ(Stored(Game::ProgressKeys::kCoinsKey), 3) << "paid once";
}

// The same offer when the service cannot confirm the view: the fake drops the connection of the
// video's report, as a server gone by then. The video plays to its end, no coins come, and the
// dialog over the results says the reward could not be confirmed (not that there is no video).
TEST_F(DemoCloudPathTest, AVideoWatchedToItsEndWhoseRewardTheServiceCannotConfirmPaysNothingAndSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(WriteFirstThreeLevelsDone());
    m_Server.Fake().queueAnswer("POST", testsupport::FakeAdsService::TrackVideoPath, testsupport::FakeAnswer::closed());
    const std::vector<std::string> input = ToTheClosingLevelsResults({{kOfferTapFrame, kBonusX, kBonusY}, {kWatchTapFrame, kWatchX, kWatchY}});
    // The report's failure comes over the loopback after the video: looked for over the second after.
    const std::vector<int> after = demoframes::Every(kLatestResultsBackFrame, kLatestResultsBackFrame + 50, 2);
    const ProgramRun run = Play(0, kLatestResultsBackFrame + 50, input, demoframes::Together({{kWatchTapFrame - 5}, after}));
    ExpectQuiet(run);
    EXPECT_EQ(At(Image(0, kWatchTapFrame - 5), kWatchX, kWatchY), kWatchFace) << "the dialog, a video ready";
    // Above the dialog the flyer and the clouds move on with the time the video took.
    const auto sky = [](int, int y) { return y < 150; };
    EXPECT_GE(demoframes::FirstOnGolden(m_Folder, 0, after,
                                        demoframes::GoldenFrame(START_SCREEN_DESCRIPTION, "rewarded-video-unconfirmed.png"), sky),
              0)
        << "the dialog says the reward could not be confirmed";
    EXPECT_EQ(m_Server.Ads().formsTo(testsupport::FakeAdsService::TrackVideoPath).size(), 1u) << "the video's report was sent";
    EXPECT_LE(Stored(Game::ProgressKeys::kCoinsKey), 0) << "nothing paid";
}

// The daily reward calendar over the main menu takes the back key: with the day's reward ready it
// stays up (and the menu asks no quit question under it); collected, the back key closes it as
// its close button does. Then the services' achievements, the channel's page (once it is up: the
// page closes the channel at the key) and the opened promotion panel each close by the back key
// alone, and the next one reaches the menu, which asks the quit question.
TEST_F(DemoCloudPathTest, TheBackKeyClosesTheCalendarAndEachCloudDialogOverTheMenuAndNotTheMenuUnderIt)
{
    // The channel's page and the promotion's content come over the loopback, and the page opens and
    // closes, in real time: each is looked for over a window after its tap, long enough on an idle
    // machine, and the next key or tap comes after the window.
    constexpr int kReadyBack = 120, kCollectedBack = kCloseFrame, kServicesTap = kCloseFrame + 10, kServicesBack = kServicesTap + 25,
                  kChannelTap = kServicesBack + 25, kChannelBack = kChannelTap + 250, kPromoTap = kChannelBack + 150, kDrag = kPromoTap + 200,
                  kPromoBack = kDrag + 45, kMenuBack = kPromoBack + 30, kFrames = kMenuBack + 15;
    std::vector<std::string> input = {"--tap", std::to_string(kCollectFrame), std::to_string(kCollectX), std::to_string(kCollectY),
                                      "--tap", std::to_string(kServicesTap), std::to_string(kServicesX), std::to_string(kChannelY),
                                      "--tap", std::to_string(kChannelTap), std::to_string(kChannelX), std::to_string(kChannelY),
                                      "--tap", std::to_string(kPromoTap), std::to_string(kPromoX), std::to_string(kChannelY),
                                      "--drag", std::to_string(kDrag), std::to_string(kHandleX), std::to_string(kHandleY), "600",
                                      std::to_string(kHandleY), "10"};
    for (const int frame : {kReadyBack, kCollectedBack, kServicesBack, kChannelBack, kPromoBack, kMenuBack})
        input.insert(input.end(), {"--key", std::to_string(frame), "escape"});
    const std::vector<int> page = demoframes::Window(kChannelTap, kChannelBack - 1), menuAgain = demoframes::Window(kChannelBack, kPromoTap - 1),
                           handle = demoframes::Window(kPromoTap, kDrag - 1);
    const ProgramRun run = Play(0, kFrames, input,
                                demoframes::Together({{kReadyBack + 10, kServicesTap - 1, kServicesBack - 1, kChannelTap - 1, kPromoBack - 1,
                                                       kMenuBack - 1, kFrames},
                                                      page, menuAgain, handle}));
    ExpectQuiet(run);
    constexpr Pixel kQuitPanel{204, 204, 204}, kMenuGround{51, 102, 102}, kDimmedMenu{15, 31, 31};
    const auto showsMenu = [&](const testsupport::DecodedPNG& image) {
        return At(image, 5, 5) == kMenuGround && At(image, kServicesX + kFaceOffsetX, kChannelY + kFaceOffsetY) == kServices &&
               At(image, 480, 300) != kQuitPanel;
    };
    const auto menuShown = [&](int frame) { return showsMenu(Image(0, frame)); };
    const auto shows = [](int x, int y, Pixel colour) { return [=](const testsupport::DecodedPNG& image) { return At(image, x, y) == colour; }; };
    EXPECT_EQ(At(Image(0, kReadyBack + 10), kTokenRingX, kTokenRingY), kLitToken) << "the ready calendar stays up";
    EXPECT_TRUE(menuShown(kServicesTap - 1)) << "collected, the back key closed it: the menu, no quit question";
    EXPECT_EQ(At(Image(0, kServicesBack - 1), 5, 5), kDimmedMenu) << "the services' achievements";
    EXPECT_TRUE(menuShown(kChannelTap - 1)) << "closed by the back key";
    EXPECT_GE(demoframes::FirstFrameWhere(m_Folder, 0, page, shows(480, 320, kChannelPage)), 0) << "the channel's page";
    EXPECT_GE(demoframes::FirstFrameWhere(m_Folder, 0, menuAgain, showsMenu), 0) << "closed by the back key";
    EXPECT_GE(demoframes::FirstFrameWhere(m_Folder, 0, handle, shows(kHandleX, kHandleY, SpriteColour("handle"))), 0)
        << "the promotion panel's handle";
    EXPECT_EQ(At(Image(0, kPromoBack - 1), kOpenPanelX, kOpenPanelY), SpriteColour("bg")) << "dragged open";
    EXPECT_NE(At(Image(0, kMenuBack - 1), kOpenPanelX, kOpenPanelY), SpriteColour("bg")) << "closed by the back key";
    EXPECT_NE(At(Image(0, kMenuBack - 1), 480, 300), kQuitPanel) << "and no quit question";
    EXPECT_EQ(At(Image(0, kFrames), 480, 300), kQuitPanel) << "the next back key reaches the menu";
}

// An open dialog over the closing level's results takes the back key: the sharing dialog closes as
// its close button closes it, then the video offer closes; each time the results stay up, and the
// back key with no dialog open leaves them for the level grid.
TEST_F(DemoCloudPathTest, TheBackKeyClosesTheSharingDialogAndTheVideoOfferOverTheResults)
{
    ASSERT_NO_FATAL_FAILURE(WriteFirstThreeLevelsDone());
    // The sharing dialog slides away for a while after it closes, taking the touches.
    constexpr int kShareTap = 1200, kShareBack = 1215, kOfferTap = 1300, kOfferBack = 1330, kLeave = 1360, kFrames = 1380;
    std::vector<std::string> input = ToTheClosingLevelsResults({{kShareTap, kShareX, 525}, {kOfferTap, kBonusX, kBonusY}});
    for (const int frame : {kShareBack, kOfferBack, kLeave})
        input.insert(input.end(), {"--key", std::to_string(frame), "escape"});
    const ProgramRun run = Play(0, kFrames, input, {kShareTap - 5, kShareTap + 6, kShareBack + 25, kOfferTap + 20, kOfferBack + 10, kLeave - 1, kFrames});
    ExpectQuiet(run);
    const Pixel lit = At(Image(0, kShareTap - 5), 100, 100);
    EXPECT_NE(At(Image(0, kShareTap + 6), 100, 100), lit) << "the sharing dialog dims the results";
    EXPECT_EQ(At(Image(0, kShareBack + 25), 100, 100), lit) << "the back key closed it; the results are up";
    EXPECT_EQ(At(Image(0, kOfferTap + 20), kWatchX, kWatchY), kWatchFace) << "the video offer";
    EXPECT_NE(At(Image(0, kOfferBack + 10), kWatchX, kWatchY), kWatchFace) << "the back key closed it";
    EXPECT_EQ(At(Image(0, kOfferBack + 10), kBonusX - 50, kBonusY), kBonusFace) << "the results are up";
    EXPECT_EQ(At(Image(0, kLeave - 1), kBonusX - 50, kBonusY), kBonusFace);
    EXPECT_EQ(At(Image(0, kFrames), 5, 5), (Pixel{51, 51, 102})) << "no dialog open: the back key leads to the level grid";
    EXPECT_EQ(m_Server.Ads().formsTo(testsupport::FakeAdsService::TrackVideoPath).size(), 0u) << "no video played";
}

struct Language
{
    const char* locale;
    const char* suffix;
};

class DemoCloudPathSharingTest : public DemoCloudPathTest, public ::testing::WithParamInterface<Language>
{
protected:
    std::string Golden(const char* name) const { return demoframes::GoldenFrame(kGameDescription, std::string(name) + GetParam().suffix + ".png"); }
};

// The server stops once level 3's results are up: Share's dialog cannot fetch its preview, and the
// preview's frame says the picture could not be loaded. The post goes to the network, which takes
// it: the green banner says it was shared and that the picture could not be loaded. In English and
// German.
TEST_P(DemoCloudPathSharingTest, AShareOnceTheServerIsGoneSaysThePictureCouldNotBeLoaded)
{
    // The day's reward collected: no calendar over the menu.
    ASSERT_TRUE(demosaves::WriteFirstTwoLevelsDone(Home(), true));
    const int stop = kShareTapFrame - 20, frames = kSendTapFrame + 100;
    std::vector<std::string> input = {"--tap", "72", "480", "384", "--tap", "102", "480", "320", "--tap", "132", "547", "160"};
    AddLevelRun(input, kLevelFrame);
    for (const auto& [frame, x, y] : std::vector<std::tuple<int, int, int>>{{kShareTapFrame, kShareX, 525}, {kNetworkTapFrame, kNetworkX, kNetworkY},
                                                                             {kSendTapFrame, kSendX, kSendY}})
        input.insert(input.end(), {"--tap", std::to_string(frame), std::to_string(x), std::to_string(y)});
    const std::vector<int> dialogs = demoframes::Window(kShareTapFrame, kNetworkTapFrame - 1, 1), banners = demoframes::Every(kSendTapFrame, frames, 2);
    ExpectQuiet(PlayStoppingTheServer(frames, input, demoframes::Together({{stop}, dialogs, banners}), stop, GetParam().locale));
    const auto outsideBoard = [](int x, int y) { return x < kBoardLeft || x >= kBoardRight || y < kBoardTop || y >= kBoardBottom; };
    EXPECT_GE(demoframes::FirstOnGolden(m_Folder, 0, dialogs, Golden("share-dialog-no-picture"), outsideBoard), 0)
        << "the dialog's preview says the picture could not be loaded";
    // The banner along the top of the window, over the results whose clouds drift.
    const auto outsideBanner = [](int, int y) { return y >= 30; };
    EXPECT_GE(demoframes::FirstOnGolden(m_Folder, 0, banners, Golden("share-banner-no-picture"), outsideBanner), 0)
        << "shared, and the picture could not be loaded";
}

INSTANTIATE_TEST_SUITE_P(Languages, DemoCloudPathSharingTest, ::testing::Values(Language{"C.UTF-8", ""}, Language{"de_DE.UTF-8", "-de"}),
                         [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.suffix[0] ? "German" : "English"); });

TEST_F(DemoCloudPathTest, TheCloudServerProgramEndsWithThePlayerItRuns)
{
    const ProgramRun run = RunProgram({CLOUD_SERVER_PROGRAM, "--seed", DEMO_CLOUD_SEED, "--", PLAYER_PROGRAM, "--headless", "--frames", "3",
                                       "--bundle", Bundle(), "-fixedDeltaTime", "0.02"},
                                      m_Folder.Path(), Environment());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("cloudserver: serving the cloud services at http://127.0.0.1:"), std::string::npos) << run.output;
}
}  // namespace democloudpathtests


namespace democloudpathtests
{
// Level 1 recorded (its record button tapped once building began) and played to its results, which
// offer both the recording (Video, above Share) and the video offer (Bonus, above the bar): each
// answers on its whole face, its left and its right end alike. Video's right end plays the
// recording, which the back key closes; Bonus's left end then opens its dialog.
TEST_F(DemoCloudPathTest, TheResultsVideoAndBonusButtonsEachAnswerOnTheirWholeFace)
{
    ASSERT_TRUE(demosaves::WriteFirstTwoLevelsDone(Home(), true));
    constexpr int kRecordTap = kLevelFrame - 1 + 200, kResultsFrame = kLevelFrame + kResultsDelay + 10;
    constexpr int kVideoEndTap = kResultsFrame + 5, kBackKey = kVideoEndTap + 20, kBonusEndTap = kBackKey + 10,
                  kFrames = kBonusEndTap + 30;
    std::vector<std::string> input = {"--tap", "72", "480", "384", "--tap", "102", "480", "320", "--tap", "132", "280", "160"};
    AddLevelRun(input, kLevelFrame);
    input.insert(input.end(), {"--tap", std::to_string(kRecordTap), "728", "32"});
    // Video (-4.5, 1.3) of the bar, Bonus (0.21 - 2.11, 1.2), the bar shifted 1.9 right for Bonus, 64
    // pixels a unit: each 2.2 wide, tapped 10 pixels inside its end that faces the other.
    constexpr int kVideoRightX = 313 + 70 - 10, kVideoY = 439, kBonusLeftX = 480 - 70 + 10, kBonusY = 445;
    input.insert(input.end(), {"--tap", std::to_string(kVideoEndTap), std::to_string(kVideoRightX), std::to_string(kVideoY), "--key",
                               std::to_string(kBackKey), "escape", "--tap", std::to_string(kBonusEndTap), std::to_string(kBonusLeftX),
                               std::to_string(kBonusY)});
    const ProgramRun played = Play(0, kFrames, input, {kResultsFrame, kVideoEndTap + 10, kBackKey + 5, kFrames});
    ExpectQuiet(played);
    const testsupport::DecodedPNG results = Image(0, kResultsFrame);
    EXPECT_EQ(At(results, kVideoRightX, kVideoY + 20), kBonusFace) << "Video's face at its right end";
    EXPECT_EQ(At(results, kBonusLeftX, kBonusY + 20), kBonusFace) << "Bonus's face at its left end";
    EXPECT_NE(At(results, (kVideoRightX + kBonusLeftX) / 2, kVideoY + 20), kBonusFace) << "a gap between them";
    const testsupport::DecodedPNG replay = Image(0, kVideoEndTap + 10);
    EXPECT_NE(At(replay, 100, 620), At(results, 100, 620)) << "Video's right end plays the recording: its line along the bottom";
    EXPECT_NE(At(replay, kWatchX, kWatchY), kWatchFace) << "not the offer's dialog";
    EXPECT_EQ(At(Image(0, kBackKey + 5), kBonusLeftX, kBonusY + 20), kBonusFace) << "the results again";
    EXPECT_EQ(At(Image(0, kFrames), kWatchX, kWatchY), kWatchFace) << "Bonus's left end opens its dialog";
}
}  // namespace democloudpathtests
