// The cloud client's screens over the game keep the game from every tap and key while they are up
// (scripts/run.sh --cloud, played by the player program headless in fixed-delta mode): with each
// modal screen up, taps on the main menu's Awards and on its drawer's button, outside the screen's
// panel, open nothing under it, and the back key closes that screen alone; the menu answers
// afterwards. The ad banner, which is not modal, leaves a tap beside it to the game. And what moves
// of the screens keeps the frames' time: a field's caret and the channel's video.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Game/Tests/DemoBundles.h"
#include "Game/Tests/DemoFrames.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"
#include "tools/CloudServer/CloudServer.h"
#include "tools/Writers/Video/FrameBarCode.h"

namespace demoscreensoverthegametests
{
using demoframes::At;
using demoframes::Pixel;
using testsupport::ProgramRun;

// 2025-12-31 22:30:00 UTC: the calendar opens at once on a first start; Collect, then its close
// button, leave the menu by frame kMenu.
constexpr int64_t kServerTime = 1767220200;
constexpr int kMenu = 344;
// The menu's top row; Awards in its lower right row and the drawer's button at its top right, both
// outside every screen's panel; Play.
constexpr int kTopRowY = 54, kAccountX = 260, kStoreX = 407, kAdsX = 554, kAgeX = 701;
constexpr int kAwardsX = 784, kAwardsY = 588, kDrawerX = 896, kDrawerY = 48, kMoreX = 96, kMoreY = 54, kPlayX = 480, kPlayY = 384;
// The note under the top row, which tells how a screen ended for a few seconds.
constexpr int kNoteTop = 86, kNoteBottom = 112;
constexpr Pixel kCarousel{102, 51, 102};

using Input = std::vector<std::string>;
Input Tap(int frame, int x, int y) { return {"--tap", std::to_string(frame), std::to_string(x), std::to_string(y)}; }
Input Key(int frame) { return {"--key", std::to_string(frame), "escape"}; }
// Taps on Awards and on the drawer's button (or More, where the screen has a control over the
// drawer's button) from `frame` on: with a modal screen up, neither reaches the menu.
Input TapsOnTheMenu(int frame, bool more = false)
{
    Input taps = Tap(frame, kAwardsX, kAwardsY);
    const Input second = more ? Tap(frame + 7, kMoreX, kMoreY) : Tap(frame + 7, kDrawerX, kDrawerY);
    taps.insert(taps.end(), second.begin(), second.end());
    return taps;
}
// The calendar collected and closed, then the parts in order.
Input AfterTheCalendar(std::initializer_list<Input> parts)
{
    Input all;
    for (const Input& part : {Tap(150, 480, 544), Tap(330, 896, 544)})
        all.insert(all.end(), part.begin(), part.end());
    for (const Input& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

bool InTheNote(int, int y) { return y >= kNoteTop && y < kNoteBottom; }

class DemoScreensOverTheGameTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Bundle = std::make_unique<testsupport::TempDirectory>();
        demobundles::LayOutGameBundle(s_Bundle->File("Game"));
    }
    static void TearDownTestSuite() { s_Bundle.reset(); }

    void SetUp() override
    {
        const ProgramRun compiled = demobundles::Compiled("game");
        ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
        std::string error;
        ASSERT_TRUE(m_Server.SeedFromFile(DEMO_CLOUD_SEED, error)) << error;
        ASSERT_TRUE(m_Server.Seed("{\"time\": " + std::to_string(kServerTime) + "}", error)) << error;
    }

    // Plays the input for `frames` frames on a save of its own, writing the frames `read`.
    void Play(int frames, const Input& input, const std::vector<int>& read)
    {
        Input arguments = demoframes::HeadlessRun(PLAYER_PROGRAM, m_Folder, s_Bundle->File("Game"), 0, frames);
        for (const Input& part : {demoframes::OnlyFrames(read), Input{"--cloud-server", m_Server.Url()}, input})
            arguments.insert(arguments.end(), part.begin(), part.end());
        const std::string home = m_Folder.File("home");
        const ProgramRun played = testsupport::RunProgram(arguments, m_Folder.Path(), {"XDG_DATA_HOME=" + home, "HOME=" + home, "LC_ALL=C.UTF-8"});
        ASSERT_EQ(played.exitCode, 0) << played.output;
        demoframes::ExpectCleanOutput(played.output, {demoframes::kConvertedImageNotice});
    }
    testsupport::DecodedPNG Image(int frame) { return demoframes::DecodedFrame(m_Folder, 0, frame); }
    // Pixels of the frame unlike those of another frame, the note's row left out.
    int Unlike(int frame, int as) { return demoframes::PixelsOffGolden(Image(frame), Image(as), 2, &InTheNote); }
    int OffGolden(int frame, const std::string& golden, const std::function<bool(int, int)>& leftOut = &InTheNote)
    {
        return demoframes::FileOffGolden(demoframes::FrameFile(m_Folder, 0, frame), demoframes::GoldenFrame(START_SCREEN_DESCRIPTION, golden),
                                         2, leftOut);
    }

    static std::unique_ptr<testsupport::TempDirectory> s_Bundle;
    testsupport::TempDirectory m_Folder;
    cloudserver::CloudServer m_Server{0};
};

std::unique_ptr<testsupport::TempDirectory> DemoScreensOverTheGameTest::s_Bundle;

// The login views' sign-in page and first registration page, the store's page, the age query, the
// ad's interstitial, the in-app browser and its share sheet over it: under each, the taps on the
// menu open nothing, and the back key closes the screen alone (the sheet, then the browser under
// it); the banner, after the interstitial, lets a tap beside it open the drawer. Play then answers.
TEST_F(DemoScreensOverTheGameTest, NoTapOrKeyReachesTheMenuUnderAModalScreenAndTheBackKeyClosesThatScreenAlone)
{
    constexpr int kSignIn = 345, kSignInKey = 370, kSignInClosed = 390;
    constexpr int kRegister = 400, kRegisterNow = 410, kRegisterKey = 435, kRegisterClosed = 455;
    constexpr int kStore = 465, kStoreKey = 495, kStoreClosed = 510;
    constexpr int kAge = 520, kAgeKey = 550, kAgeClosed = 570;
    constexpr int kAds = 580, kInterstitialKey = 655, kBannerUp = 690, kBesideBanner = 700, kDrawerOpen = 725, kDrawerKey = 730,
                  kDrawerClosed = 750;
    constexpr int kBanner = 760, kBrowserKey = 820, kBrowserClosed = 840;
    constexpr int kBannerAgain = 850, kShare = 900, kOnBrowserClose = 925, kSheetUp = 945, kSheetKey = 950, kSheetClosed = 965,
                  kLastKey = 970, kLastClosed = 985, kPlay = 990, kFrames = 1020;
    constexpr int kBannerX = 160, kBannerY = 615, kToolbarY = 22, kShareX = 930, kBrowserCloseX = 30;
    const Input input = AfterTheCalendar({Tap(kSignIn, kAccountX, kTopRowY), TapsOnTheMenu(kSignIn + 10), Key(kSignInKey),
                                Tap(kRegister, kAccountX, kTopRowY), Tap(kRegisterNow, 556, 420), TapsOnTheMenu(kRegisterNow + 10),
                                Key(kRegisterKey), Tap(kStore, kStoreX, kTopRowY), TapsOnTheMenu(kStore + 15), Key(kStoreKey),
                                Tap(kAge, kAgeX, kTopRowY), TapsOnTheMenu(kAge + 15), Key(kAgeKey), Tap(kAds, kAdsX, kTopRowY),
                                TapsOnTheMenu(kInterstitialKey - 15), Key(kInterstitialKey), Tap(kBesideBanner, kDrawerX, kDrawerY),
                                Key(kDrawerKey), Tap(kBanner, kBannerX, kBannerY), TapsOnTheMenu(kBrowserKey - 15), Key(kBrowserKey),
                                Tap(kBannerAgain, kBannerX, kBannerY), Tap(kShare, kShareX, kToolbarY),
                                Tap(kOnBrowserClose, kBrowserCloseX, kToolbarY), TapsOnTheMenu(kOnBrowserClose + 5), Key(kSheetKey),
                                Key(kLastKey), Tap(kPlay, kPlayX, kPlayY)});
    ASSERT_NO_FATAL_FAILURE(Play(kFrames, input,
                                 {kMenu, kSignInClosed, kRegisterClosed, kStoreClosed, kAgeClosed, kBannerUp, kDrawerOpen, kDrawerClosed,
                                  kBrowserClosed, kSheetUp, kSheetClosed, kLastClosed, kFrames}));
    // Closed by the key, each screen leaves the menu as it was: no drawer, no achievements, no quit question.
    for (const int closed : {kSignInClosed, kRegisterClosed, kStoreClosed, kAgeClosed})
        EXPECT_EQ(Unlike(closed, kMenu), 0) << "the menu as it was, frame " << closed;
    EXPECT_EQ(OffGolden(kBannerUp, "ad-banner.png"), 0) << "the interstitial closed alone: the banner at the menu's foot";
    EXPECT_GT(Unlike(kDrawerOpen, kBannerUp), 1000) << "beside the banner a tap reached the menu: its drawer opened";
    EXPECT_EQ(Unlike(kDrawerClosed, kBannerUp), 0) << "the key closed the drawer";
    EXPECT_EQ(Unlike(kBrowserClosed, kBannerUp), 0) << "the browser closed alone";
    EXPECT_EQ(OffGolden(kSheetUp, "ad-browser-sheet.png"), 0) << "beside the sheet, the browser's close button took nothing";
    EXPECT_EQ(OffGolden(kSheetClosed, "ad-browser.png"), 0) << "the key closed the sheet alone";
    EXPECT_EQ(Unlike(kLastClosed, kBannerUp), 0) << "then the browser";
    EXPECT_EQ(At(Image(kFrames), 5, 5), kCarousel) << "Play answered";
}

// The channel's video plays over its page: the taps on the menu under both open nothing (More in
// place of the drawer's button, where the video has its close button), the back key closes the
// video alone and the next one the page; Play then answers.
TEST_F(DemoScreensOverTheGameTest, NoTapReachesTheMenuUnderTheChannelsVideoAndTheBackKeyClosesTheVideoAlone)
{
    // The page and the video come over the loopback in real time (DemoChannelPageTests): the video
    // is looked for over a window of frames after its title's tap, then it plays four seconds.
    constexpr int kChannel = 375, kTitle = kChannel + 255, kTaps = kTitle + 90, kVideoKey = kTaps + 20, kPageAgain = kVideoKey + 150,
                  kPageKey = kPageAgain + 5, kMenuAgain = kPageKey + 150, kPlay = kMenuAgain + 5, kFrames = kPlay + 30;
    constexpr int kChannelX = 480, kChannelY = 496, kTitleX = 650, kTitleY = 189;
    constexpr Pixel kPageGround{29, 43, 58};
    const Input input = AfterTheCalendar({Tap(kChannel, kChannelX, kChannelY), Tap(kTitle, kTitleX, kTitleY), TapsOnTheMenu(kTaps, true),
                                          Key(kVideoKey), Key(kPageKey), Tap(kPlay, kPlayX, kPlayY)});
    const std::vector<int> video = demoframes::Window(kTitle, kTaps - 1);
    const std::vector<int> pageAgain = demoframes::Window(kVideoKey, kPageAgain);
    const std::vector<int> menuAgain = demoframes::Window(kPageKey, kMenuAgain);
    ASSERT_NO_FATAL_FAILURE(
        Play(kFrames, input, demoframes::Together({{kChannel - 1, kVideoKey - 1, kFrames}, video, pageAgain, menuAgain})));
    const auto showsVideo = [](const testsupport::DecodedPNG& image) {
        const Pixel sky = At(image, 480, 300);
        return sky.b > 200 && sky.b > sky.r + 40 && sky.g > sky.r;
    };
    ASSERT_GE(demoframes::FirstFrameWhere(m_Folder, 0, video, showsVideo), 0) << "the video plays before the taps";
    EXPECT_TRUE(showsVideo(Image(kVideoKey - 1))) << "and still after them";
    // Below the page's list, where the closed video's view, shrinking to the middle, first leaves it.
    EXPECT_GE(demoframes::FirstFrameWhere(m_Folder, 0, pageAgain, [&](const testsupport::DecodedPNG& image) { return At(image, 480, 600) == kPageGround; }),
              0)
        << "the key closed the video, the page stays";
    const Pixel menuGround = At(Image(kChannel - 1), 5, 5);
    ASSERT_GE(demoframes::FirstFrameWhere(m_Folder, 0, menuAgain, [&](const testsupport::DecodedPNG& image) { return At(image, 5, 5) == menuGround; }), 0)
        << "the next key closed the page";
    EXPECT_EQ(Unlike(kMenuAgain, kChannel - 1), 0) << "the menu as it was: nothing opened under the video";
    EXPECT_EQ(At(Image(kFrames), 5, 5), kCarousel) << "Play answered";
}

// With a fixed step the run loop's clock, which the views, the media and the page timers follow,
// stands at (n - 1) steps as frame n is drawn: the caret of the sign-in page's tapped field shows
// for the first half of each second of it and the channel's video, 25 pictures a second, shows a
// picture more every two frames (a step of 0.02 s).
TEST_F(DemoScreensOverTheGameTest, TheCaretAndTheChannelsVideoMoveWithTheFrames)
{
    constexpr int kAccount = 345, kField = 360, kBlinksFrom = 380, kBlinksTo = 480, kLoginKey = 490;
    constexpr int kChannel = 500, kTitle = kChannel + 255, kVideoFrom = kTitle + 20, kVideoTo = kTitle + 100, kFrames = kVideoTo + 1;
    const Input input = AfterTheCalendar({Tap(kAccount, kAccountX, kTopRowY), Tap(kField, 480, 240), Key(kLoginKey),
                                          Tap(kChannel, 480, 496), Tap(kTitle, 650, 189)});
    ASSERT_NO_FATAL_FAILURE(Play(kFrames, input, demoframes::Together({demoframes::Every(kBlinksFrom, kBlinksTo, 1),
                                                                         demoframes::Every(kVideoFrom, kVideoTo, 1)})));
    // The caret's colour within the raised e-mail field, which is white but for its text.
    const auto caretShows = [&](int frame) {
        const testsupport::DecodedPNG image = Image(frame);
        int caret = 0;
        for (int y = 170; y < 210; ++y)
            for (int x = 340; x < 620; ++x)
                caret += At(image, x, y) == Pixel{0, 122, 255} ? 1 : 0;
        return caret > 10;
    };
    // The step as the player reads it from -fixedDeltaTime 0.02.
    const double step = 0.02;
    for (int frame = kBlinksFrom; frame < kBlinksTo; ++frame)
        EXPECT_EQ(caretShows(frame), std::fmod((frame - 1) * step, 1.0) < 0.5) << "frame " << frame;

    // The picture each frame shows, from the number along its top; the seed's first clip, 340 by 160,
    // fills the window's width, between bars above and below.
    constexpr double kClipHeight = 960.0 * 160.0 / 340.0, kClipTop = (640.0 - kClipHeight) / 2.0;
    std::vector<int> shown;
    for (int frame = kVideoFrom; frame < kVideoTo; ++frame)
    {
        const testsupport::DecodedPNG image = Image(frame);
        shown.push_back(
            videofiles::ReadFrameBarCode([&](int x, int y) { return At(image, x, y).g; }, 0, kClipTop, 960, kClipHeight));
    }
    const auto first = std::find_if(shown.begin(), shown.end(), [](int number) { return number >= 0; });
    ASSERT_NE(first, shown.end()) << "the video played";
    const size_t start = static_cast<size_t>(first - shown.begin());
    ASSERT_GT(shown.size() - start, 40u);
    for (size_t i = start; i + 1 < shown.size(); ++i)
        EXPECT_TRUE(shown[i + 1] == shown[i] || shown[i + 1] == shown[i] + 1)
            << "frame " << kVideoFrom + i + 1 << " showed picture " << shown[i + 1] << " after " << shown[i];
    EXPECT_NEAR(shown.back() - *first, (shown.size() - 1 - start) / 2.0, 1.0) << "a picture more every two frames";
}
}  // namespace demoscreensoverthegametests
