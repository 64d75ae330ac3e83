// The cloud client's own screens as a player meets them with the cloud fake (scripts/run.sh
// --cloud), played by the player program headless in fixed-delta mode: the main menu's top row
// (Account, Store, Ads, Age) and the screens it opens, each drawn (golden frames), used with taps
// and typing (the fake sees the requests), and closed by its own control and by the back key, the
// menu answering afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Game/Tests/DemoBundles.h"
#include "Game/Tests/DemoFrames.h"
#include "Quillon/source/util/JSON.h"
#include "Quillon/source/util/RegistryFile.h"
#include "Quillon/source/util/RegistryKey.h"
#include "TestSupport/CloudFake/FakeAdsService.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"
#include "tools/CloudServer/CloudServer.h"

namespace democlientscreenstests
{
using demoframes::At;
using demoframes::Pixel;
using testsupport::ProgramRun;

// 2025-12-31 22:30:00 UTC: the calendar opens at once on a first start; Collect, then its close
// button, leave the menu.
constexpr int64_t kServerTime = 1767220200;
// The calendar comes up when the server's answer does, over the loopback in real time, which on a
// busy machine can take until about frame 150: Collect is tapped later, and a replay compares the
// frames from that tap on, by which the calendar stands open in either run. Its reveal and scroll
// (110 frames) are over before it is closed.
constexpr int kCollect = 200, kCalendarClosed = 330;
constexpr int kReplayedFrom = kCollect;
// The menu's top row, and its note under it.
constexpr int kAccountX = 260, kStoreX = 407, kAdsX = 554, kAgeX = 701, kTopRowY = 54;
constexpr int kNoteTop = 86, kNoteBottom = 112;
constexpr Pixel kMenuGround{51, 102, 102}, kCarousel{102, 51, 102};
// The sign-in page in the middle of the window; while a field is edited it stands 50 points higher.
constexpr int kFieldX = 480, kEmailY = 240, kPasswordY = 290, kSignInY = 372, kEdited = 50;
constexpr int kCloseX = 609, kCloseY = 191;
// The no-connection page's back button, at the top left of its panel.
constexpr int kNoConnectionBackX = 351, kNoConnectionBackY = 241;
// Scores at the menu's lower right; its boards' rows (levels 2 and 3), Back and cross.
constexpr int kScoresX = 681, kScoresY = 587, kRowX = 480, kLevelTwoY = 298, kLevelThreeY = 346, kBoardsBackX = 298, kBoardsBackY = 179,
              kBoardsCloseX = 714, kBoardsCloseY = 150;
const char* const kLoginPath = "/identity/3.0/gwid/login";

std::vector<std::string> Tap(int frame, int x, int y) { return {"--tap", std::to_string(frame), std::to_string(x), std::to_string(y)}; }
std::vector<std::string> Key(int frame, const char* key = "escape") { return {"--key", std::to_string(frame), key}; }
std::vector<std::string> Type(int frame, const std::string& text) { return {"--text", std::to_string(frame), text}; }
// The calendar collected and closed, then the parts in order.
std::vector<std::string> AfterTheCalendar(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all = Tap(kCollect, 480, 544);
    const std::vector<std::string> close = Tap(kCalendarClosed, 896, 544);
    all.insert(all.end(), close.begin(), close.end());
    for (const std::vector<std::string>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}
// The e-mail and password typed into the sign-in page from frame `at`, the page raised once the
// first field takes the keyboard.
std::vector<std::string> Credentials(int at, const std::string& email, const std::string& password)
{
    std::vector<std::string> all = Tap(at, kFieldX, kEmailY);
    for (const std::vector<std::string>& part : {Type(at + 2, email), Tap(at + 10, kFieldX, kPasswordY - kEdited), Type(at + 12, password)})
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

bool In(int x, int y, int x0, int y0, int x1, int y1) { return x >= x0 && x < x1 && y >= y0 && y < y1; }

class DemoClientScreensTest : public ::testing::Test
{
protected:
    // The build's compiled demo laid out as run.sh does, with the client views' layouts, texts and
    // images.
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

    // Run `run` on a save of its own, writing every frame's digest and only the frames `read` (none:
    // no picture at all); its console holds no error and no script exception.
    void Play(int run, int frames, const std::vector<std::string>& input, const std::vector<int>& read, const std::string& language = "C.UTF-8")
    {
        std::vector<std::string> arguments = demoframes::HeadlessDigestRun(PLAYER_PROGRAM, m_Folder, s_Bundle->File("Game"), run, frames);
        if (!read.empty())
            for (const std::vector<std::string>& pictures :
                 {std::vector<std::string>{"--png", m_Folder.File("frames" + std::to_string(run))}, demoframes::OnlyFrames(read)})
                arguments.insert(arguments.end(), pictures.begin(), pictures.end());
        for (const std::vector<std::string>& more : {std::vector<std::string>{"--cloud-server", m_Server.Url()}, input})
            arguments.insert(arguments.end(), more.begin(), more.end());
        const std::string home = m_Folder.File("home" + std::to_string(run));
        const ProgramRun played =
            testsupport::RunProgram(arguments, m_Folder.Path(), {"XDG_DATA_HOME=" + home, "HOME=" + home, "LC_ALL=" + language});
        ASSERT_EQ(played.exitCode, 0) << played.output;
        demoframes::ExpectCleanOutput(played.output, {demoframes::kConvertedImageNotice});
    }
    testsupport::DecodedPNG Image(int run, int frame) { return demoframes::ReadFrame(m_Folder, run, frame); }
    int OffGolden(int run, int frame, const std::string& golden, const std::function<bool(int, int)>& leftOut = nullptr)
    {
        return demoframes::FileOffGolden(demoframes::FrameFile(m_Folder, run, frame), demoframes::GoldenFrame(START_SCREEN_DESCRIPTION, golden), 2,
                                         leftOut);
    }
    // The form of every request the server had at the path.
    std::vector<testsupport::FormFields> FormsTo(const std::string& path)
    {
        std::vector<testsupport::FormFields> forms;
        for (const testsupport::RecordedRequest& request : m_Server.Fake().server().requests())
            if (request.path == path)
                forms.push_back(testsupport::parseForm(request.body));
        return forms;
    }
    // The registry the run's save holds, in its own key (an empty one when it cannot be read).
    util::JSON Registry(int run)
    {
        const std::filesystem::path documents = std::filesystem::path(m_Folder.File("home" + std::to_string(run))) / "zelvo" / "Documents";
        const auto bytes = [](const std::filesystem::path& file) {
            std::ifstream in(file, std::ios::binary);
            return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        };
        util::JSON registry;
        std::string problem;
        EXPECT_EQ(util::RegistryFile::decode(bytes(documents / util::RegistryFile::FileName), bytes(documents / util::RegistryKey::FileName),
                                             registry, problem),
                  util::RegistryFile::Decoded::Value)
            << problem;
        return registry;
    }
    // Pixels of the note's row that are not the menu's ground.
    static int NoteInk(const testsupport::DecodedPNG& image)
    {
        int ink = 0;
        for (int y = kNoteTop; y < kNoteBottom; ++y)
            for (int x = 300; x < 660; ++x)
                ink += At(image, x, y) == kMenuGround ? 0 : 1;
        return ink;
    }

    static std::unique_ptr<testsupport::TempDirectory> s_Bundle;
    testsupport::TempDirectory m_Folder;
    cloudserver::CloudServer m_Server{0};
};

std::unique_ptr<testsupport::TempDirectory> DemoClientScreensTest::s_Bundle;

// Account opens the client's sign-in page; the seeded account's e-mail and password typed into its
// fields (the password shown as dots) and SIGN IN log the player in at the fake, the views close
// and the note says so; Play then answers. A second run of the same input shows the same frames up
// to the request.
TEST_F(DemoClientScreensTest, TheSeededAccountSignsInThroughTheLoginViewsAndTheMenuAnswersAfterwards)
{
    constexpr int kAccount = 345, kTyping = 360, kSignIn = 380, kSignedIn = 520, kPlay = 800, kFrames = 830;
    const std::vector<std::string> input =
        AfterTheCalendar({Tap(kAccount, kAccountX, kTopRowY), Credentials(kTyping, "ada@zelvo.test", "contraption"),
                          Tap(kSignIn, kFieldX, kSignInY - kEdited), Tap(kPlay, 480, 384)});
    ASSERT_NO_FATAL_FAILURE(Play(0, kFrames, input, {kAccount + 5, kSignIn - 1, kSignedIn, kPlay - 1, kFrames}));
    EXPECT_EQ(OffGolden(0, kAccount + 5, "login-sign-in.png"), 0) << "the sign-in page over the dimmed menu";
    EXPECT_EQ(OffGolden(0, kSignIn - 1, "login-filled.png"), 0) << "the address and the password's dots, the page raised";
    const std::vector<testsupport::FormFields> logins = FormsTo(kLoginPath);
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(testsupport::formValue(logins[0], "email"), "ada@zelvo.test");
    EXPECT_GT(NoteInk(Image(0, kSignedIn)), 100) << "the note says the player signed in";
    EXPECT_EQ(NoteInk(Image(0, kPlay - 1)), 0) << "the views closed, the note gone";
    EXPECT_EQ(At(Image(0, kFrames), 5, 5), kCarousel) << "Play answered";

    ASSERT_NO_FATAL_FAILURE(Play(1, kSignIn, input, {}));
    demoframes::ExpectSameFrames(m_Folder, kReplayedFrom, kSignIn);
}

// A picker's rows turned by drags of at most eight rows from its middle row at (x, middleY) (a
// finger dragged up brings later rows into the middle), a drag every 10 frames from `at`.
std::vector<std::string> TurnPickerAt(int at, int x, int middleY, int rows)
{
    constexpr int kRow = 32, kMost = 8;
    const int kMiddleY = middleY;
    std::vector<std::string> all;
    for (; rows != 0; at += 10)
    {
        const int step = rows > 0 ? std::min(rows, kMost) : std::max(rows, -kMost);
        const std::vector<std::string> drag = {"--drag", std::to_string(at), std::to_string(x), std::to_string(kMiddleY),
                                               std::to_string(x), std::to_string(kMiddleY - step * kRow), "5"};
        all.insert(all.end(), drag.begin(), drag.end());
        rows -= step;
    }
    return all;
}
// The login pages' pickers open below their fields.
std::vector<std::string> TurnPicker(int at, int x, int rows) { return TurnPickerAt(at, x, 346, rows); }

// Account, then Register now! on the sign-in page: the first page's day, month and year fields open
// their pickers at today's date, turned to 5 May 2001; CONTINUE leads to the second page, where an
// address, a password and Female are given; REGISTER makes the account at the fake (the fake sees
// the address, the date and the gender) and the thanks page names the address; its OK logs the
// player in, and the note says so.
TEST_F(DemoClientScreensTest, ANewAccountIsRegisteredThroughBothPagesAndTheThanksPageLogsIn)
{
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    constexpr int kAccount = 345, kRegister = 355, kDay = 360, kMonth = 390, kYear = 420, kDateDone = 480, kContinue = 490,
                  kTyping = 500, kFemale = 518, kRegisterTap = 530, kThanks = 620, kOk = 630, kSignedIn = 660, kFrames = 670;
    constexpr int kDayX = 390, kMonthX = 480, kYearX = 570, kDateY = 268;
    const std::vector<std::string> input = AfterTheCalendar(
        {Tap(kAccount, kAccountX, kTopRowY), Tap(kRegister, 556, 420), Tap(kDay, kDayX, kDateY), TurnPicker(kDay + 5, kDayX, 5 - today.tm_mday),
         Tap(kMonth, kMonthX, kDateY), TurnPicker(kMonth + 5, kMonthX, 5 - (today.tm_mon + 1)), Tap(kYear, kYearX, kDateY),
         TurnPicker(kYear + 5, kYearX, 2001 - (today.tm_year + 1900)), Tap(kDateDone, 480, 229), Tap(kContinue, 480, 432),
         Credentials(kTyping, "bruno@zelvo.test", "contraption"), Tap(kFemale, 492, 357 - kEdited),
         Tap(kRegisterTap, kFieldX, 432 - kEdited), Tap(kOk, 480, 410)});
    ASSERT_NO_FATAL_FAILURE(Play(0, kFrames, input, {kContinue - 1, kRegisterTap - 1, kThanks, kSignedIn}));
    EXPECT_EQ(OffGolden(0, kContinue - 1, "register-first-page.png"), 0) << "5 May 2001 in the three fields";
    EXPECT_EQ(OffGolden(0, kRegisterTap - 1, "register-second-page.png"), 0) << "the address, the password's dots, Female";
    EXPECT_EQ(OffGolden(0, kThanks, "register-thanks.png"), 0) << "the thanks page with the address";
    std::vector<testsupport::FormFields> made = FormsTo("/identity/2.0/gwid/register");
    for (const testsupport::FormFields& upgrade : FormsTo("/identity/3.0/guest/upgrade"))
        made.push_back(upgrade);
    ASSERT_EQ(made.size(), 1u) << "one account made, new or upgraded from the guest";
    EXPECT_EQ(testsupport::formValue(made[0], "email"), "bruno@zelvo.test");
    EXPECT_EQ(testsupport::formValue(made[0], "birthday"), "2001-5-5");
    EXPECT_EQ(testsupport::formValue(made[0], "gender"), "female");
    EXPECT_GT(NoteInk(Image(0, kSignedIn)), 100) << "the thanks page's OK logged the player in";
}

// Store shows the store's page of a product, which says it cannot be bought here; its Done closes
// it, and so does the back key the second time; the menu answers. A second run of the same input
// shows the same frames.
TEST_F(DemoClientScreensTest, TheStorePageOpensFromTheMenuAndClosesByDoneAndByTheBackKey)
{
    constexpr int kStore = 345, kDone = 365, kAgain = 380, kBackKey = 395, kPlay = 410, kFrames = 440;
    constexpr int kDoneX = 900, kDoneY = 24;
    const std::vector<std::string> input = AfterTheCalendar({Tap(kStore, kStoreX, kTopRowY), Tap(kDone, kDoneX, kDoneY),
                                                             Tap(kAgain, kStoreX, kTopRowY), Key(kBackKey), Tap(kPlay, 480, 384)});
    ASSERT_NO_FATAL_FAILURE(Play(0, kFrames, input, {kStore - 1, kStore + 10, kDone + 5, kAgain + 10, kBackKey + 5, kFrames}));
    EXPECT_EQ(OffGolden(0, kStore + 10, "store-page.png"), 0) << "the product's page";
    EXPECT_EQ(demoframes::PixelsOffGolden(Image(0, kDone + 5), Image(0, kStore - 1), 2), 0) << "Done closed it";
    EXPECT_EQ(OffGolden(0, kAgain + 10, "store-page.png"), 0) << "the same page again";
    EXPECT_EQ(demoframes::PixelsOffGolden(Image(0, kBackKey + 5), Image(0, kStore - 1), 2), 0) << "the back key closed it";
    EXPECT_EQ(At(Image(0, kFrames), 5, 5), kCarousel) << "no quit question: Play answered";

    ASSERT_NO_FATAL_FAILURE(Play(1, kFrames, input, {}));
    demoframes::ExpectSameFrames(m_Folder, kReplayedFrom, kFrames);
}

// Age puts up the client's date-of-birth query over the menu. Its pickers, turned by drags, give
// 5 May 2001; the gender choice appears for a grown-up, Female is chosen; DONE closes it, the note
// thanks the player and the save's registry holds the answer. Opened again, its cross closes it,
// and the back key the third time; the menu answers. A second run of the same input shows the same
// frames.
TEST_F(DemoClientScreensTest, TheAgeQueryTakesADateThroughItsPickersAndClosesByDoneItsCrossAndTheBackKey)
{
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    constexpr int kAge = 345, kDay = 355, kMonth = 375, kYear = 395, kClosePickers = 440, kFemale = 445, kDone = 450, kThanked = 480,
                  kAgain = 500, kCross = 515, kThird = 530, kBackKey = 545, kPlay = 560, kFrames = 590;
    constexpr int kDayX = 394, kMonthX = 480, kYearX = 566, kDateY = 283, kFemaleX = 522, kGenderY = 317, kDoneY = 358;
    constexpr int kCrossX = 614, kCrossY = 136;
    // The pickers' rows: the day and the month from the empty first row, the year from the current one.
    const std::vector<std::string> input = AfterTheCalendar(
        {Tap(kAge, kAgeX, kTopRowY), Tap(kDay, kDayX, kDateY), TurnPickerAt(kDay + 5, kDayX, kDateY, 5), Tap(kMonth, kMonthX, kDateY),
         TurnPickerAt(kMonth + 5, kMonthX, kDateY, 5), Tap(kYear, kYearX, kDateY),
         TurnPickerAt(kYear + 5, kYearX, kDateY, today.tm_year + 1900 - 2001 + 1), Tap(kClosePickers, 480, 480),
         Tap(kFemale, kFemaleX, kGenderY), Tap(kDone, 480, kDoneY),
         Tap(kAgain, kAgeX, kTopRowY), Tap(kCross, kCrossX, kCrossY), Tap(kThird, kAgeX, kTopRowY), Key(kBackKey), Tap(kPlay, 480, 384)});
    ASSERT_NO_FATAL_FAILURE(Play(0, kFrames, input, {kAge - 1, kAge + 10, kDone - 1, kThanked, kAgain + 10, kCross + 10, kThird + 10, kBackKey + 10, kFrames}));
    EXPECT_EQ(OffGolden(0, kAge + 10, "age-query.png"), 0) << "the query: its title, the date's buttons, DONE not yet usable";
    EXPECT_EQ(OffGolden(0, kDone - 1, "age-query-dated.png"), 0) << "5 May 2001, Female chosen, DONE usable";
    EXPECT_GT(NoteInk(Image(0, kThanked)), 100) << "DONE: the note thanks the player";
    const util::JSON registry = Registry(0);
    EXPECT_EQ(registry["id"].getString("dob"), "2001-05-05");
    EXPECT_EQ(registry["id"].getString("gender"), "female");
    // Again the same query, its answer kept; the thanks note shows through the dim.
    const auto note = [](int, int y) { return y >= kNoteTop && y < kNoteBottom; };
    for (const int frame : {kAgain + 10, kThird + 10})
        EXPECT_EQ(OffGolden(0, frame, "age-query-dated.png", note), 0) << "the same query again, frame " << frame;
    // Closed: the menu as it was before, the thanks note aside.
    for (const int frame : {kCross + 10, kBackKey + 10})
        EXPECT_EQ(demoframes::PixelsOffGolden(Image(0, frame), Image(0, kAge - 1), 2, note), 0) << "closed, frame " << frame;
    EXPECT_EQ(At(Image(0, kFrames), 5, 5), kCarousel) << "no quit question: Play answered";

    ASSERT_NO_FATAL_FAILURE(Play(1, kFrames, input, {}));
    demoframes::ExpectSameFrames(m_Folder, kReplayedFrom, kFrames);
}

// Ads shows the menu's interstitial, the fake's picture over the whole screen; its close button
// closes it and the banner comes up at the foot of the menu, both counted as seen at the fake. A
// tap on the banner counts a click and opens its page in the in-app browser; the toolbar's share
// button raises its sheet, which the back key and then its Cancel close; the browser's close
// button, and the second time the back key, close the browser. Ads again: the back key closes the
// interstitial and the banner comes back; Play answers.
TEST_F(DemoClientScreensTest, TheAdsInterstitialAndBannerShowTheFakesPicturesAndTheBannersPageOpensInTheBrowser)
{
    constexpr int kAds = 345, kCloseAd = 400, kBanner = 470, kShare = 520, kSheetKey = 550, kShareAgain = 570, kCancel = 595,
                  kCloseBrowser = 615, kBannerAgain = 640, kBrowserKey = 685, kAdsAgain = 710, kAdKey = 765, kPlay = 805, kFrames = 840;
    constexpr int kAdCloseX = 935, kAdCloseY = 25, kBannerX = 160, kBannerY = 615, kToolbarY = 22, kShareX = 930, kBrowserCloseX = 30;
    constexpr int kCancelX = 480, kCancelY = 610;
    const std::vector<std::string> input = AfterTheCalendar(
        {Tap(kAds, kAdsX, kTopRowY), Tap(kCloseAd, kAdCloseX, kAdCloseY), Tap(kBanner, kBannerX, kBannerY), Tap(kShare, kShareX, kToolbarY),
         Key(kSheetKey), Tap(kShareAgain, kShareX, kToolbarY), Tap(kCancel, kCancelX, kCancelY), Tap(kCloseBrowser, kBrowserCloseX, kToolbarY),
         Tap(kBannerAgain, kBannerX, kBannerY), Key(kBrowserKey), Tap(kAdsAgain, kAdsX, kTopRowY), Key(kAdKey), Tap(kPlay, 480, 384)});
    const int interstitial = kCloseAd - 5, banner = kBanner - 10, browser = kShare - 10, sheet = kSheetKey - 10;
    ASSERT_NO_FATAL_FAILURE(Play(0, kFrames, input,
                                 {interstitial, banner, browser, sheet, kShareAgain - 5, kCancel - 5, kCloseBrowser - 5, kBannerAgain - 5,
                                  kBrowserKey - 5, kAdsAgain - 5, kAdKey - 5, kPlay - 5, kFrames}));
    EXPECT_EQ(OffGolden(0, interstitial, "ad-interstitial.png"), 0) << "the interstitial's picture, its close button at the top right";
    EXPECT_EQ(OffGolden(0, banner, "ad-banner.png"), 0) << "the banner at the menu's foot";
    EXPECT_EQ(OffGolden(0, browser, "ad-browser.png"), 0) << "the banner's page under the browser's toolbar";
    EXPECT_EQ(OffGolden(0, sheet, "ad-browser-sheet.png"), 0) << "the share sheet over the dimmed browser";
    const auto same = [this](int frame, int as) { return demoframes::PixelsOffGolden(Image(0, frame), Image(0, as), 2); };
    EXPECT_EQ(same(kShareAgain - 5, browser), 0) << "the back key closed the sheet";
    EXPECT_EQ(same(kCancel - 5, sheet), 0) << "the sheet again";
    EXPECT_EQ(same(kCloseBrowser - 5, browser), 0) << "Cancel closed the sheet";
    EXPECT_EQ(same(kBannerAgain - 5, banner), 0) << "the close button closed the browser";
    EXPECT_EQ(same(kBrowserKey - 5, browser), 0) << "the banner's page again";
    EXPECT_EQ(same(kAdsAgain - 5, banner), 0) << "the back key closed the browser";
    EXPECT_EQ(same(kAdKey - 5, interstitial), 0) << "the interstitial again";
    EXPECT_EQ(same(kPlay - 5, banner), 0) << "the back key closed it, the banner back";
    EXPECT_EQ(At(Image(0, kFrames), 5, 5), kCarousel) << "no quit question: Play answered";

    // Seen: each picture fetched and counted; the banner's two taps counted as clicks.
    const auto sent = [this](const std::string& path, const char* field) {
        std::vector<std::string> values;
        for (const testsupport::FormFields& form : FormsTo(path))
            values.push_back(testsupport::formValue(form, field));
        return values;
    };
    EXPECT_EQ(sent("/ads/1.0/track/image", "adId"), (std::vector<std::string>{"interstitial-1", "banner-1", "interstitial-1", "banner-1"}));
    EXPECT_EQ(sent("/ads/1.0/track/link", "linkId"), (std::vector<std::string>{"banner-1-link", "banner-1-link"}));
    EXPECT_FALSE(FormsTo("/files/ad-interstitial.png").empty());
    EXPECT_FALSE(FormsTo("/files/ad-banner.png").empty());
    EXPECT_FALSE(FormsTo("/files/ad-page.html").empty());
}

// A banner whose page cannot be reached: the in-app browser's alert says so; its OK closes the
// alert and the close button the browser. Again: the back key closes the alert, then the browser;
// Play answers.
TEST_F(DemoClientScreensTest, TheBrowserSaysSoWhenTheBannersPageCannotBeReachedAndClosesByItsControlsAndTheBackKey)
{
    std::string error;
    ASSERT_TRUE(m_Server.Seed(R"({"ads": {"menu_banner": [{"type": "ad", "adType": "banner", "contentType": "image",
        "content": "{server}/files/ad-banner.png", "width": "320", "height": "50", "link": "http://127.0.0.1:1/page.html",
        "linkEmbeddable": "true", "adId": "banner-1"}]}})",
                              error))
        << error;
    constexpr int kAds = 345, kCloseAd = 400, kBanner = 470, kOk = 505, kCloseBrowser = 525, kBannerAgain = 550, kAlertKey = 585,
                  kBrowserKey = 605, kPlay = 630, kFrames = 660;
    constexpr int kOkX = 480, kOkY = 358;
    const std::vector<std::string> input = AfterTheCalendar(
        {Tap(kAds, kAdsX, kTopRowY), Tap(kCloseAd, 935, 25), Tap(kBanner, 160, 615), Tap(kOk, kOkX, kOkY), Tap(kCloseBrowser, 30, 22),
         Tap(kBannerAgain, 160, 615), Key(kAlertKey), Key(kBrowserKey), Tap(kPlay, 480, 384)});
    const int banner = kBanner - 5, alert = kOk - 5, failed = kCloseBrowser - 5;
    ASSERT_NO_FATAL_FAILURE(
        Play(0, kFrames, input, {banner, alert, failed, kBannerAgain - 5, kAlertKey - 5, kBrowserKey - 5, kPlay - 5, kFrames}));
    EXPECT_EQ(OffGolden(0, alert, "ad-browser-error.png"), 0) << "the alert over the dimmed browser";
    EXPECT_EQ(OffGolden(0, failed, "ad-browser-failed.png"), 0) << "OK closed it: the browser without a page";
    const auto same = [this](int frame, int as) { return demoframes::PixelsOffGolden(Image(0, frame), Image(0, as), 2); };
    EXPECT_EQ(same(kBannerAgain - 5, banner), 0) << "the close button closed the browser";
    EXPECT_EQ(same(kAlertKey - 5, alert), 0) << "the alert again";
    EXPECT_EQ(same(kBrowserKey - 5, failed), 0) << "the back key closed the alert";
    EXPECT_EQ(same(kPlay - 5, banner), 0) << "the back key closed the browser";
    EXPECT_EQ(At(Image(0, kFrames), 5, 5), kCarousel) << "no quit question: Play answered";
}

// Scores, at the menu's lower right, opens the cloud's boards, one row a level; a tap on level 3's
// row fetches its times from the fake (fastest first, the place, the player and the time); Back
// lists the boards again, and the cross closes them. Scores again: the back key closes them; Play
// answers.
TEST_F(DemoClientScreensTest, ScoresOpensTheCloudBoardsAndABoardsTimesFromTheFake)
{
    constexpr int kScores = 345, kBoard = 370, kBack = 440, kClose = 460, kAgain = 480, kBackKey = 500, kPlay = 520, kFrames = 550;
    const std::vector<std::string> input = AfterTheCalendar({Tap(kScores, kScoresX, kScoresY), Tap(kBoard, kRowX, kLevelThreeY),
                                                             Tap(kBack, kBoardsBackX, kBoardsBackY), Tap(kClose, kBoardsCloseX, kBoardsCloseY),
                                                             Tap(kAgain, kScoresX, kScoresY),
                                                             Key(kBackKey), Tap(kPlay, 480, 384)});
    const std::vector<int> times = demoframes::Window(kBoard, kBack - 1);
    ASSERT_NO_FATAL_FAILURE(Play(0, kFrames, input,
                                 demoframes::Together({{kScores - 1, kBoard - 1}, times, {kClose - 1, kAgain - 1, kBackKey - 1, kPlay - 1, kFrames}})));
    EXPECT_EQ(OffGolden(0, kBoard - 1, "scores-boards.png"), 0) << "the boards, one row a level";
    EXPECT_GE(demoframes::FirstOnGolden(m_Folder, 0, times, demoframes::GoldenFrame(START_SCREEN_DESCRIPTION, "scores-level-three.png")), 0)
        << "level 3's times from the fake";
    EXPECT_EQ(OffGolden(0, kClose - 1, "scores-boards.png"), 0) << "Back listed the boards again";
    EXPECT_EQ(demoframes::PixelsOffGolden(Image(0, kAgain - 1), Image(0, kScores - 1), 2), 0) << "the cross closed them";
    EXPECT_EQ(OffGolden(0, kBackKey - 1, "scores-boards.png"), 0) << "the boards again";
    EXPECT_EQ(demoframes::PixelsOffGolden(Image(0, kPlay - 1), Image(0, kScores - 1), 2), 0) << "the back key closed them";
    EXPECT_EQ(At(Image(0, kFrames), 5, 5), kCarousel) << "no quit question: Play answered";
    size_t asked = 0;
    for (const testsupport::RecordedRequest& request : m_Server.Fake().server().requests())
        asked += request.path.find("level_time_Demo3") != std::string::npos ? 1 : 0;
    EXPECT_GT(asked, 0u) << "level 3's board was asked for";
}

// A board without times says so; Back lists the boards again without those words, and Scores
// opened again after its cross shows the boards alone as well.
TEST_F(DemoClientScreensTest, ABoardsWordsGoWhenScoresListsTheBoardsAgain)
{
    constexpr int kScores = 345, kBoard = 370, kBack = 440, kClose = 460, kAgain = 480, kFrames = 500;
    const std::vector<std::string> input =
        AfterTheCalendar({Tap(kScores, kScoresX, kScoresY), Tap(kBoard, kRowX, kLevelTwoY), Tap(kBack, kBoardsBackX, kBoardsBackY),
                          Tap(kClose, kBoardsCloseX, kBoardsCloseY), Tap(kAgain, kScoresX, kScoresY)});
    const std::vector<int> answer = demoframes::Window(kBoard, kBack - 1);
    ASSERT_NO_FATAL_FAILURE(Play(0, kFrames, input, demoframes::Together({answer, {kClose - 1, kFrames}})));
    EXPECT_GE(demoframes::FirstOnGolden(m_Folder, 0, answer, demoframes::GoldenFrame(START_SCREEN_DESCRIPTION, "scores-empty.png")), 0)
        << "level 2's board says it has no times yet";
    EXPECT_EQ(OffGolden(0, kClose - 1, "scores-boards.png"), 0) << "Back: the boards, no words over level 1's row";
    EXPECT_EQ(OffGolden(0, kFrames, "scores-boards.png"), 0) << "opened again: the boards alone";
}

// The banner the menu's Ads left at the menu's foot goes while Scores covers the menu, dimmed under
// the boards as all of it is, and comes back once Scores is closed (each looked for over the frames
// after its tap, as the banner's view goes and comes in its own time).
TEST_F(DemoClientScreensTest, TheAdsBannerGoesWhileScoresCoversTheMenuAndComesBackAfter)
{
    constexpr int kAds = 345, kCloseAd = 400, kScores = 470, kClose = kScores + 60, kFrames = kClose + 60;
    const std::vector<std::string> input = AfterTheCalendar({Tap(kAds, kAdsX, kTopRowY), Tap(kCloseAd, 935, 25), Tap(kScores, kScoresX, kScoresY),
                                                             Tap(kClose, kBoardsCloseX, kBoardsCloseY)});
    const std::vector<int> covered = demoframes::Window(kScores, kClose - 1, 2), uncovered = demoframes::Window(kClose, kFrames, 2);
    ASSERT_NO_FATAL_FAILURE(Play(0, kFrames, input, demoframes::Together({{kScores - 1}, covered, uncovered})));
    const auto golden = [](const char* name) { return demoframes::GoldenFrame(START_SCREEN_DESCRIPTION, name); };
    EXPECT_EQ(OffGolden(0, kScores - 1, "ad-banner.png"), 0) << "the banner at the menu's foot";
    EXPECT_GE(demoframes::FirstOnGolden(m_Folder, 0, covered, golden("scores-boards.png")), 0) << "Scores over the dimmed menu, no banner over it";
    EXPECT_GE(demoframes::FirstOnGolden(m_Folder, 0, uncovered, golden("ad-banner.png")), 0) << "closed, the banner is back";
}

// The game's own placement: the level's pause menu asks for the game's extra interstitial, which
// the demo's seed has. The fake's picture shows over the pause menu with its close control,
// counted as seen at the fake; closed, the pause menu is there and its Resume answers.
TEST_F(DemoClientScreensTest, TheLevelsPauseMenuShowsTheGamesInterstitialFromTheFake)
{
    // After the calendar: Play, the first episode, level 1, the story strip of a fresh save, past the
    // level's intro; then the pause button of the top row while building.
    constexpr int kPause = 600, kShown = kPause + 10, kCloseAd = kPause + 20, kClosed = kPause + 30, kResume = kPause + 40,
                  kFrames = kPause + 60;
    constexpr int kPausePanelX = 240, kPausePanelY = 390;
    constexpr Pixel kPausePanel{204, 204, 204};
    const std::vector<std::string> input =
        AfterTheCalendar({Tap(360, 480, 384), Tap(390, 480, 320), Tap(420, 280, 160), Tap(438, 480, 320), Tap(448, 832, 544),
                          Tap(561, 480, 100), Tap(kPause, 480, 32), Tap(kCloseAd, 935, 25), Tap(kResume, 480, 320)});
    ASSERT_NO_FATAL_FAILURE(Play(0, kFrames, input, {kPause - 1, kShown, kClosed, kFrames}));
    EXPECT_NE(At(Image(0, kPause - 1), kPausePanelX, kPausePanelY), kPausePanel) << "building, not paused";
    EXPECT_EQ(OffGolden(0, kShown, "pause-interstitial.png"), 0) << "the fake's picture over the pause menu, its close button at the top right";
    EXPECT_EQ(At(Image(0, kClosed), kPausePanelX, kPausePanelY), kPausePanel) << "closed: the pause menu";
    EXPECT_NE(At(Image(0, kFrames), kPausePanelX, kPausePanelY), kPausePanel) << "Resume answered";
    std::vector<std::string> seen;
    for (const testsupport::FormFields& form : FormsTo("/ads/1.0/track/image"))
        seen.push_back(testsupport::formValue(form, "adId"));
    EXPECT_EQ(seen, std::vector<std::string>{"extra-1"}) << "its impression counted at the fake";
}

struct Language
{
    const char* locale;
    const char* suffix;
};

class DemoLoginFaultsTest : public DemoClientScreensTest, public ::testing::WithParamInterface<Language>
{
protected:
    std::string Golden(const char* name) const { return std::string(name) + GetParam().suffix + ".png"; }
};

// The fake closes the connection of the first sign-in: the no-connection page says so; its back
// button returns to the sign-in page, which keeps what was typed. Signed in again with a wrong
// password, the page tells so at the password field. The back key then closes the views, the note
// says the player plays on as a guest, and Play answers. In English and German.
TEST_P(DemoLoginFaultsTest, AGoneServerAndAWrongPasswordAreToldAndTheViewsCloseByTheBackKey)
{
    m_Server.Fake().queueAnswer("POST", kLoginPath, testsupport::FakeAnswer::closed());
    constexpr int kAccount = 345, kTyping = 360, kSignIn = 380, kNoConnection = 470, kBack = 480, kSignInAgain = 490,
                  kRefused = 580, kBackKey = 590, kGuest = 620, kPlay = 640, kFrames = 670;
    const std::vector<std::string> input =
        AfterTheCalendar({Tap(kAccount, kAccountX, kTopRowY), Credentials(kTyping, "ada@zelvo.test", "contraptions"),
                          Tap(kSignIn, kFieldX, kSignInY - kEdited), Tap(kBack, kNoConnectionBackX, kNoConnectionBackY),
                          Tap(kSignInAgain, kFieldX, kSignInY), Key(kBackKey), Tap(kPlay, 480, 384)});
    ASSERT_NO_FATAL_FAILURE(Play(0, kFrames, input, {kNoConnection, kRefused, kGuest, kFrames}, GetParam().locale));
    EXPECT_EQ(OffGolden(0, kNoConnection, Golden("login-no-connection")), 0) << "no connection, told";
    EXPECT_EQ(OffGolden(0, kRefused, Golden("login-wrong-password")), 0) << "the wrong password, told at its field";
    EXPECT_EQ(FormsTo(kLoginPath).size(), 2u) << "both sign-ins reached the fake";
    EXPECT_EQ(OffGolden(0, kGuest, Golden("login-guest"), [](int x, int y) { return !In(x, y, 0, 0, 960, 120); }), 0)
        << "closed by the back key, the note says the player plays as a guest";
    EXPECT_EQ(At(Image(0, kFrames), 5, 5), kCarousel) << "Play answered";
}

// A server that takes the sign-in and never answers: the page waits with its turning indicator and
// its words, and after 10 s (500 frames) says there is no connection. Return in the e-mail field
// moved the typing to the password field: the fake got both. A second run shows the same frames,
// the wait included.
TEST_P(DemoLoginFaultsTest, ASignInWithoutAnAnswerSaysThereIsNoConnectionAfterItsWait)
{
    m_Server.Fake().queueAnswer("POST", kLoginPath, testsupport::FakeAnswer::stalled());
    constexpr int kAccount = 345, kTyping = 360, kReturn = 372, kPassword = 376, kSignIn = 390, kWait = 500, kFrames = kSignIn + kWait + 20;
    const std::vector<std::string> input = AfterTheCalendar(
        {Tap(kAccount, kAccountX, kTopRowY), Tap(kTyping, kFieldX, kEmailY), Type(kTyping + 2, "ada@zelvo.test"), Key(kReturn, "return"),
         Type(kPassword, "contraption"), Tap(kSignIn, kFieldX, kSignInY - kEdited)});
    ASSERT_NO_FATAL_FAILURE(Play(0, kFrames, input, {kSignIn - 1, kSignIn + 10, kSignIn + kWait - 10, kFrames}, GetParam().locale));
    EXPECT_EQ(OffGolden(0, kSignIn - 1, Golden("login-filled")), 0) << "Return moved the typing to the password field";
    EXPECT_EQ(OffGolden(0, kSignIn + 10, Golden("login-connecting")), 0) << "the turning indicator and its words";
    EXPECT_EQ(OffGolden(0, kSignIn + kWait - 10, Golden("login-connecting")), 0) << "still waiting just before 10 s";
    EXPECT_EQ(OffGolden(0, kFrames, Golden("login-no-connection")), 0) << "no answer in 10 s: no connection, told";
    const std::vector<testsupport::FormFields> logins = FormsTo(kLoginPath);
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(testsupport::formValue(logins[0], "email"), "ada@zelvo.test");
    EXPECT_EQ(testsupport::formValue(logins[0], "password"), "contraption");

    m_Server.Fake().queueAnswer("POST", kLoginPath, testsupport::FakeAnswer::stalled());
    ASSERT_NO_FATAL_FAILURE(Play(1, kFrames, input, {}, GetParam().locale));
    demoframes::ExpectSameFrames(m_Folder, kReplayedFrom, kFrames);
}

// Signed in to the seeded account, Account opens the sign-in page again (its form empty: the page
// fills in only what was typed on it); closed, the note says the player is still signed in as that
// account, not a guest.
TEST_P(DemoLoginFaultsTest, AccountClosedWhileSignedInSaysThePlayerIsStillSignedInToTheAccount)
{
    constexpr int kAccount = 345, kTyping = 360, kSignIn = 380, kAgain = 520, kClose = 540, kNote = 560, kFrames = 570;
    const std::vector<std::string> input =
        AfterTheCalendar({Tap(kAccount, kAccountX, kTopRowY), Credentials(kTyping, "ada@zelvo.test", "contraption"),
                          Tap(kSignIn, kFieldX, kSignInY - kEdited), Tap(kAgain, kAccountX, kTopRowY), Tap(kClose, kCloseX, kCloseY)});
    ASSERT_NO_FATAL_FAILURE(Play(0, kFrames, input, {kNote}, GetParam().locale));
    ASSERT_EQ(FormsTo(kLoginPath).size(), 1u);
    EXPECT_EQ(OffGolden(0, kNote, Golden("login-still-signed-in"), [](int x, int y) { return !In(x, y, 0, 0, 960, 120); }), 0)
        << "closed: still signed in as the account";
}

// Register now!, then 31 February 2001 on the first page's wheels: CONTINUE keeps the page, marks
// the day and month and says in words that the date does not exist; nothing reached the fake.
TEST_P(DemoLoginFaultsTest, AnImpossibleBirthDateIsRefusedInWords)
{
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    // Up to 30 rows of days and 26 of years: four drags each.
    constexpr int kAccount = 345, kRegister = 355, kDay = 360, kMonth = 410, kYear = 440, kDateDone = 490, kContinue = 500,
                  kRefused = 510;
    constexpr int kDayX = 390, kMonthX = 480, kYearX = 570, kDateY = 268;
    const std::vector<std::string> input = AfterTheCalendar(
        {Tap(kAccount, kAccountX, kTopRowY), Tap(kRegister, 556, 420), Tap(kDay, kDayX, kDateY), TurnPicker(kDay + 5, kDayX, 31 - today.tm_mday),
         Tap(kMonth, kMonthX, kDateY), TurnPicker(kMonth + 5, kMonthX, 2 - (today.tm_mon + 1)), Tap(kYear, kYearX, kDateY),
         TurnPicker(kYear + 5, kYearX, 2001 - (today.tm_year + 1900)), Tap(kDateDone, 480, 229), Tap(kContinue, 480, 432)});
    ASSERT_NO_FATAL_FAILURE(Play(0, kRefused, input, {kRefused}, GetParam().locale));
    EXPECT_EQ(OffGolden(0, kRefused, Golden("register-bad-date")), 0) << "31 Feb 2001, the day and month marked, the words under them";
    EXPECT_TRUE(FormsTo("/identity/2.0/gwid/register").empty());
}

// Store: the page of the maker's other game, its picture, its name and its price line, and the
// notice that it cannot be bought here, in the player's language.
TEST_P(DemoLoginFaultsTest, TheStorePageShowsTheProductAndSaysItCannotBeBoughtHere)
{
    constexpr int kStore = 345, kShown = kStore + 10;
    ASSERT_NO_FATAL_FAILURE(Play(0, kShown, AfterTheCalendar({Tap(kStore, kStoreX, kTopRowY)}), {kShown}, GetParam().locale));
    EXPECT_EQ(OffGolden(0, kShown, Golden("store-page")), 0);
}

// The banner's page in the in-app browser: the share button's sheet offers the system's default
// browser and the copy of the link, and its cancel button, in the player's language.
TEST_P(DemoLoginFaultsTest, TheBrowsersShareSheetSpeaksThePlayersLanguage)
{
    constexpr int kAds = 345, kCloseAd = 400, kBanner = 470, kShare = 520, kSheet = 540;
    const std::vector<std::string> input =
        AfterTheCalendar({Tap(kAds, kAdsX, kTopRowY), Tap(kCloseAd, 935, 25), Tap(kBanner, 160, 615), Tap(kShare, 930, 22)});
    ASSERT_NO_FATAL_FAILURE(Play(0, kSheet, input, {kSheet}, GetParam().locale));
    EXPECT_EQ(OffGolden(0, kSheet, Golden("ad-browser-sheet")), 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, DemoLoginFaultsTest, ::testing::Values(Language{"C.UTF-8", ""}, Language{"de_DE.UTF-8", "-de"}),
                         [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.suffix).empty() ? "English" : "German"; });
}  // namespace democlientscreenstests
