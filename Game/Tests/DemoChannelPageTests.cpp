// The video channel as a player meets it with --cloud: the main menu's Channel button brings the
// cloud fake's channel page over the game, drawn (a golden frame) with the seed's videos listed by
// the page's own script; a tap on a title plays its video, and the video's close button or the back
// key closes it; the page's Back or the back key then closes the channel, and the game answers. Two
// runs of the same input show the same frames wherever nothing waits on the network. The page comes
// in over a backdrop of its own, and a closed video leaves it at once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Game/Tests/DemoBundles.h"
#include "Game/Tests/DemoFrames.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"
#include "tools/CloudServer/CloudServer.h"

namespace demochannelpagetests
{
using demoframes::At;
using demoframes::Pixel;
using testsupport::ProgramRun;

const std::string kGameDescription = (std::filesystem::path(START_SCREEN_DESCRIPTION).parent_path() / "game.json").string();
// 2025-12-31 22:30:00 UTC: the calendar opens at once on a first start, and is collected and closed.
constexpr int64_t kServerTime = 1767220200;

std::vector<std::string> Tap(int frame, int x, int y) { return {"--tap", std::to_string(frame), std::to_string(x), std::to_string(y)}; }
std::vector<std::string> Key(int frame) { return {"--key", std::to_string(frame), "escape"}; }

// The page and the videos come over the loopback network, and the views open and close, in real
// time: on a loaded machine some frames later than on an idle one. Each is looked for over a window
// of frames after its tap, long enough on an idle machine, and the next tap comes after the window.
// A video plays four seconds: it is closed after the frames it is looked for in. The menu's Channel
// button; the page's two titles and its Back; the player's close button.
constexpr int kPageWait = 250, kCloseWait = 150, kFirstVideoWait = 80, kSecondVideoWait = 55;
constexpr int kChannelTap = 375, kPageShown = kChannelTap + kPageWait, kFirstTitleTap = kPageShown + 5,
              kCloseTap = kFirstTitleTap + kFirstVideoWait, kPageAgain = kCloseTap + kCloseWait, kPageBackTap = kPageAgain + 5,
              kMenu = kPageBackTap + kCloseWait, kSecondChannelTap = kMenu + 5, kSecondPage = kSecondChannelTap + kPageWait,
              kSecondTitleTap = kSecondPage + 5, kVideoBackKey = kSecondTitleTap + kSecondVideoWait,
              kPageAfterKey = kVideoBackKey + kCloseWait, kChannelBackKey = kPageAfterKey + 5, kMenuAfterKey = kChannelBackKey + kCloseWait,
              kPlayTap = kMenuAfterKey + 5, kFrames = kPlayTap + 30;
constexpr int kChannelX = 480, kChannelY = 496, kFirstTitleX = 650, kFirstTitleY = 189, kSecondTitleY = 270, kPageBackX = 870,
              kPageBackY = 42, kPlayerCloseX = 918, kPlayerCloseY = 42;
// The page's background below its list, the main menu's ground, the carousel's, and the sky of the
// demo's video at the middle of the screen.
constexpr Pixel kPageGround{29, 43, 58}, kMenuGround{51, 102, 102}, kCarouselGround{102, 51, 102};

// The two videos are clips of the demo's art under different skies: the first title's at noon,
// the second's at dusk.
bool IsNoonSky(const Pixel& p) { return p.b > 200 && p.b > p.r + 40 && p.g > p.r; }
bool IsDuskSky(const Pixel& p) { return p.r > p.g + 20 && p.b > p.g + 20 && p.b < 160; }

class DemoChannelPageTest : public ::testing::Test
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

    void Play(int run, const std::vector<int>& read)
    {
        std::vector<std::string> arguments =
            demoframes::HeadlessRun(PLAYER_PROGRAM, m_Folder, s_Bundle->File("Game"), run, kFrames);
        for (const std::vector<std::string>& part :
             {demoframes::OnlyFrames(read), demoframes::WritingDigests(m_Folder, run), {"--cloud-server", m_Server.Url()},
              Tap(150, 480, 544), Tap(330, 896, 544), Tap(kChannelTap, kChannelX, kChannelY),
              Tap(kFirstTitleTap, kFirstTitleX, kFirstTitleY), Tap(kCloseTap, kPlayerCloseX, kPlayerCloseY),
              Tap(kPageBackTap, kPageBackX, kPageBackY), Tap(kSecondChannelTap, kChannelX, kChannelY),
              Tap(kSecondTitleTap, kFirstTitleX, kSecondTitleY), Key(kVideoBackKey), Key(kChannelBackKey),
              Tap(kPlayTap, 480, 384)})
            arguments.insert(arguments.end(), part.begin(), part.end());
        const std::string home = m_Folder.File("home" + std::to_string(run));
        const ProgramRun played = testsupport::RunProgram(arguments, m_Folder.Path(), {"XDG_DATA_HOME=" + home, "HOME=" + home, "LC_ALL=C.UTF-8"});
        ASSERT_EQ(played.exitCode, 0) << played.output;
        demoframes::ExpectCleanOutput(played.output, {demoframes::kConvertedImageNotice});
    }
    testsupport::DecodedPNG Image(int frame) { return demoframes::DecodedFrame(m_Folder, 0, frame); }

    // A run of the given taps; its console.
    std::string PlayTaps(int run, int frames, const std::vector<int>& read, const std::vector<std::vector<std::string>>& taps)
    {
        std::vector<std::string> arguments = demoframes::HeadlessRun(PLAYER_PROGRAM, m_Folder, s_Bundle->File("Game"), run, frames);
        for (const std::vector<std::string>& part : {demoframes::OnlyFrames(read), {"--cloud-server", m_Server.Url()}})
            arguments.insert(arguments.end(), part.begin(), part.end());
        for (const std::vector<std::string>& tap : taps)
            arguments.insert(arguments.end(), tap.begin(), tap.end());
        const std::string home = m_Folder.File("home" + std::to_string(run));
        const ProgramRun played = testsupport::RunProgram(arguments, m_Folder.Path(), {"XDG_DATA_HOME=" + home, "HOME=" + home, "LC_ALL=C.UTF-8"});
        EXPECT_EQ(played.exitCode, 0) << played.output;
        return played.output;
    }

    static std::unique_ptr<testsupport::TempDirectory> s_Bundle;
    testsupport::TempDirectory m_Folder;
    cloudserver::CloudServer m_Server{0};
};

std::unique_ptr<testsupport::TempDirectory> DemoChannelPageTest::s_Bundle;

TEST_F(DemoChannelPageTest, ChannelShowsThePageATitlePlaysItsVideoAndBackClosesEachThenTheGameAnswers)
{
    const std::vector<int> page = demoframes::Window(kChannelTap, kPageShown), firstVideo = demoframes::Window(kFirstTitleTap, kCloseTap - 1),
                           pageAgain = demoframes::Window(kCloseTap, kPageAgain), menu = demoframes::Window(kPageBackTap, kMenu),
                           secondPage = demoframes::Window(kSecondChannelTap, kSecondPage), secondVideo = demoframes::Window(kSecondTitleTap, kVideoBackKey - 1),
                           pageAfterKey = demoframes::Window(kVideoBackKey, kPageAfterKey), menuAfterKey = demoframes::Window(kChannelBackKey, kMenuAfterKey);
    ASSERT_NO_FATAL_FAILURE(
        Play(0, demoframes::Together({{kFrames}, page, firstVideo, pageAgain, menu, secondPage, secondVideo, pageAfterKey, menuAfterKey})));
    const std::string golden = demoframes::GoldenFrame(START_SCREEN_DESCRIPTION, "channel-page.png");
    const auto showsMenu = [](const testsupport::DecodedPNG& image) { return At(image, 5, 5) == kMenuGround; };
    const auto showsFirstVideo = [](const testsupport::DecodedPNG& image) { return IsNoonSky(At(image, 480, 300)); };
    const auto showsSecondVideo = [](const testsupport::DecodedPNG& image) { return IsDuskSky(At(image, 480, 300)); };
    EXPECT_GE(demoframes::FirstOnGolden(m_Folder, 0, page, golden), 0) << "its heading, Back, thumbnail and the seed's two videos, where the board stood";
    EXPECT_GE(m_Server.Fake().requestCount("/files/channel-thumb.png"), 1u) << "the thumbnail is the page's image";
    EXPECT_GE(demoframes::FirstFrameWhere(m_Folder, 0, firstVideo, showsFirstVideo), 0) << "the first title's video plays over the page";
    EXPECT_LT(demoframes::FirstFrameWhere(m_Folder, 0, firstVideo, showsSecondVideo), 0) << "and not the second's";
    EXPECT_GE(m_Server.Fake().requestCount("/files/v1.mp4"), 1u);
    EXPECT_GE(demoframes::FirstOnGolden(m_Folder, 0, pageAgain, golden), 0) << "its close button: the page";
    EXPECT_GE(demoframes::FirstFrameWhere(m_Folder, 0, menu, showsMenu), 0) << "the page's Back: the menu";
    EXPECT_GE(demoframes::FirstOnGolden(m_Folder, 0, secondPage, golden), 0) << "the page again";
    EXPECT_GE(demoframes::FirstFrameWhere(m_Folder, 0, secondVideo, showsSecondVideo), 0) << "the second title's video, its own";
    EXPECT_LT(demoframes::FirstFrameWhere(m_Folder, 0, secondVideo, showsFirstVideo), 0) << "not the first's";
    EXPECT_GE(m_Server.Fake().requestCount("/files/v2.mp4"), 1u);
    EXPECT_GE(demoframes::FirstFrameWhere(m_Folder, 0, pageAfterKey, [](const testsupport::DecodedPNG& image)
                                          { return At(image, 480, 320) == kPageGround; }),
              0)
        << "the back key closed the video";
    EXPECT_GE(demoframes::FirstFrameWhere(m_Folder, 0, menuAfterKey, showsMenu), 0) << "the next closed the channel";
    EXPECT_EQ(At(Image(kFrames), 5, 5), kCarouselGround) << "Play answered: the carousel";

    // Again: each screen, settled at its window's end, is the same frame.
    ASSERT_NO_FATAL_FAILURE(Play(1, {kFrames}));
    const std::vector<std::string> first = demoframes::Digests(m_Folder, 0), second = demoframes::Digests(m_Folder, 1);
    ASSERT_EQ(first.size(), static_cast<size_t>(kFrames));
    ASSERT_EQ(second.size(), static_cast<size_t>(kFrames));
    for (const int frame : {kPageShown, kPageAgain, kMenu, kSecondPage, kPageAfterKey, kMenuAfterKey, kFrames})
        EXPECT_EQ(first[frame - 1], second[frame - 1]) << "frame " << frame;
}
// The page comes in over a backdrop of the channel's own: from the Channel tap until the page
// stands, a point of the menu that no board covers shows the menu there or the page's ground, never
// the one through the other. A title's video closed by its close button leaves the page in sight at
// once: no frame of the player's dark backing, no box of it shrinking over the page.
TEST_F(DemoChannelPageTest, ThePageComesInOverItsOwnBackdropAndAClosedVideoLeavesItWithoutAFlash)
{
    constexpr int kScoresX = 681, kScoresY = 587, kClosed = kCloseTap + 2, kFrames = kClosed + 40;
    const std::vector<int> opening = demoframes::Every(kChannelTap, kPageShown + 1, 1), video = demoframes::Window(kFirstTitleTap, kCloseTap - 1),
                           closed = demoframes::Every(kClosed, kFrames + 1, 1);
    PlayTaps(0, kFrames, demoframes::Together({opening, video, closed}),
             {Tap(150, 480, 544), Tap(330, 896, 544), Tap(kChannelTap, kChannelX, kChannelY), Tap(kFirstTitleTap, kFirstTitleX, kFirstTitleY),
              Tap(kCloseTap, kPlayerCloseX, kPlayerCloseY)});
    EXPECT_GE(demoframes::FirstOnGolden(m_Folder, 0, opening, demoframes::GoldenFrame(START_SCREEN_DESCRIPTION, "channel-page.png")), 0)
        << "the page came";
    // The page's fade over a backdrop of its own colour rounds a step apart.
    const auto near = [](Pixel a, Pixel b) { return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2; };
    const Pixel menu = At(Image(kChannelTap), kScoresX, kScoresY);
    int throughEachOther = 0;
    for (const int frame : opening)
    {
        const Pixel seen = At(Image(frame), kScoresX, kScoresY);
        throughEachOther += near(seen, menu) || near(seen, kPageGround) ? 0 : 1;
    }
    EXPECT_EQ(throughEachOther, 0) << "frames where the menu showed through the page";
    EXPECT_GE(demoframes::FirstFrameWhere(m_Folder, 0, video, [](const testsupport::DecodedPNG& image) { return IsNoonSky(At(image, 480, 300)); }), 0)
        << "the title's video played";
    int notThePage = 0;
    for (const int frame : closed)
    {
        const testsupport::DecodedPNG image = Image(frame);
        notThePage += At(image, 480, 400) == kPageGround && At(image, 100, 600) == kPageGround ? 0 : 1;
    }
    EXPECT_EQ(notThePage, 0) << "frames after the close that did not show the page";
}

// The channel's page as an attacker would serve it: its own page, with a style that once stopped
// the program, a style sheet and a picture from local files, a script that navigates to a local
// file and points a frame at one, arms more timers than a page may have, floods its console, runs
// a backtracking expression and then a timer that never ends. The page still shows, its links
// still work, the game answers, and the run's console says what was refused.
TEST_F(DemoChannelPageTest, AChannelPageThatTriesEveryAttackStillShowsAndTheGameAnswers)
{
    std::ifstream file(std::filesystem::path(DEMO_CLOUD_SEED).parent_path() / "channel-front.html");
    std::stringstream text;
    text << file.rdbuf();
    std::string page = text.str();
    // Each attack in a timer of its own, one after another once the page has its list.
    const std::string attack =
        "<style>html{display:table-cell}</style><link rel=stylesheet href='file:///etc/hostname'>"
        "<div style='width:0;height:0;background-image:url(file:///etc/hostname)'></div><script>"
        "setTimeout(function () { location.href = 'file:///etc/hostname'; }, 1000);"
        "setTimeout(function () { var f = document.createElement('iframe'); f.src = 'file:///etc/passwd';"
        " document.body.appendChild(f); }, 1100);"
        "setTimeout(function () { setInterval(function () { for (var i = 0; i < 200; i++) setTimeout(function () {}, 1e9); }, 0); },"
        " 1200);"
        "setTimeout(function () { var big = 'x'.repeat(65536); setInterval(function () { console.log(big); }, 0); }, 1300);"
        "setTimeout(function () { /^(a+)+$/.test('aaaaaaaaaaaaaaaaaaaaaaaaaaab'); }, 1400);"
        "setTimeout(function spin() { setTimeout(spin, 0); for (;;) new Array(1e6).join('x'); }, 1500);"
        "</script></body>";
    page.replace(page.rfind("</body>"), 7, attack);
    std::string error;
    // The channel's own documents again, for the page's list of videos.
    std::ifstream seedFile(DEMO_CLOUD_SEED);
    const nlohmann::json seed = nlohmann::json::parse(seedFile);
    ASSERT_TRUE(m_Server.Seed(nlohmann::json{{"assets", {{"channel-front.html", page}}}, {"channel", seed.at("channel")}}.dump(), error))
        << error;

    constexpr int kBackTap = kPageShown + 120, kMenuShown = kBackTap + kCloseWait, kPlay = kMenuShown + 5, kAll = kPlay + 30;
    const std::vector<int> shown = demoframes::Window(kChannelTap, kPageShown), stalled = demoframes::Window(kPageShown, kBackTap - 1),
                           menu = demoframes::Window(kBackTap, kMenuShown);
    const std::string console = PlayTaps(0, kAll, demoframes::Together({{kAll}, shown, stalled, menu}),
                                         {Tap(150, 480, 544), Tap(330, 896, 544), Tap(kChannelTap, kChannelX, kChannelY),
                                          Tap(kBackTap, kPageBackX, kPageBackY), Tap(kPlay, 480, 384)});
    const std::string golden = demoframes::GoldenFrame(START_SCREEN_DESCRIPTION, "channel-page.png");
    EXPECT_GE(demoframes::FirstOnGolden(m_Folder, 0, shown, golden), 0) << "the page shows as the channel's own";
    EXPECT_EQ(At(Image(kBackTap - 1), 480, 320), kPageGround) << "and stays after its scripts are stopped";
    EXPECT_GE(demoframes::FirstFrameWhere(m_Folder, 0, menu, [](const testsupport::DecodedPNG& image) { return At(image, 5, 5) == kMenuGround; }), 0)
        << "its Back link still closes the channel";
    EXPECT_EQ(At(Image(kAll), 5, 5), kCarouselGround) << "Play answered: the carousel";
    for (const char* refused : {"style sheet file:///etc/hostname left out: a page from",
                                "image file:///etc/hostname left out: a page from",
                                "the navigation to file:///etc/hostname is refused",
                                "the navigation to file:///etc/passwd is refused",
                                "past its budget of 1000 waiting timers",
                                "ran past the page's time in a frame",
                                "are stopped for good; the page stays as it is drawn"})
        EXPECT_NE(console.find(refused), std::string::npos) << refused;
    EXPECT_LT(console.size(), 4u << 20) << "the console flood is written at a bounded rate";
}
}  // namespace demochannelpagetests
