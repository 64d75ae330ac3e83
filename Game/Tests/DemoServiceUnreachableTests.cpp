// The demo's cloud screens when the cloud services cannot be reached, played by the player program
// headless in fixed steps on a save with the first two levels done (no calendar): against a port
// that refuses connections and against a server that takes connections and never answers. The
// channel board, the level's leaderboard board, the menu's Scores and Ads, the promotion button and
// the HUD's sign-in button each say so in the player's language (English and German): at once when
// refused, and each after its wait's time limit when silent (saying meanwhile that they wait); a
// board with no times says it has none; a server gone mid-session is told as one never reached, and
// times kept from before it went are marked as from earlier.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Game/Tests/DemoBundles.h"
#include "Game/Tests/DemoFrames.h"
#include "Game/Tests/DemoSaves.h"
#include "TestSupport/CloudFake/FakeConfigurationService.h"
#include "TestSupport/LoopbackServer/ClosedPort.h"
#include "TestSupport/LoopbackServer/LoopbackListener.h"
#include "TestSupport/PlayerArguments.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"
#include "TestSupport/WaitFor.h"
#include "tools/CloudServer/CloudServer.h"

namespace demoserviceunreachabletests
{

bool In(int x, int y, int x0, int y0, int x1, int y1) { return x >= x0 && x < x1 && y >= y0 && y < y1; }
std::vector<std::string> Tap(int frame, int x, int y) { return {"--tap", std::to_string(frame), std::to_string(x), std::to_string(y)}; }
std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const std::vector<std::string>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Each wait gives up after 10 s: 500 fixed steps of 0.02 s; a few frames more for the words to show.
constexpr int kWaitFrames = 500 + 10;
// What a refused or gone service is told comes over the loopback in real time, so on a loaded
// machine some frames later than on an idle one: it is looked for over the frames of a second after
// the tap ("at once", where a silent service is told only after its wait's limit).
constexpr int kAtOnce = 50;
// The menu's channel button, the channel board's Back button and the promotion button.
constexpr int kChannelX = 480, kButtonsY = 496, kBackX = 480, kBackY = 403, kPromoX = 627;
// Scores at the menu's lower right; its boards' rows of levels 2 and 3 and its cross; the menu's Ads.
constexpr int kScoresX = 681, kScoresY = 587, kRowX = 480, kLevelTwoY = 298, kLevelThreeY = 346, kBoardsCloseX = 714, kBoardsCloseY = 150;
constexpr int kAdsX = 554, kTopRowY = 54;
// The menu's top row and the line under it.
bool OutsideTopRow(int x, int y) { return !In(x, y, 0, 0, 960, 120); }
// The channel board, and the line under the cloud buttons that tells of the promotions.
bool OutsideChannelBoard(int x, int y) { return !In(x, y, 250, 190, 712, 452); }
bool OutsidePromoNote(int x, int y) { return !In(x, y, 100, 525, 860, 570); }
// Level 1 from the menu (the level's first frame), past its intro; the HUD's leaderboard and sign-in
// buttons, the board's close button.
constexpr int kLevel = 136, kIntroTap = kLevel + 109;
constexpr int kBoardsX = 838, kSignInX = 902, kHudY = 32, kCloseX = 707, kCloseY = 154;
// Above the build the clouds drift, and right of the board the level's discs turn.
bool Moving(int x, int y) { return y < 140 || (x >= 735 && y < 420); }
bool OutsideBoard(int x, int y) { return !In(x, y, 240, 140, 735, 490); }

std::vector<std::string> ToLevelOne()
{
    return Joined({Tap(72, 480, 384), Tap(102, 480, 320), Tap(132, 280, 160), Tap(kIntroTap, 480, 100)});
}

class DemoServiceUnreachableTest : public ::testing::Test
{
protected:
    // The build's compiled demo in a bundle of the suite's own, as run.sh lays it out.
    static void SetUpTestSuite()
    {
        s_Bundle = std::make_unique<testsupport::TempDirectory>();
        demobundles::LayOutGameBundle(s_Bundle->File("Game"));
    }
    static void TearDownTestSuite() { s_Bundle.reset(); }

    void SetUp() override
    {
        const testsupport::ProgramRun compiled = demobundles::Compiled("game");
        ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
        ASSERT_TRUE(demosaves::WriteFirstTwoLevelsDone(m_Folder.File("home"), true));
    }

    // A run against the server at `url` in the language of `locale` that writes only the frames `read`.
    void Play(const std::string& url, const std::string& locale, int frames, const std::vector<std::string>& input,
              const std::vector<int>& read)
    {
        std::vector<std::string> arguments = demoframes::HeadlessRun(PLAYER_PROGRAM, m_Folder, s_Bundle->File("Game"), 0, frames);
        const std::vector<std::string> written = demoframes::OnlyFrames(read);
        arguments.insert(arguments.end(), written.begin(), written.end());
        arguments.insert(arguments.end(), {"--cloud-server", url});
        arguments.insert(arguments.end(), input.begin(), input.end());
        const std::string home = m_Folder.File("home");
        const testsupport::ProgramRun run =
            testsupport::RunProgram(arguments, m_Folder.Path(), {"XDG_DATA_HOME=" + home, "HOME=" + home, "LC_ALL=" + locale});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        for (const std::string& line : testsupport::TroubleLines(run.output))
            EXPECT_EQ(line.find("exception"), std::string::npos) << line;
    }
    // A run as Play's, against the server, that stops it once the player's services have started
    // (signed in, the channel's configuration come) and, given a frame to stop after, once that
    // frame is written: the run goes on with the service gone.
    void PlayStoppingTheServer(cloudserver::CloudServer& server, int frames, const std::vector<std::string>& input,
                               const std::vector<int>& read, int stopAfter = 0, const std::string& locale = "C.UTF-8")
    {
        std::vector<std::string> arguments = demoframes::HeadlessRun(PLAYER_PROGRAM, m_Folder, s_Bundle->File("Game"), 0, frames);
        const std::vector<std::string> written = demoframes::OnlyFrames(read);
        arguments.insert(arguments.end(), written.begin(), written.end());
        arguments.insert(arguments.end(), {"--cloud-server", server.Url()});
        arguments.insert(arguments.end(), input.begin(), input.end());
        const std::string home = m_Folder.File("home");
        testsupport::StartedProgram player(arguments, m_Folder.Path(), {"XDG_DATA_HOME=" + home, "HOME=" + home, "LC_ALL=" + locale});
        ASSERT_TRUE(player.Started());
        ASSERT_TRUE(server.Fake().waitForRequests(testsupport::FakeConfigurationService::SessionsPath, 1, 60000)) << player.Output();
        if (stopAfter > 0)
        {
            ASSERT_TRUE(testsupport::WaitFor([&]() { return std::filesystem::exists(demoframes::FrameFile(m_Folder, 0, stopAfter)); }, 120.0))
                << player.Output();
        }
        server.Fake().stop();
        const testsupport::ProgramRun run = player.Wait();
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }
    int OffGolden(int frame, const std::string& golden, const std::function<bool(int, int)>& leftOut = nullptr)
    {
        return demoframes::FileOffGolden(demoframes::FrameFile(m_Folder, 0, frame), demoframes::GoldenFrame(START_SCREEN_DESCRIPTION, golden), 2,
                                         leftOut);
    }
    // The first of the frames, all written, that shows the golden; -1 when none does.
    int FirstOnGolden(const std::vector<int>& frames, const std::string& golden, const std::function<bool(int, int)>& leftOut = nullptr)
    {
        return demoframes::FirstOnGolden(m_Folder, 0, frames, demoframes::GoldenFrame(START_SCREEN_DESCRIPTION, golden), leftOut);
    }
    int Differing(int frame, int other, const std::function<bool(int, int)>& leftOut)
    {
        testsupport::DecodedPNG a, b;
        std::string error;
        EXPECT_TRUE(testsupport::DecodePNGFile(demoframes::FrameFile(m_Folder, 0, frame), a, &error)) << error;
        EXPECT_TRUE(testsupport::DecodePNGFile(demoframes::FrameFile(m_Folder, 0, other), b, &error)) << error;
        return demoframes::PixelsOffGolden(a, b, 2, leftOut);
    }
    static std::string RefusedUrl(const testsupport::ClosedLoopbackPort& port) { return "http://127.0.0.1:" + std::to_string(port.port()); }

    static std::unique_ptr<testsupport::TempDirectory> s_Bundle;
    testsupport::TempDirectory m_Folder;
};

std::unique_ptr<testsupport::TempDirectory> DemoServiceUnreachableTest::s_Bundle;

struct Language
{
    const char* locale;
    const char* suffix;
};

class DemoServiceRefusedTest : public DemoServiceUnreachableTest, public ::testing::WithParamInterface<Language>
{
protected:
    std::string Golden(const char* name) const { return std::string(name) + GetParam().suffix + ".png"; }
    // A tap at (x, y) after frame `at` against a refused port, in the player's language; the frames of
    // the second after it are written (the frame before it too), and returned.
    std::vector<int> PlayRefusedTap(int at, int x, int y)
    {
        const testsupport::ClosedLoopbackPort refused;
        EXPECT_TRUE(refused.held());
        const std::vector<int> window = demoframes::Every(at + 1, at + kAtOnce + 1, 1);
        Play(RefusedUrl(refused), GetParam().locale, at + kAtOnce + 1, Tap(at, x, y), demoframes::Together({{at - 1}, window}));
        return window;
    }
};

// Refused, the channel board says at once that the channel cannot be reached (not that its pages
// cannot be shown); closed, the promotion button's content does not come, and at once a line under
// the buttons says so, which goes again after a few seconds.
TEST_P(DemoServiceRefusedTest, TheMenuSaysThatTheChannelAndThePromotionsCannotBeReached)
{
    const testsupport::ClosedLoopbackPort refused;
    ASSERT_TRUE(refused.held());
    // The note lasts 4 s from when it shows: gone 10 frames past that after the latest it may show.
    constexpr int kChannel = 80, kBack = kChannel + kAtOnce + 10, kPromo = kBack + 40, kNoteGone = kPromo + kAtOnce + 4 * 50 + 10;
    const std::vector<int> channelWindow = demoframes::Every(kChannel + 1, kChannel + kAtOnce + 1, 1),
                           promoWindow = demoframes::Every(kPromo + 1, kPromo + kAtOnce + 1, 1);
    std::vector<int> read = {kPromo - 1, kNoteGone};
    for (const std::vector<int>& window : {channelWindow, promoWindow})
        read.insert(read.end(), window.begin(), window.end());
    ASSERT_NO_FATAL_FAILURE(Play(RefusedUrl(refused), GetParam().locale, kNoteGone,
                                 Joined({Tap(kChannel, kChannelX, kButtonsY), Tap(kBack, kBackX, kBackY), Tap(kPromo, kPromoX, kButtonsY)}), read));
    const int channelTold = FirstOnGolden(channelWindow, Golden("channel-unreachable"));
    ASSERT_GE(channelTold, 0) << "the channel board's words, at once";
    EXPECT_GT(OffGolden(channelTold, "channel-unavailable.png", OutsideChannelBoard), 200) << "not the words of a page that cannot be shown";
    // The live service's row is drawn in English.
    const auto cloudButtons = [](int x, int y) { return !In(x, y, 250, 460, 710, 530); };
    if (GetParam().suffix[0] == '\0')
    {
        EXPECT_EQ(OffGolden(kPromo - 1, "menu-cloud-buttons.png", cloudButtons), 0)
            << "the three buttons as with the service there: Services stays, its achievements are local";
    }
    const int promoTold = FirstOnGolden(promoWindow, Golden("promo-unreachable"));
    ASSERT_GE(promoTold, 0) << "the promotions' line under the buttons, at once";
    EXPECT_GT(Differing(promoTold, kPromo - 1, OutsidePromoNote), 200) << "which was not there before";
    EXPECT_EQ(Differing(promoTold, kPromo - 1, [](int x, int y) { return !OutsidePromoNote(x, y); }), 0) << "and nothing else changed";
    EXPECT_EQ(Differing(kNoteGone, kPromo - 1, nullptr), 0) << "the line goes after a few seconds";
}

// Refused, the top row's Ads has no ad to show: its note says at once that none came for want of a
// connection (not after the wait for an ad).
TEST_P(DemoServiceRefusedTest, TheMenusAdsSayAtOnceThatNoAdCame)
{
    constexpr int kAds = 80;
    std::vector<int> window;
    ASSERT_NO_FATAL_FAILURE(window = PlayRefusedTap(kAds, kAdsX, kTopRowY));
    const int told = FirstOnGolden(window, Golden("ads-none"), OutsideTopRow);
    ASSERT_GE(told, 0) << "the note under the top row, at once";
    EXPECT_GT(Differing(told, kAds - 1, OutsideTopRow), 100) << "which was not there before";
}

// Refused, Scores opens all the same: its board says at once that there is no connection.
TEST_P(DemoServiceRefusedTest, ScoresSaysAtOnceThatTheBoardsCannotCome)
{
    std::vector<int> window;
    ASSERT_NO_FATAL_FAILURE(window = PlayRefusedTap(80, kScoresX, kScoresY));
    EXPECT_GE(FirstOnGolden(window, Golden("scores-unreachable")), 0) << "the board and its words, at once";
}

// Refused, the level's leaderboard board opens and says at once that the times cannot be loaded;
// closed, the sign-in button's tap says under it that sign-in failed.
TEST_P(DemoServiceRefusedTest, TheLevelSaysAtOnceThatTheBoardAndTheSignInCannotBeReached)
{
    const testsupport::ClosedLoopbackPort refused;
    ASSERT_TRUE(refused.held());
    constexpr int kBoards = kLevel + 260, kClose = kBoards + kAtOnce + 5, kSignIn = kClose + 30;
    const std::vector<int> boardWindow = demoframes::Every(kBoards + 1, kBoards + kAtOnce + 1, 1),
                           signInWindow = demoframes::Every(kSignIn + 1, kSignIn + kAtOnce + 1, 1);
    std::vector<int> read = {kSignIn - 1};
    for (const std::vector<int>& window : {boardWindow, signInWindow})
        read.insert(read.end(), window.begin(), window.end());
    ASSERT_NO_FATAL_FAILURE(Play(RefusedUrl(refused), GetParam().locale, kSignIn + kAtOnce,
                                 Joined({ToLevelOne(), Tap(kBoards, kBoardsX, kHudY), Tap(kClose, kCloseX, kCloseY), Tap(kSignIn, kSignInX, kHudY)}),
                                 read));
    // The level's clouds and discs move on: the board and the line are compared where they stand.
    EXPECT_GE(FirstOnGolden(boardWindow, Golden("board-unreachable"), Moving), 0) << "the board and its words, at once";
    // The line's words from x = 566 on: left of that the level's flyer crosses the golden's lowest rows.
    const auto outsideTheLine = [](int x, int y) { return !In(x, y, 566, 58, 940, 92); };
    const int told = FirstOnGolden(signInWindow, Golden("signin-unreachable"), outsideTheLine);
    ASSERT_GE(told, 0) << "the line under the sign-in button, at once";
    EXPECT_GT(Differing(told, kSignIn - 1, outsideTheLine), 100) << "not there before";
}

INSTANTIATE_TEST_SUITE_P(Languages, DemoServiceRefusedTest, ::testing::Values(Language{"C.UTF-8", ""}, Language{"de_DE.UTF-8", "-de"}),
                         [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.suffix[0] ? "German" : "English"); });

class DemoServiceFaultsTest : public DemoServiceRefusedTest
{
};

// Silent, the menu's Ads says at once that an ad is asked for, and goes on saying so.
TEST_P(DemoServiceFaultsTest, TheMenusAdsSayWhileTheAdIsAskedFor)
{
    const testsupport::LoopbackListener silent;
    constexpr int kAds = 80, kAsking = kAds + 10, kStill = kAds + 200;
    ASSERT_NO_FATAL_FAILURE(Play("http://127.0.0.1:" + std::to_string(silent.port()), GetParam().locale, kStill, Tap(kAds, kAdsX, kTopRowY),
                                 {kAds - 1, kAsking, kStill}));
    EXPECT_EQ(OffGolden(kAsking, Golden("ads-waiting"), OutsideTopRow), 0) << "the line under the top row says an ad is asked for";
    EXPECT_GT(Differing(kAsking, kAds - 1, OutsideTopRow), 100) << "which was not there before";
    EXPECT_EQ(Differing(kStill, kAsking, nullptr), 0) << "and stays while the ad is waited for";
}

// The server stops while Scores is up: a tap on a board whose times were never fetched finds it
// gone, and the board, still up, says there is no connection.
TEST_P(DemoServiceFaultsTest, ABoardTappedOnceTheServerIsGoneSaysSoAndStaysUp)
{
    constexpr int kScores = 200, kStop = 230, kBoard = 250;
    const std::vector<int> window = demoframes::Every(kBoard + 1, kBoard + kAtOnce + 1, 1);
    std::vector<int> read = window;
    read.insert(read.end(), {kScores + 20, kStop});
    cloudserver::CloudServer server(0);
    std::string error;
    ASSERT_TRUE(server.SeedFromFile(DEMO_CLOUD_SEED, error)) << error;
    ASSERT_NO_FATAL_FAILURE(PlayStoppingTheServer(server, kBoard + kAtOnce + 1, Joined({Tap(kScores, kScoresX, kScoresY), Tap(kBoard, kRowX, kLevelTwoY)}),
                                                  read, kStop, GetParam().locale));
    EXPECT_GE(FirstOnGolden(window, Golden("scores-unreachable")), 0) << "the board's words, at once";
}

// A board's times fetched, Scores closed; the server stops. Scores again lists the boards, and that
// board shows the times kept from before with words that say they are from earlier, as the service
// does not answer now.
TEST_P(DemoServiceFaultsTest, KeptTimesShownOnceTheServerIsGoneAreMarkedAsFromEarlier)
{
    constexpr int kScores = 200, kBoard = 230, kClose = 280, kStop = 300, kAgain = 320, kBoardAgain = 350;
    const std::vector<int> window = demoframes::Every(kBoardAgain + 1, kBoardAgain + kAtOnce + 1, 1);
    std::vector<int> read = window;
    read.insert(read.end(), {kClose - 1, kStop});
    cloudserver::CloudServer server(0);
    std::string error;
    ASSERT_TRUE(server.SeedFromFile(DEMO_CLOUD_SEED, error)) << error;
    ASSERT_NO_FATAL_FAILURE(PlayStoppingTheServer(server, kBoardAgain + kAtOnce + 1,
                                                  Joined({Tap(kScores, kScoresX, kScoresY), Tap(kBoard, kRowX, kLevelThreeY),
                                                          Tap(kClose, kBoardsCloseX, kBoardsCloseY), Tap(kAgain, kScoresX, kScoresY),
                                                          Tap(kBoardAgain, kRowX, kLevelThreeY)}),
                                                  read, kStop, GetParam().locale));
    if (GetParam().suffix[0] == '\0')
    {
        EXPECT_EQ(OffGolden(kClose - 1, "scores-level-three.png"), 0) << "level 3's times from the server";
    }
    EXPECT_GE(FirstOnGolden(window, Golden("scores-stale")), 0) << "the kept times, marked as from earlier";
}

INSTANTIATE_TEST_SUITE_P(Languages, DemoServiceFaultsTest, ::testing::Values(Language{"C.UTF-8", ""}, Language{"de_DE.UTF-8", "-de"}),
                         [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.suffix[0] ? "German" : "English"); });

// Silent, Scores says its boards load until its wait's limit, then that there is no connection; the
// menu's Ads then says an ad is asked for until its own limit, then that no ad came.
TEST_F(DemoServiceUnreachableTest, ASilentServerLeavesScoresAndTheAdsWaitingNoLongerThanTheLimit)
{
    const testsupport::LoopbackListener silent;
    constexpr int kScores = 80, kScoresGivenUp = kScores + kWaitFrames, kClose = kScoresGivenUp + 10, kAds = kClose + 20,
                  kAdsGivenUp = kAds + kWaitFrames;
    ASSERT_NO_FATAL_FAILURE(Play("http://127.0.0.1:" + std::to_string(silent.port()), "C.UTF-8", kAdsGivenUp,
                                 Joined({Tap(kScores, kScoresX, kScoresY), Tap(kClose, kBoardsCloseX, kBoardsCloseY), Tap(kAds, kAdsX, kTopRowY)}),
                                 {kScores + 20, kScoresGivenUp - 20, kScoresGivenUp, kAds + 20, kAdsGivenUp - 20, kAdsGivenUp}));
    EXPECT_EQ(OffGolden(kScores + 20, "scores-loading.png"), 0) << "the boards load";
    EXPECT_EQ(OffGolden(kScoresGivenUp - 20, "scores-loading.png"), 0) << "still within the limit";
    EXPECT_EQ(OffGolden(kScoresGivenUp, "scores-unreachable.png"), 0) << "given up past it";
    EXPECT_EQ(OffGolden(kAds + 20, "ads-waiting.png", OutsideTopRow), 0) << "an ad is asked for";
    EXPECT_EQ(OffGolden(kAdsGivenUp - 20, "ads-waiting.png", OutsideTopRow), 0) << "still within the limit";
    EXPECT_EQ(OffGolden(kAdsGivenUp, "ads-none.png", OutsideTopRow), 0) << "no ad came, past it";
}

// Silent, the channel board says it loads until its wait's limit, then that the channel cannot be
// reached; the promotion button's line says the same as when refused once its wait is over.
TEST_F(DemoServiceUnreachableTest, ASilentServerLeavesTheChannelAndThePromotionsWaitingNoLongerThanTheLimit)
{
    const testsupport::LoopbackListener silent;
    constexpr int kChannel = 80, kGivenUp = kChannel + kWaitFrames, kBack = kGivenUp + 20, kPromo = kBack + 40, kPromoGivenUp = kPromo + kWaitFrames;
    ASSERT_NO_FATAL_FAILURE(Play("http://127.0.0.1:" + std::to_string(silent.port()), "C.UTF-8", kPromoGivenUp,
                                 Joined({Tap(kChannel, kChannelX, kButtonsY), Tap(kBack, kBackX, kBackY), Tap(kPromo, kPromoX, kButtonsY)}),
                                 {kChannel + 30, kGivenUp - 20, kGivenUp, kPromoGivenUp - 20, kPromo - 1, kPromoGivenUp}));
    EXPECT_EQ(OffGolden(kChannel + 30, "channel-waiting.png"), 0) << "the channel loads";
    EXPECT_EQ(OffGolden(kGivenUp - 20, "channel-waiting.png", OutsideChannelBoard), 0) << "still within the limit";
    EXPECT_EQ(OffGolden(kGivenUp, "channel-unreachable.png", OutsideChannelBoard), 0) << "given up past it";
    EXPECT_EQ(Differing(kPromoGivenUp - 20, kPromo - 1, nullptr), 0) << "no word of the promotions within the limit";
    EXPECT_EQ(OffGolden(kPromoGivenUp, "promo-unreachable.png"), 0) << "and the promotions' line past it";
}

// Silent, the board says its times load until its wait's limit, then that they cannot be loaded; the
// sign-in button's tap is told of as failed once its own wait is over.
TEST_F(DemoServiceUnreachableTest, ASilentServerLeavesTheBoardAndTheSignInWaitingNoLongerThanTheLimit)
{
    const testsupport::LoopbackListener silent;
    constexpr int kBoards = kLevel + 260, kGivenUp = kBoards + kWaitFrames, kClose = kGivenUp + 20, kSignIn = kClose + 30,
                  kSignInGivenUp = kSignIn + kWaitFrames;
    ASSERT_NO_FATAL_FAILURE(Play("http://127.0.0.1:" + std::to_string(silent.port()), "C.UTF-8", kSignInGivenUp,
                                 Joined({ToLevelOne(), Tap(kBoards, kBoardsX, kHudY), Tap(kClose, kCloseX, kCloseY), Tap(kSignIn, kSignInX, kHudY)}),
                                 {kBoards + 20, kGivenUp - 20, kGivenUp, kSignInGivenUp - 20, kSignInGivenUp}));
    EXPECT_EQ(OffGolden(kBoards + 20, "board-loading.png"), 0) << "the times load";
    EXPECT_EQ(OffGolden(kGivenUp - 20, "board-loading.png", Moving), 0) << "still within the limit";
    EXPECT_EQ(OffGolden(kGivenUp, "board-unreachable.png", Moving), 0) << "given up past it";
    EXPECT_EQ(OffGolden(kSignInGivenUp - 20, "signin-waiting-silent.png"), 0) << "no word of the sign-in within the limit";
    EXPECT_EQ(OffGolden(kSignInGivenUp, "signin-unreachable-silent.png"), 0) << "the sign-in's line past it";
    EXPECT_GT(OffGolden(kSignInGivenUp, "signin-waiting-silent.png"), 100);
}

// A server that stops once the player's services have started: the channel then says the service
// cannot be reached (not that its pages cannot be shown), and a tap on the sign-in button, green
// till then, finds it gone: the button greys and its line says so, as when it was never reached.
TEST_F(DemoServiceUnreachableTest, AServerGoneMidSessionIsToldOnTheChannelAndTheSignInAsAtStart)
{
    // The level's button is green past its intro; the server stops then, the tap comes later.
    constexpr int kChannel = 80, kSignedIn = kLevel + 150, kSignIn = kLevel + 290;
    const std::vector<int> channelWindow = demoframes::Every(kChannel + 1, kChannel + kAtOnce + 1, 1),
                           signInWindow = demoframes::Every(kSignIn + 1, kSignIn + kAtOnce + 1, 1);
    {
        cloudserver::CloudServer server(0);
        std::string error;
        ASSERT_TRUE(server.SeedFromFile(DEMO_CLOUD_SEED, error)) << error;
        ASSERT_NO_FATAL_FAILURE(PlayStoppingTheServer(server, kChannel + kAtOnce, Tap(kChannel, kChannelX, kButtonsY), channelWindow));
    }
    EXPECT_GE(FirstOnGolden(channelWindow, "channel-unreachable.png"), 0) << "the channel board's words, at once as when refused at start";
    {
        cloudserver::CloudServer server(0);
        std::string error;
        ASSERT_TRUE(server.SeedFromFile(DEMO_CLOUD_SEED, error)) << error;
        std::vector<int> read = signInWindow;
        read.insert(read.end(), {kSignedIn, kSignIn - 1});
        ASSERT_NO_FATAL_FAILURE(
            PlayStoppingTheServer(server, kSignIn + kAtOnce, Joined({ToLevelOne(), Tap(kSignIn, kSignInX, kHudY)}), read, kSignedIn));
    }
    EXPECT_GT(OffGolden(kSignIn - 1, "signin-unreachable.png"), 100) << "signed in till the tap";
    EXPECT_GE(FirstOnGolden(signInWindow, "signin-unreachable.png", Moving), 0) << "the grey button and its line, at once as when refused at start";
}

// The channel's page is up when the server stops: a tap on a title finds its video gone, and the
// page says at once that it cannot play for want of a connection.
TEST_F(DemoServiceUnreachableTest, AChannelTitleWhoseVideoCannotBeReachedSaysSoAtOnce)
{
    constexpr int kChannel = 80, kStop = 330, kTitle = 340, kTitleX = 650, kTitleY = 189;
    const std::vector<int> window = demoframes::Every(kTitle + 1, kTitle + kAtOnce + 1, 1);
    std::vector<int> read = window;
    read.push_back(kStop);
    cloudserver::CloudServer server(0);
    std::string error;
    ASSERT_TRUE(server.SeedFromFile(DEMO_CLOUD_SEED, error)) << error;
    ASSERT_NO_FATAL_FAILURE(PlayStoppingTheServer(server, kTitle + kAtOnce + 1, Joined({Tap(kChannel, kChannelX, kButtonsY), Tap(kTitle, kTitleX, kTitleY)}),
                                                  read, kStop));
    EXPECT_GT(OffGolden(kStop, "channel-title-unplayable.png"), 100) << "the page listed its videos before";
    EXPECT_GE(FirstOnGolden(window, "channel-title-unplayable.png"), 0) << "the page's line says the video cannot play: no connection";
}

// A board the service has but that holds no times says so, unlike one that failed to load.
TEST_F(DemoServiceUnreachableTest, ABoardWithoutTimesSaysItHasNone)
{
    std::ifstream seedFile(DEMO_CLOUD_SEED);
    nlohmann::json seed = nlohmann::json::parse(seedFile, nullptr, false);
    ASSERT_FALSE(seed.is_discarded());
    seed["leaderboards"]["level_time_Demo1"] = nlohmann::json::array();
    cloudserver::CloudServer server(0);
    std::string error;
    ASSERT_TRUE(server.Seed(seed.dump(), error, std::filesystem::path(DEMO_CLOUD_SEED).parent_path().string())) << error;
    // The board's answer comes over the loopback: looked for over the frames of two seconds.
    constexpr int kBoards = kLevel + 260, kAnswered = kBoards + 100;
    const std::vector<int> window = demoframes::Every(kBoards + 2, kAnswered + 1, 2);
    ASSERT_NO_FATAL_FAILURE(Play(server.Url(), "C.UTF-8", kAnswered, Joined({ToLevelOne(), Tap(kBoards, kBoardsX, kHudY)}), window));
    const int shown = FirstOnGolden(window, "board-empty.png", Moving);
    ASSERT_GE(shown, 0) << "the header and its words";
    EXPECT_GT(OffGolden(shown, "board-unreachable.png", OutsideBoard), 200) << "not the words of a failed board";
}
}  // namespace demoserviceunreachabletests
