// The back key (Escape, a device's back button) and the drawn ways back, played by the player
// program headless in fixed-delta mode with scripted taps and keys: the story strip and its page,
// the special scene, the first carousel view after the star-gated set opened, and walks through the
// screens and dialogs of the menus and of a level, in the game and in each level scene played on
// its own, each left by its own control and by the back key.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Game/Tests/DemoBundles.h"
#include "Game/Tests/DemoFrames.h"
#include "Game/Tests/DemoSaves.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"

namespace demobackkeytests
{
using demoframes::At;
using demoframes::Pixel;
using testsupport::ProgramRun;

// Window points are pixels of the 960 by 640 window, origin top left; the menus' cameras show 32
// pixels a unit around the window's centre, the level's interface camera 64.
constexpr Pixel kMenuGround{51, 102, 102}, kCarouselGround{102, 51, 102}, kGridGround{51, 51, 102}, kCreditsGround{0, 51, 51};
// The face of a blue button (the Back buttons, Read) clear of its word, and the story's page.
constexpr Pixel kBlueFace{51, 102, 204}, kStoryPage{51, 102, 204};
// The pause panel's grey fill left of its Resume button, and the pause button where Play was.
constexpr Pixel kPausePanel{204, 204, 204}, kPauseButton{240, 140, 16};
constexpr int kPausePanelX = 240, kPausePanelY = 390, kCornerX = 896, kCornerY = 461;

bool In(int x, int y, int x0, int y0, int x1, int y1) { return x >= x0 && x < x1 && y >= y0 && y < y1; }

std::vector<std::string> Tap(int frame, int x, int y) { return {"--tap", std::to_string(frame), std::to_string(x), std::to_string(y)}; }
std::vector<std::string> Back(int frame) { return {"--key", std::to_string(frame), "escape"}; }
std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const std::vector<std::string>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The main menu's Play, the first episode at rest, the grid's level 1 (on a fresh save the story
// strip shows from frame 136).
std::vector<std::string> ToLevelOne() { return Joined({Tap(72, 480, 384), Tap(102, 480, 320), Tap(132, 280, 160)}); }
constexpr int kStoryFrame = 136;

class DemoBackKeyTest : public ::testing::Test
{
protected:
    // A run of `frames` frames of the bundle that writes only the frames `read`; its save under its
    // own home (run 1 may share run 0's, `home`).
    void Play(int run, int frames, const std::vector<std::string>& input, const std::vector<int>& read, const std::string& bundle = "game",
              int home = -1)
    {
        const ProgramRun compiled = demobundles::Compiled(bundle);
        ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
        std::vector<std::string> arguments = demoframes::HeadlessRun(PLAYER_PROGRAM, m_Folder, demobundles::Folder(bundle), run, frames);
        const std::vector<std::string> written = demoframes::OnlyFrames(read);
        arguments.insert(arguments.end(), written.begin(), written.end());
        arguments.insert(arguments.end(), input.begin(), input.end());
        const std::string folder = Home(home < 0 ? run : home);
        const ProgramRun played = testsupport::RunProgram(arguments, m_Folder.Path(), {"XDG_DATA_HOME=" + folder, "HOME=" + folder, "LC_ALL=C.UTF-8"});
        ASSERT_EQ(played.exitCode, 0) << played.output;
        demoframes::ExpectCleanOutput(played.output);
    }
    std::string Home(int run) const { return m_Folder.File("home" + std::to_string(run)); }
    testsupport::DecodedPNG Image(int frame, int run = 0) { return demoframes::ReadFrame(m_Folder, run, frame); }
    Pixel Seen(int frame, int x, int y, int run = 0) { return At(Image(frame, run), x, y); }
    // A progress file of those values in run `run`'s save folder, as the game writes it.
    void WriteProgress(int run, const std::vector<std::pair<std::string, int32_t>>& values)
    {
        ASSERT_TRUE(demosaves::WriteProgress(Home(run), values, {"demo_story_offered"}));
    }

    testsupport::TempDirectory m_Folder;
};

// The story strip has a drawn Back button at its top left (4 x 2 at (-12, 8.3)) beside Read and
// Continue. The back key closes the story's page over the strip, as the page's own Back does, and
// on the strip leaves for the level grid, as the strip's Back does.
TEST_F(DemoBackKeyTest, TheStoryStripAndItsPageAreLeftByTheirBackButtonsAndByTheBackKey)
{
    constexpr int kReadTap = 160, kPageFrame = 172, kFirstBack = 180, kStripFrame = 186, kSecondBack = 192, kGridFrame = 200;
    constexpr int kStripBackX = 60, kStripBackY = 54, kReadX = 128, kReadY = 544, kPageBackX = 128, kPageBackY = 558, kPageX = 480, kPageY = 100;
    ASSERT_NO_FATAL_FAILURE(Play(0, kGridFrame + 1, Joined({ToLevelOne(), Tap(kReadTap, kReadX, kReadY), Back(kFirstBack), Back(kSecondBack)}),
                                 {kStoryFrame + 10, kPageFrame, kStripFrame, kGridFrame}));
    EXPECT_EQ(Seen(kStoryFrame + 10, kStripBackX, kStripBackY), kBlueFace) << "the strip's Back button";
    EXPECT_EQ(Seen(kPageFrame, kPageX, kPageY), kStoryPage) << "Read opened the page";
    EXPECT_NE(Seen(kStripFrame, kPageX, kPageY), kStoryPage) << "the back key closed the page";
    EXPECT_EQ(Seen(kStripFrame, kStripBackX, kStripBackY), kBlueFace) << "and left the strip up";
    EXPECT_EQ(Seen(kGridFrame, 5, 5), kGridGround) << "the back key on the strip: the level grid";

    constexpr int kPageBackTap = 180, kStripBackTap = 192;
    ASSERT_NO_FATAL_FAILURE(Play(1, kGridFrame + 1,
                                 Joined({ToLevelOne(), Tap(kReadTap, kReadX, kReadY), Tap(kPageBackTap, kPageBackX, kPageBackY),
                                         Tap(kStripBackTap, kStripBackX, kStripBackY)}),
                                 {kPageFrame, kStripFrame, kGridFrame}));
    EXPECT_EQ(Seen(kPageFrame, kPageX, kPageY, 1), kStoryPage);
    EXPECT_NE(Seen(kStripFrame, kPageX, kPageY, 1), kStoryPage) << "the page's Back closed it";
    EXPECT_EQ(Seen(kGridFrame, 5, 5, 1), kGridGround) << "the strip's Back: the level grid";
}

// The special scene (the credits and the feeding game, the drawer's Credits) has a drawn Back
// button at its lower left (4 x 2 at (-12, -7.6) of its camera) that leads where the back key
// does, to the episode carousel.
TEST_F(DemoBackKeyTest, TheSpecialScenesBackButtonLeadsWhereTheBackKeyDoes)
{
    constexpr int kDrawerTap = 80, kCreditsTap = 130, kCreditsFrame = 150, kBackTap = 160, kCarouselFrame = 180;
    constexpr int kBackX = 60, kBackY = 563;
    ASSERT_NO_FATAL_FAILURE(Play(0, kCarouselFrame + 1, Joined({Tap(kDrawerTap, 896, 48), Tap(kCreditsTap, 832, 416), Tap(kBackTap, kBackX, kBackY)}),
                                 {kCreditsFrame, kCarouselFrame}));
    EXPECT_EQ(Seen(kCreditsFrame, 5, 5), kCreditsGround) << "the special scene";
    EXPECT_EQ(Seen(kCreditsFrame, kBackX, kBackY), kBlueFace) << "its Back button";
    EXPECT_EQ(Seen(kCarouselFrame, 5, 5), kCarouselGround) << "Back: the carousel";
}

// A level scene played on its own is the first and only scene of its build: the back key on its
// results screen starts the level over (its top buttons over its opening, without the tray, which
// comes with building; no results) and names no scene the build does not have (the run's output is
// clean). The props level plays its own input to its results.
TEST_F(DemoBackKeyTest, ALevelSceneOfItsOwnStartsOverByTheBackKeyOnItsResults)
{
    std::vector<std::string> input;
    int resultsFrame = 0;
    const std::vector<std::string> scene = demoframes::SceneInput("props-level");
    for (size_t i = 0; i < scene.size(); ++i)
        if (scene[i] == "--frames" && i + 1 < scene.size())
            resultsFrame = std::stoi(scene[++i]);
        else
            input.push_back(scene[i]);
    ASSERT_GT(resultsFrame, 0) << "the input's frame count";
    const int backKey = resultsFrame + 10, startedOver = backKey + 50;
    input = Joined({input, Back(backKey)});
    ASSERT_NO_FATAL_FAILURE(Play(0, startedOver + 1, input, {resultsFrame, startedOver}, "props-level"));
    // The results' Next face; the tray's engine and the HUD's pause button over the level's start.
    constexpr Pixel kNextFace{0, 153, 0}, kTrayEngine{156, 40, 27}, kPauseFace{74, 111, 165};
    EXPECT_EQ(Seen(resultsFrame, 505, 535), kNextFace) << "the results";
    EXPECT_NE(Seen(startedOver, 505, 535), kNextFace) << "left by the back key";
    EXPECT_NE(Seen(startedOver, 470, 570), kTrayEngine) << "the tray over the level's opening";
    EXPECT_EQ(Seen(startedOver, 480, 32), kPauseFace) << "and its top buttons";
}

// The first carousel view after the second (star-gated) set opened, on the save of a player who
// has done levels 1 to 4: the set glides into the middle with its highlight behind it, and the
// screen is laid out as the next view on the same save (its title, its Back button, the ground
// across the window), the highlight's star aside.
TEST_F(DemoBackKeyTest, TheFirstCarouselViewAfterTheSecondSetOpensIsLaidOutAsTheNext)
{
    constexpr int kView = 180;
    const std::vector<std::pair<std::string, int32_t>> done = {{"counter_a", 5},      {"Demo1_completed", 1}, {"Demo2_completed", 1},
                                                               {"Demo3_completed", 1}, {"Demo4_completed", 1}};
    ASSERT_NO_FATAL_FAILURE(WriteProgress(0, done));
    ASSERT_NO_FATAL_FAILURE(Play(0, kView + 1, Tap(72, 480, 384), {kView}));
    ASSERT_NO_FATAL_FAILURE(Play(1, kView + 1, Tap(72, 480, 384), {kView}, "game", 0));
    const testsupport::DecodedPNG first = Image(kView), next = Image(kView, 1);
    constexpr Pixel kGround{36, 90, 58}, kSetFace{144, 96, 192};
    EXPECT_EQ(At(first, 60, 563), kBlueFace) << "the Back button";
    EXPECT_EQ(At(first, 900, 620), kGround) << "the ground to the right edge";
    EXPECT_EQ(At(first, 480, 320), kSetFace) << "the new set in the middle";
    EXPECT_EQ(At(first, 480, 445), kCarouselGround) << "no flat square behind it, between the star's lower points";
    const auto highlight = [](int x, int y) { return In(x, y, 270, 110, 690, 530); };
    EXPECT_EQ(demoframes::PixelsOffGolden(first, next, 2, highlight), 0) << "laid out as the next view";
    EXPECT_GT(demoframes::PixelsOffGolden(first, next, 2), 1000) << "the highlight shows on the first view only";
}
// The walk: every screen and dialog of the menus and of a level opened and left by its visible
// control and by the back key, in one run on a fresh save, each step checked on the frame before
// the next: the drawer, the more panel with its information panel, support page, achievements and
// help pages, the scores and awards screens, the quit question, the special scene by the drawer's
// Credits and by Extras, the carousel, the grid, the story strip and its page, then level 1's
// build screen with the parts guide, the pause panel and the overview, the run paused and resumed
// by its button and by the key, the pause panel's Menu, and the way back up to the main menu,
// whose Play still answers. A second run leaves level 1's results by the back key.
enum class Screen
{
    Menu, Drawer, More, Info, Support, MoreAwards, Awards, Scores, Help, Quit, Special, Carousel, Grid, Strip, Page, Intro, Building, Book,
    Paused, Overview, Run, Results
};

struct Step
{
    enum Kind
    {
        kTap,
        kKey,
        kSwipe
    } kind;
    int x, y;
    // Frames until the next step; the screen then shows on the frame before it.
    int wait;
    Screen shows;
};

const char* NameOf(Screen screen)
{
    static const char* const names[] = {"menu", "drawer", "more", "info", "support", "more's awards", "awards", "scores", "help", "quit", "special", "carousel",
                                        "grid", "strip", "page", "intro", "building", "book", "paused", "overview", "run", "results"};
    return names[static_cast<int>(screen)];
}

// A level from its intro: the build screen with the parts guide (Close, the key), the pause panel
// (Resume, the key) and the overview (its cross, the key), then the run paused and resumed by its
// button and by the key, and paused once more.
std::vector<Step> LevelWalk()
{
    const Step::Kind tap = Step::kTap, back = Step::kKey, swipe = Step::kSwipe;
    using S = Screen;
    return {{tap, 480, 100, 50, S::Building}, {tap, 77, 38, 40, S::Book}, {tap, 480, 467, 25, S::Building}, {tap, 77, 38, 40, S::Book},
            {back, 0, 0, 25, S::Building}, {tap, 480, 32, 25, S::Paused}, {tap, 320, 318, 25, S::Building}, {tap, 480, 32, 25, S::Paused},
            {back, 0, 0, 25, S::Building}, {swipe, 0, 0, 30, S::Overview}, {tap, 896, 461, 30, S::Building}, {swipe, 0, 0, 30, S::Overview},
            {back, 0, 0, 30, S::Building},
            {tap, 896, 461, 20, S::Run}, {tap, 896, 461, 25, S::Paused}, {tap, 320, 318, 25, S::Run}, {back, 0, 0, 25, S::Paused},
            {back, 0, 0, 25, S::Run}, {back, 0, 0, 25, S::Paused}};
}

class DemoBackKeyWalkTest : public DemoBackKeyTest
{
protected:
    // The steps as the player's input from `first`, and the frame each one's screen is checked on.
    static std::vector<std::string> Input(const std::vector<Step>& steps, int first, std::vector<int>& checked)
    {
        std::vector<std::string> input;
        int frame = first;
        for (const Step& step : steps)
        {
            const std::string at = std::to_string(frame);
            if (step.kind == Step::kTap)
                input.insert(input.end(), {"--tap", at, std::to_string(step.x), std::to_string(step.y)});
            else if (step.kind == Step::kKey)
                input.insert(input.end(), {"--key", at, "escape"});
            else
                input.insert(input.end(), {"--drag", at, "200", "300", "800", "300", "10"});
            frame += step.wait;
            checked.push_back(frame - 1);
        }
        return input;
    }
    // What each screen shows at a few points of the window (and the menus' golden frames).
    bool Shows(Screen screen, int frame, int run)
    {
        const testsupport::DecodedPNG image = Image(frame, run);
        const auto at = [&](int x, int y) { return At(image, x, y); };
        const auto golden = [&](const char* name, const std::function<bool(int, int)>& leftOut = nullptr) {
            return demoframes::FileOffGolden(demoframes::FrameFile(m_Folder, run, frame), demoframes::GoldenFrame(START_SCREEN_DESCRIPTION, name), 2,
                                             leftOut);
        };
        constexpr Pixel kDimmed{15, 31, 31}, kDoneFace{0, 153, 0}, kPanelFill{204, 204, 204}, kDimmedDrawer{90, 100, 120}, kPageBack{204, 51, 51},
                        kCloseRed{204, 0, 0};
        // The row spins while it unfolds again; Extras shows below More once the special scene was opened.
        const auto rowSweep = [](int x, int y) { return In(x, y, 620, 430, 960, 640) || In(x, y, 30, 100, 165, 170); };
        switch (screen)
        {
        case Screen::Menu: return golden("main-menu.png", rowSweep) == 0;
        case Screen::Drawer: return golden("main-menu-drawer.png", rowSweep) == 0;
        case Screen::More: return at(250, 320) == kBlueFace && at(880, 384) == kMenuGround;
        case Screen::Info: return at(800, 384) == kPanelFill && golden("support-page.png") > 1000;
        case Screen::Support: return golden("support-page.png") == 0;
        case Screen::MoreAwards: return at(420, 572) == kDoneFace && at(5, 5) == kDimmed;
        case Screen::Awards: return golden("platform-achievements.png") == 0;
        case Screen::Scores: return golden("platform-leaderboards.png", [](int x, int y) { return In(x, y, 560, 150, 720, 200); }) == 0;
        case Screen::Help: return at(300, 420) == kPanelFill && at(896, 160) == kDimmedDrawer;
        case Screen::Quit: return golden("main-menu-quit.png") == 0;
        case Screen::Special: return at(5, 5) == kCreditsGround && at(60, 563) == kBlueFace;
        case Screen::Carousel: return at(5, 5) == kCarouselGround && at(60, 563) == kBlueFace;
        case Screen::Grid: return at(5, 5) == kGridGround && at(60, 563) == kBlueFace;
        case Screen::Strip: return at(60, 54) == kBlueFace && at(480, 100) != kStoryPage;
        case Screen::Page: return at(480, 100) == kStoryPage && at(128, 558) == kPageBack;
        case Screen::Intro: return at(40, 50) != kBlueFace && at(kPausePanelX, kPausePanelY) != kPausePanel;
        case Screen::Building: return at(40, 50) == kBlueFace && at(kCornerX, kCornerY) == (Pixel{255, 255, 255}) && at(kPausePanelX, kPausePanelY) != kPausePanel;
        case Screen::Book: return at(480, 100) == kPanelFill && at(40, 50) != kBlueFace;
        case Screen::Paused: return at(kPausePanelX, kPausePanelY) == kPausePanel;
        case Screen::Overview: return at(kCornerX - 30, kCornerY) == kCloseRed && at(40, 50) != kBlueFace;
        case Screen::Run: return at(kCornerX, kCornerY) == kPauseButton && at(kPausePanelX, kPausePanelY) != kPausePanel;
        case Screen::Results: return at(400, 522) == (Pixel{255, 254, 253}) && at(kPausePanelX, kPausePanelY) != kPausePanel;
        }
        return false;
    }
    void ExpectWalked(const std::vector<Step>& steps, const std::vector<int>& checked, int run)
    {
        for (size_t i = 0; i < steps.size(); ++i)
            EXPECT_TRUE(Shows(steps[i].shows, checked[i], run)) << "step " << i << ": " << NameOf(steps[i].shows) << " on frame " << checked[i];
    }
};

TEST_F(DemoBackKeyWalkTest, EveryScreenAndDialogIsLeftByItsControlAndByTheBackKeyAndTheMenuStillAnswers)
{
    using S = Screen;
    const Step::Kind tap = Step::kTap, back = Step::kKey;
    std::vector<Step> steps = {
        // The drawer, by its button and by the key.
        {tap, 896, 48, 25, S::Drawer}, {tap, 896, 48, 25, S::Menu}, {tap, 896, 48, 25, S::Drawer}, {back, 0, 0, 25, S::Menu},
        // More, Information, Support: each closed by its Back and by the key.
        {tap, 96, 54, 15, S::More}, {tap, 480, 234, 15, S::Info}, {tap, 240, 288, 15, S::Support}, {tap, 480, 448, 25, S::Info},
        {back, 0, 0, 25, S::More}, {tap, 480, 234, 15, S::Info}, {tap, 240, 288, 15, S::Support}, {back, 0, 0, 25, S::Info},
        {tap, 480, 448, 25, S::More},
        // The achievements (Done, the key) and the help pages (Back, the key), then More itself.
        {tap, 480, 314, 25, S::MoreAwards}, {tap, 480, 572, 25, S::More}, {tap, 480, 314, 25, S::MoreAwards}, {back, 0, 0, 25, S::More},
        {tap, 680, 496, 25, S::Help}, {tap, 480, 512, 25, S::More}, {tap, 680, 496, 25, S::Help}, {back, 0, 0, 25, S::More},
        {tap, 480, 480, 25, S::Menu}, {tap, 96, 54, 25, S::More}, {back, 0, 0, 25, S::Menu},
        // The row's scores and awards screens (Done, the key) and the quit question (Stay, the key).
        {tap, 680, 588, 25, S::Scores}, {tap, 480, 572, 25, S::Menu}, {tap, 680, 588, 25, S::Scores}, {back, 0, 0, 25, S::Menu},
        {tap, 784, 588, 25, S::Awards}, {tap, 480, 572, 25, S::Menu}, {tap, 784, 588, 25, S::Awards}, {back, 0, 0, 25, S::Menu},
        {back, 0, 0, 15, S::Quit}, {tap, 582, 371, 15, S::Menu}, {back, 0, 0, 15, S::Quit}, {back, 0, 0, 15, S::Menu},
        // The special scene by the drawer's Credits (its Back) and by Extras (the key); the carousel's Back and its key.
        {tap, 896, 48, 30, S::Drawer}, {tap, 832, 416, 20, S::Special}, {tap, 60, 563, 25, S::Carousel}, {tap, 96, 563, 25, S::Menu},
        {tap, 96, 134, 20, S::Special}, {back, 0, 0, 25, S::Carousel}, {back, 0, 0, 25, S::Menu},
        // The carousel and the grid (its Back, the key).
        {tap, 480, 384, 30, S::Carousel}, {tap, 480, 320, 15, S::Grid}, {tap, 96, 563, 15, S::Carousel}, {tap, 480, 320, 15, S::Grid},
        {back, 0, 0, 15, S::Carousel}, {tap, 480, 320, 30, S::Grid},
        // The story strip and its page (their Back buttons, the key), then level 1 at once.
        {tap, 280, 160, 24, S::Strip}, {tap, 128, 544, 12, S::Page}, {tap, 128, 558, 20, S::Strip}, {tap, 128, 544, 22, S::Page},
        {back, 0, 0, 20, S::Strip}, {tap, 60, 54, 20, S::Grid}, {tap, 280, 160, 110, S::Intro}};
    // Level 1, left by the pause panel's Menu; back up to the main menu, whose Play answers.
    const std::vector<Step> level = LevelWalk();
    steps.insert(steps.end(), level.begin(), level.end());
    steps.insert(steps.end(), {{tap, 640, 318, 25, S::Grid}, {tap, 96, 563, 25, S::Carousel}, {tap, 96, 563, 25, S::Menu},
                               {tap, 480, 384, 30, S::Carousel}});
    std::vector<int> checked;
    const std::vector<std::string> input = Input(steps, 80, checked);
    ASSERT_NO_FATAL_FAILURE(Play(0, checked.back() + 1, input, checked));
    ExpectWalked(steps, checked, 0);

    // Level 1 built and driven into its goal as on the main path (its results from frame 1122); the
    // back key leaves the results for the grid, the grid's for the carousel, whose Back leads to
    // the main menu, whose Play answers.
    std::vector<std::string> toResults =
        Joined({ToLevelOne(), Tap(150, 480, 320), Tap(160, 832, 544), Tap(273, 480, 100), Tap(453, 896, 461), Tap(473, 64, 461), Tap(478, 192, 461)});
    for (const auto& [frame, x0, x1, y1] : std::vector<std::tuple<int, int, int, int>>{{383, 240, 544, 448}, {398, 360, 416, 448}, {413, 480, 416, 512}, {428, 480, 544, 512}})
        toResults.insert(toResults.end(), {"--drag", std::to_string(frame), std::to_string(x0), "568", std::to_string(x1), std::to_string(y1), "10"});
    const std::vector<Step> fromResults = {{back, 0, 0, 25, S::Grid}, {back, 0, 0, 25, S::Carousel}, {tap, 96, 563, 25, S::Menu},
                                           {tap, 480, 384, 30, S::Carousel}};
    std::vector<int> checkedAfter = {1129};
    const std::vector<std::string> leaving = Input(fromResults, 1130, checkedAfter);
    toResults.insert(toResults.end(), leaving.begin(), leaving.end());
    ASSERT_NO_FATAL_FAILURE(Play(1, checkedAfter.back() + 1, toResults, checkedAfter));
    EXPECT_TRUE(Shows(Screen::Results, 1129, 1)) << "the results";
    ExpectWalked(fromResults, std::vector<int>(checkedAfter.begin() + 1, checkedAfter.end()), 1);
}

// Each level scene played on its own is walked as the game's level 1 is, from its intro to the run
// paused: the same screens and dialogs, left by their controls and by the back key. (Its pause
// panel's Menu leads to the game's menus, which a level scene's bundle does not hold.)
TEST_F(DemoBackKeyWalkTest, EveryLevelSceneOfItsOwnIsLeftByItsControlsAndByTheBackKey)
{
    const std::vector<Step> steps = LevelWalk();
    std::vector<int> checked;
    const std::vector<std::string> input = Input(steps, 110, checked);
    const char* const scenes[] = {"contraption-level", "parts-level", "props-level", "dark-level"};
    std::vector<testsupport::ProgramLaunch> launches;
    for (const char* scene : scenes)
    {
        const ProgramRun compiled = demobundles::Compiled(scene);
        ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
        launches.push_back(demoframes::HeadlessLaunch(m_Folder, demobundles::Folder(scene), static_cast<int>(launches.size()),
                                                      checked.back() + 1, checked, {input}));
    }
    const std::vector<ProgramRun> runs = testsupport::RunProgramsTogether(launches);
    for (int run = 0; run < 4; ++run)
    {
        SCOPED_TRACE(scenes[run]);
        ASSERT_EQ(runs[run].exitCode, 0) << runs[run].output;
        demoframes::ExpectCleanOutput(runs[run].output);
        ExpectWalked(steps, checked, run);
    }
}
}  // namespace demobackkeytests
