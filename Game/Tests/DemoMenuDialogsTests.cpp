// The main menu's dialogs and the level's overview as a player meets them, played by the player
// program headless in fixed-delta mode with scripted taps, clicks and keys: the quit question
// answered by its two labelled buttons (drawn as golden frames in both languages), the platform's
// leaderboards and achievements screens drawn and closed, the drawer's sound switch clicked on its
// knob, and the overview of a level closed by its close control and by the back key, each back key
// acted on once. Full screen, headless and in a window of a display without a window manager, leaves
// the frames and the window as they were.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Game/Framework/GameConfig.h"
#include "Game/Tests/DemoBundles.h"
#include "Game/Tests/DemoFrames.h"
#include "Game/Utility/SaveFileStore.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"
#include "TestSupport/VirtualDisplay/VirtualDisplay.h"
#include "TestSupport/WaitFor.h"

namespace demomenudialogstests
{
using demoframes::At;
using demoframes::Pixel;
using testsupport::ProgramRun;

// Window points are pixels of the 960 by 640 window, origin top left; the menus' camera shows 32
// pixels a unit around the window's centre, the level's interface camera 64.
constexpr Pixel kMenuGround{51, 102, 102}, kPlayFill{0, 153, 0};
bool In(int x, int y, int x0, int y0, int x1, int y1) { return x >= x0 && x < x1 && y >= y0 && y < y1; }
// Where the main menu's button row spins while it unfolds.
bool ButtonRowSweep(int x, int y) { return In(x, y, 620, 430, 960, 640); }

class DemoMenuDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const ProgramRun compiled = demobundles::Compiled("game");
        ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    }
    // A run of `frames` frames that writes only the frames `read`; its save under its own home.
    void Play(int run, int frames, std::vector<std::string> input, const std::vector<int>& read, const char* language = "C.UTF-8")
    {
        std::vector<std::string> arguments = demoframes::HeadlessRun(PLAYER_PROGRAM, m_Folder, demobundles::Folder("game"), run, frames);
        const std::vector<std::string> written = demoframes::OnlyFrames(read);
        arguments.insert(arguments.end(), written.begin(), written.end());
        arguments.insert(arguments.end(), input.begin(), input.end());
        const std::string home = Home(run);
        const ProgramRun played =
            testsupport::RunProgram(arguments, m_Folder.Path(), {"XDG_DATA_HOME=" + home, "HOME=" + home, std::string("LC_ALL=") + language});
        ASSERT_EQ(played.exitCode, 0) << played.output;
        demoframes::ExpectCleanOutput(played.output);
        m_LastOutput = played.output;
    }
    std::string Home(int run) const { return m_Folder.File("home" + std::to_string(run)); }
    // The game's player in a window of the display, writing its every frame as run 0's, with the
    // environment given besides the display's.
    std::unique_ptr<testsupport::StartedProgram> StartWindowed(const testsupport::VirtualDisplay& display,
                                                               const std::vector<std::string>& environment)
    {
        std::filesystem::create_directories(m_Folder.File("player"));
        std::vector<std::string> variables = {"DISPLAY=" + display.Name(), "SDL_AUDIODRIVER=dummy"};
        variables.insert(variables.end(), environment.begin(), environment.end());
        return std::make_unique<testsupport::StartedProgram>(
            std::vector<std::string>{PLAYER_PROGRAM, "--bundle", demobundles::Folder("game"), "--png", m_Folder.File("frames0")},
            m_Folder.File("player"), variables);
    }
    testsupport::DecodedPNG Image(int frame, int run = 0)
    {
        testsupport::DecodedPNG image;
        std::string error;
        EXPECT_TRUE(testsupport::DecodePNGFile(demoframes::FrameFile(m_Folder, run, frame), image, &error)) << error;
        return image;
    }
    bool Presented(int frame, int run) const { return std::filesystem::exists(demoframes::FrameFile(m_Folder, run, frame)); }
    int OffGolden(int frame, const std::string& golden, int run = 0, const std::function<bool(int, int)>& leftOut = nullptr)
    {
        return demoframes::FileOffGolden(demoframes::FrameFile(m_Folder, run, frame), demoframes::GoldenFrame(START_SCREEN_DESCRIPTION, golden),
                                         2, leftOut);
    }
    // A progress file of those values in run `run`'s save folder, as the game writes it.
    void WriteProgress(int run, const std::vector<std::pair<std::string, float>>& values)
    {
        const std::filesystem::path folder = Home(run) + "/zelvo/Documents";
        std::filesystem::create_directories(folder);
        managed::Ref<Game::SaveFileStore> store = managed::New<Game::SaveFileStore>(
            managed::String::FromUtf8((folder / "progress.dat").string()), true, Game::GameConfig::Current()->SaveFilePassword);
        for (const auto& [key, value] : values)
            store->SetFloat(managed::String::FromUtf8(key), value);
        ASSERT_TRUE(store->Save());
    }
    managed::Ref<Game::SaveFileStore> Settings(int run)
    {
        const std::string file = Home(run) + "/zelvo/Documents/settings.xml";
        if (!std::filesystem::exists(file))
            return nullptr;
        managed::Ref<Game::SaveFileStore> store =
            managed::New<Game::SaveFileStore>(managed::String::FromUtf8(file), false, managed::String::Empty());
        store->Load();
        return store;
    }

    testsupport::TempDirectory m_Folder;
    std::string m_LastOutput;
};

std::vector<std::string> Tap(int frame, int x, int y) { return {"--tap", std::to_string(frame), std::to_string(x), std::to_string(y)}; }
std::vector<std::string> Key(int frame, const char* key) { return {"--key", std::to_string(frame), key}; }
std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const std::vector<std::string>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The quit question (a 14 x 8 framed panel over the middle of the menu) asks with its words and
// answers with two labelled buttons: Quit (5 x 2 at (-3.2, -1.6)) quits the game, Stay (at (3.2, -1.6))
// closes it. While it shows, a tap on Play beside it starts nothing. In German the same panel with
// its words in German; Return still quits.
TEST_F(DemoMenuDialogsTest, TheQuitQuestionIsAnsweredByItsQuitAndStayButtons)
{
    constexpr int kAsk = 80, kPlayTap = 86, kStayTap = 100, kAskAgain = 110, kQuitTap = 120, kFrames = 200;
    constexpr int kQuitX = 378, kStayX = 582, kButtonsY = 371;
    ASSERT_NO_FATAL_FAILURE(Play(0, kFrames,
                                 Joined({Key(kAsk, "escape"), Tap(kPlayTap, 400, 500), Tap(kStayTap, kStayX, kButtonsY), Key(kAskAgain, "escape"),
                                         Tap(kQuitTap, kQuitX, kButtonsY)}),
                                 {kAsk, kAsk + 2, kPlayTap + 10, kStayTap + 4, kAskAgain + 2, kQuitTap + 2, kQuitTap + 3}));
    EXPECT_EQ(OffGolden(kAsk, "main-menu.png"), 0) << "the menu before the key";
    EXPECT_EQ(OffGolden(kAsk + 2, "main-menu-quit.png"), 0) << "the question, its Quit and Stay buttons";
    EXPECT_EQ(OffGolden(kPlayTap + 10, "main-menu-quit.png"), 0) << "a tap beside the panel leaves it asking";
    EXPECT_EQ(OffGolden(kStayTap + 4, "main-menu.png"), 0) << "Stay closed it";
    EXPECT_EQ(OffGolden(kAskAgain + 2, "main-menu-quit.png"), 0) << "asked again";
    // The button answers as the finger lifts, after the frame after the tap.
    EXPECT_TRUE(Presented(kQuitTap + 2, 0));
    EXPECT_FALSE(Presented(kQuitTap + 3, 0)) << "Quit quit the game";

    constexpr int kReturn = 100;
    ASSERT_NO_FATAL_FAILURE(Play(1, kFrames, Joined({Key(kAsk, "escape"), Key(kReturn, "return")}), {kAsk + 2, kReturn + 1, kReturn + 2},
                                 "de_DE.UTF-8"));
    EXPECT_EQ(OffGolden(kAsk + 2, "main-menu-quit-de.png", 1), 0) << "the question in German";
    const auto words = [](int x, int y) { return In(x, y, 290, 245, 670, 300) || In(x, y, 300, 345, 660, 400) || In(x, y, 230, 120, 730, 195) ||
                                          In(x, y, 320, 215, 640, 262) || In(x, y, 30, 20, 165, 90) || ButtonRowSweep(x, y); };
    EXPECT_EQ(OffGolden(kAsk + 2, "main-menu-quit.png", 1, words), 0) << "the same panel and buttons";
    EXPECT_FALSE(Presented(kReturn + 2, 1)) << "Return quit";
}

// The button row's Scores and Awards open the platform's leaderboards and achievements screens,
// drawn over the dimmed menu as golden frames in both languages: the level boards with the best
// time of the one played, the store's achievement with its progress, the Done button at the foot.
// The back key closes the first and Done the second, and the menu's Play answers afterwards.
TEST_F(DemoMenuDialogsTest, TheScoresAndAwardsScreensShowTheirRowsCloseByBackAndDoneAndLeaveTheMenuAnswering)
{
    constexpr int kScoresTap = 150, kBack = 170, kAwardsTap = 220, kDoneTap = 260, kPlayTap = 290, kFrames = 320;
    constexpr int kScoresX = 680, kAwardsX = 784, kRowY = 588, kDoneX = 480, kDoneY = 572;
    const std::vector<std::string> input = Joined({Tap(kScoresTap, kScoresX, kRowY), Key(kBack, "escape"), Tap(kAwardsTap, kAwardsX, kRowY),
                                                   Tap(kDoneTap, kDoneX, kDoneY), Tap(kPlayTap, 480, 384)});
    for (int run : {0, 1})
        ASSERT_NO_FATAL_FAILURE(WriteProgress(run, {{"Demo1_besttime", 7.95f}}));
    ASSERT_NO_FATAL_FAILURE(Play(0, kFrames, input, {kScoresTap + 10, kBack + 20, kAwardsTap + 10, kDoneTap + 20, kFrames}));
    EXPECT_EQ(OffGolden(kScoresTap + 10, "platform-leaderboards.png"), 0) << "the boards, level 1's with its time";
    EXPECT_EQ(OffGolden(kBack + 20, "main-menu.png"), 0) << "closed by the back key, no quit question";
    EXPECT_EQ(OffGolden(kAwardsTap + 10, "platform-achievements.png"), 0) << "the achievement and its progress";
    EXPECT_EQ(OffGolden(kDoneTap + 20, "main-menu.png"), 0) << "closed by Done";
    EXPECT_EQ(At(Image(kFrames), 5, 5), (Pixel{102, 51, 102})) << "Play answered: the carousel";

    ASSERT_NO_FATAL_FAILURE(Play(1, kAwardsTap + 11, input, {kScoresTap + 10, kAwardsTap + 10}, "de_DE.UTF-8"));
    EXPECT_EQ(OffGolden(kScoresTap + 10, "platform-leaderboards-de.png", 1), 0);
    EXPECT_EQ(OffGolden(kAwardsTap + 10, "platform-achievements-de.png", 1), 0);
}

// More, then Information, then Support: the support page over the information panel (its golden
// frame in both languages), which its Back button closes, and which the back key closes alone,
// leaving the information panel up.
TEST_F(DemoMenuDialogsTest, TheSupportPageOpensOverTheInformationPanelAndClosesByBackAndByTheBackKey)
{
    constexpr int kMoreTap = 80, kInfoTap = 90, kSupportTap = 100, kBackTap = 130, kSecondSupportTap = 140, kBackKey = 160, kFrames = 180;
    constexpr int kSupportX = 240, kSupportY = 288, kBackX = 480, kBackY = 448;
    // A point of the information panel outside the more panel.
    constexpr int kInfoOnlyX = 800, kInfoOnlyY = 384;
    constexpr Pixel kPanelFill{204, 204, 204};
    const std::vector<std::string> input = Joined({Tap(kMoreTap, 96, 54), Tap(kInfoTap, 480, 234), Tap(kSupportTap, kSupportX, kSupportY),
                                                   Tap(kBackTap, kBackX, kBackY), Tap(kSecondSupportTap, kSupportX, kSupportY), Key(kBackKey, "escape")});
    ASSERT_NO_FATAL_FAILURE(Play(0, kFrames, input, {kSupportTap - 2, kSupportTap + 4, kBackTap + 4, kSecondSupportTap + 4, kBackKey + 4}));
    EXPECT_GT(OffGolden(kSupportTap - 2, "support-page.png"), 1000) << "the information panel, no page yet";
    EXPECT_EQ(OffGolden(kSupportTap + 4, "support-page.png"), 0) << "the support page";
    for (int frame : {kSupportTap - 2, kBackTap + 4, kBackKey + 4})
    {
        EXPECT_EQ(OffGolden(frame, "support-page.png", 0), OffGolden(kSupportTap - 2, "support-page.png", 0)) << "the page closed, frame " << frame;
        EXPECT_EQ(At(Image(frame), kInfoOnlyX, kInfoOnlyY), kPanelFill) << "the information panel up, frame " << frame;
    }
    EXPECT_EQ(OffGolden(kSecondSupportTap + 4, "support-page.png"), 0) << "opened again";

    ASSERT_NO_FATAL_FAILURE(Play(1, kSupportTap + 5, input, {kSupportTap + 4}, "de_DE.UTF-8"));
    EXPECT_EQ(OffGolden(kSupportTap + 4, "support-page-de.png", 1), 0) << "in German";
}

// A mouse click on the drawer's sound switch (a press held five frames, no move) on its knob turns
// the sound off: the knob goes to the off end and the setting is saved off.
TEST_F(DemoMenuDialogsTest, AClickOnTheSoundSwitchsKnobTurnsTheSoundOff)
{
    constexpr int kDrawerTap = 80, kClick = 110, kFrames = 140;
    constexpr int kOnEndX = 864, kOffEndX = 800, kSwitchY = 224;
    ASSERT_NO_FATAL_FAILURE(Play(0, kFrames,
                                 Joined({Tap(kDrawerTap, 896, 48),
                                         {"--drag", std::to_string(kClick), std::to_string(kOnEndX), std::to_string(kSwitchY), std::to_string(kOnEndX),
                                          std::to_string(kSwitchY), "5"}}),
                                 {kClick, kFrames}));
    EXPECT_EQ(At(Image(kClick), kOnEndX, kSwitchY), kPlayFill) << "the knob at the on end";
    EXPECT_EQ(At(Image(kFrames), kOffEndX, kSwitchY), kPlayFill) << "the knob at the off end";
    managed::Ref<Game::SaveFileStore> settings = Settings(0);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->GetInt(managed::String::FromUtf8("sound_on"), -1), 0) << "the sound setting is off";
}

// The overview of level 1, opened by a swipe across the build screen, shows the goal panel (its
// tile at (0, 2.5) of the interface camera, the goal's drawn core on it) and a red close button where Play was; the close
// button returns to building with the goal panel gone. A second swipe and the back key also return
// to building, and that one key does nothing more: no pause panel follows.
TEST_F(DemoMenuDialogsTest, TheOverviewClosesByItsCloseButtonAndByTheBackKeyAndTakesItsGoalPanelAlong)
{
    constexpr int kSwipe = 300, kCloseTap = 340, kSecondSwipe = 370, kBack = 400, kFrames = 440;
    constexpr int kCloseX = 896, kCloseY = 461, kGoalX = 455, kGoalY = 160, kGuideX = 40, kGuideY = 50;
    const std::vector<std::string> input = Joined({Tap(72, 480, 384), Tap(102, 480, 320), Tap(132, 280, 160), Tap(150, 480, 320), Tap(160, 832, 544),
                                                   Tap(273, 480, 100), {"--drag", std::to_string(kSwipe), "200", "300", "800", "300", "10"},
                                                   Tap(kCloseTap, kCloseX, kCloseY),
                                                   {"--drag", std::to_string(kSecondSwipe), "200", "300", "800", "300", "10"}, Key(kBack, "escape")});
    ASSERT_NO_FATAL_FAILURE(Play(0, kFrames, input, {kSwipe - 1, kCloseTap - 1, kCloseTap + 20, kBack - 1, kBack + 20, kFrames}));
    constexpr Pixel kGoalCore{122, 74, 0}, kCloseRed{204, 0, 0}, kGuideBlue{51, 102, 204};
    const testsupport::DecodedPNG building = Image(kSwipe - 1), overview = Image(kCloseTap - 1);
    EXPECT_NE(At(building, kGoalX, kGoalY), kGoalCore) << "no goal panel while building";
    EXPECT_EQ(At(overview, kGoalX, kGoalY), kGoalCore) << "the overview's goal panel";
    EXPECT_EQ(At(overview, kCloseX - 30, kCloseY), kCloseRed) << "its close button";
    EXPECT_NE(At(overview, kGuideX, kGuideY), kGuideBlue) << "no Guide in the overview";
    for (int frame : {kCloseTap + 20, kBack + 20, kFrames})
    {
        const testsupport::DecodedPNG image = Image(frame);
        EXPECT_EQ(At(image, kGuideX, kGuideY), kGuideBlue) << "building again, frame " << frame;
        EXPECT_NE(At(image, kGoalX, kGoalY), kGoalCore) << "the goal panel gone, frame " << frame;
        EXPECT_NE(At(image, kCloseX - 30, kCloseY), kCloseRed) << "and the close button, frame " << frame;
    }
    EXPECT_EQ(At(Image(kBack - 1), kGoalX, kGoalY), kGoalCore) << "the second overview";
    EXPECT_EQ(OffGolden(kFrames, "overview-closed.png"), 0) << "the build screen, no pause panel over it";
}

// The walk: every screen and dialog of the main menu opened and left by its visible way back, in
// one run: the drawer (its button again), the more panel with its information panel and support
// page, the platform's achievements screen and the help pages, each closed by its own button; the
// button row's scores and awards screens (Done); the quit question (Stay). Each closed one leaves
// the screen below as it was (the menu its golden frame, with no services button without the cloud
// services), and Play still answers at the end.
TEST_F(DemoMenuDialogsTest, EveryMainMenuScreenOpensAndClosesByItsWayBackAndPlayStillAnswers)
{
    struct Step
    {
        int frame, x, y;
    };
    const std::vector<Step> taps = {{80, 896, 48},   {110, 896, 48},  {140, 96, 54},   {150, 480, 234}, {160, 240, 288}, {170, 480, 448},
                                    {180, 480, 448}, {215, 480, 314}, {240, 480, 572}, {260, 680, 496}, {280, 480, 512}, {300, 480, 480},
                                    {320, 680, 588}, {340, 480, 572}, {370, 784, 588}, {390, 480, 572}, {430, 582, 371}, {450, 480, 384}};
    std::vector<std::string> input = Key(420, "escape");
    for (const Step& step : taps)
        for (const std::string& word : Tap(step.frame, step.x, step.y))
            input.push_back(word);
    const std::vector<int> read = {104, 135, 146, 156, 166, 176, 210, 225, 255, 270, 290, 310, 330, 360, 380, 410, 424, 440, 480};
    ASSERT_NO_FATAL_FAILURE(Play(0, 481, input, read));
    constexpr Pixel kMoreFill{51, 102, 204}, kPanelFill{204, 204, 204}, kHelpPage{204, 204, 204};
    const auto morePanel = [&](int frame) { return At(Image(frame), 250, 320) == kMoreFill && At(Image(frame), 880, 384) == kMenuGround; };
    const auto infoPanel = [&](int frame) { return At(Image(frame), 800, 384) == kPanelFill; };
    EXPECT_EQ(OffGolden(104, "main-menu-drawer.png"), 0) << "the drawer";
    EXPECT_EQ(OffGolden(135, "main-menu.png"), 0) << "its button closed it";
    EXPECT_TRUE(morePanel(146)) << "the more panel";
    EXPECT_TRUE(infoPanel(156)) << "the information panel";
    EXPECT_EQ(OffGolden(166, "support-page.png"), 0) << "the support page";
    EXPECT_TRUE(infoPanel(176)) << "Back: the information panel again";
    EXPECT_GT(OffGolden(176, "support-page.png"), 1000);
    EXPECT_TRUE(morePanel(210)) << "Back: the more panel again";
    EXPECT_EQ(At(Image(225), 420, 572), (Pixel{0, 153, 0})) << "the achievements screen's Done";
    EXPECT_NE(At(Image(225), 250, 320), kMoreFill) << "over the dimmed more panel";
    EXPECT_TRUE(morePanel(255)) << "Done: the more panel again";
    EXPECT_EQ(At(Image(270), 300, 420), kHelpPage) << "the help pages";
    EXPECT_TRUE(morePanel(290)) << "Back: the more panel again";
    EXPECT_EQ(OffGolden(310, "main-menu.png", 0, ButtonRowSweep), 0) << "Back: the menu (its row unfolding again), no services button without the cloud services";
    EXPECT_EQ(OffGolden(330, "platform-leaderboards.png", 0, [](int x, int y) { return In(x, y, 560, 150, 720, 200); }), 0) << "the boards";
    EXPECT_EQ(OffGolden(360, "main-menu.png"), 0) << "Done: the menu";
    EXPECT_EQ(OffGolden(380, "platform-achievements.png"), 0) << "the achievements";
    EXPECT_EQ(OffGolden(410, "main-menu.png"), 0) << "Done: the menu";
    EXPECT_EQ(OffGolden(424, "main-menu-quit.png"), 0) << "the quit question";
    EXPECT_EQ(OffGolden(440, "main-menu.png"), 0) << "Stay: the menu";
    EXPECT_EQ(At(Image(480), 5, 5), (Pixel{102, 51, 102})) << "Play answered: the carousel";
}
// The maker's pages need a program of the system that opens web pages, which a headless run (and a
// desktop without one) lacks: the information panel's Privacy (at (0, 1) of the panel) and News
// (at (7.5, 1)) and the button row's Games each still ask for their page (told at the exit) and say
// on a notice, in the menu's language, that it cannot be opened here. The notice's Back (at (0, -1.6))
// and the back key close it, leaving the panel or the menu below answering.
TEST_F(DemoMenuDialogsTest, ThePagesThatCannotBeOpenedHereSaySoOnANoticeThatBackAndTheBackKeyClose)
{
    constexpr int kPrivacyTap = 100, kNoticeBackTap = 115, kNewsTap = 125, kBackKey = 140, kInfoBackTap = 150, kMoreBackTap = 180,
                  kGamesTap = 200, kGamesBack = 220, kFrames = 240;
    constexpr int kNoticeBackX = 480, kNoticeBackY = 371, kInfoOnlyX = 800, kInfoOnlyY = 384;
    constexpr Pixel kPanelFill{204, 204, 204};
    const std::vector<std::string> input =
        Joined({Tap(80, 96, 54), Tap(90, 480, 234), Tap(kPrivacyTap, 480, 288), Tap(kNoticeBackTap, kNoticeBackX, kNoticeBackY),
                Tap(kNewsTap, 720, 288), Key(kBackKey, "escape"), Tap(kInfoBackTap, 480, 448), Tap(kMoreBackTap, 480, 480),
                Tap(kGamesTap, 886, 589), Key(kGamesBack, "escape")});
    ASSERT_NO_FATAL_FAILURE(Play(0, kFrames, input,
                                 {kPrivacyTap - 2, kPrivacyTap + 4, kNoticeBackTap + 4, kNewsTap + 4, kBackKey + 4, kGamesTap + 6, kFrames}));
    EXPECT_EQ(OffGolden(kPrivacyTap + 4, "page-notice.png"), 0) << "Privacy: the notice over the information panel";
    EXPECT_GT(OffGolden(kPrivacyTap - 2, "page-notice.png"), 1000) << "no notice before";
    for (int frame : {kNoticeBackTap + 4, kBackKey + 4})
    {
        EXPECT_EQ(At(Image(frame), kInfoOnlyX, kInfoOnlyY), kPanelFill) << "the information panel up, frame " << frame;
        EXPECT_EQ(OffGolden(frame, "page-notice.png"), OffGolden(kPrivacyTap - 2, "page-notice.png")) << "the notice closed, frame " << frame;
    }
    EXPECT_EQ(OffGolden(kNewsTap + 4, "page-notice.png"), 0) << "News: the same notice";
    EXPECT_EQ(OffGolden(kGamesTap + 6, "page-notice.png", 0, [](int x, int y) { return !In(x, y, 270, 210, 690, 430); }), 0)
        << "Games: the notice over the menu";
    EXPECT_EQ(OffGolden(kFrames, "main-menu.png", 0, ButtonRowSweep), 0) << "the back key closed it, no quit question";
    for (const char* page : {"privacy", "news", "more-games"})
        EXPECT_NE(m_LastOutput.find(std::string("asked to open https://zelvo.example/") + page + "\n"), std::string::npos) << page;

    ASSERT_NO_FATAL_FAILURE(Play(1, kPrivacyTap + 5, input, {kPrivacyTap + 4}, "de_DE.UTF-8"));
    EXPECT_EQ(OffGolden(kPrivacyTap + 4, "page-notice-de.png", 1), 0) << "in German";
}
// The more panel's Full screen (7 x 2 at (0, -2.5) of the panel) makes a desktop's window fill the
// screen and back. A headless run has no window to change: its frames keep their size and the
// menu its layout, so after two presses the colour bar still fans out its three 41-pixel tiles at
// their places within the panel, the first with the chosen dot.
TEST_F(DemoMenuDialogsTest, FullScreenTwiceLeavesAHeadlessRunsFramesAndTheColourTilesAsTheyWere)
{
    constexpr int kFullScreenTaps[2] = {90, 100}, kBarTap = 110, kFrames = 130;
    ASSERT_NO_FATAL_FAILURE(Play(0, kFrames,
                                 Joined({Tap(80, 96, 54), Tap(kFullScreenTaps[0], 480, 392), Tap(kFullScreenTaps[1], 480, 392),
                                         Tap(kBarTap, 272, 496)}),
                                 {kFullScreenTaps[0] + 4, kFrames}));
    constexpr Pixel kMoreFill{51, 102, 204}, kDot{204, 204, 204}, kTiles[3] = {{255, 204, 0}, {204, 51, 51}, {51, 153, 204}};
    const testsupport::DecodedPNG toggled = Image(kFullScreenTaps[0] + 4), fanned = Image(kFrames);
    EXPECT_EQ(toggled.width, 960);
    EXPECT_EQ(toggled.height, 640);
    EXPECT_EQ(At(toggled, 250, 320), kMoreFill) << "the more panel as it was";
    EXPECT_EQ(At(fanned, 232, 336), kDot) << "the first tile's dot";
    // Each tile's fill from 18 pixels left of its middle to 18 right: a tile of 41 pixels, not a dot.
    for (int tile = 0; tile < 3; ++tile)
        for (int dx : {-18, 18})
            EXPECT_EQ(At(fanned, 232 + 48 * tile + dx, 350), kTiles[tile]) << "tile " << tile << " at " << dx;
}

// The more panel closed by its Back and opened again: its colour bar fans out its tiles whole again,
// each 41 pixels wide, not at the size the panel's closing left them.
TEST_F(DemoMenuDialogsTest, TheColourTilesFanOutWholeAfterTheMorePanelWasClosedAndOpenedAgain)
{
    constexpr int kBackTap = 100, kMoreAgainTap = 130, kBarTap = 160, kFrames = 190;
    ASSERT_NO_FATAL_FAILURE(
        Play(0, kFrames, Joined({Tap(80, 96, 54), Tap(kBackTap, 480, 478), Tap(kMoreAgainTap, 96, 54), Tap(kBarTap, 272, 496)}), {kFrames}));
    constexpr Pixel kTiles[3] = {{255, 204, 0}, {204, 51, 51}, {51, 153, 204}};
    const testsupport::DecodedPNG fanned = Image(kFrames);
    for (int tile = 0; tile < 3; ++tile)
        for (int dx : {-18, 18})
            EXPECT_EQ(At(fanned, 232 + 48 * tile + dx, 350), kTiles[tile]) << "tile " << tile << " at " << dx;
}

// The player in a window of a display of its own that runs no window manager, played by the mouse:
// every presented frame written, in order, each file whole once it is there.
class WindowedMenu
{
public:
    WindowedMenu(const testsupport::TempDirectory& folder, testsupport::VirtualDisplay& display, unsigned long window)
        : m_Folder(folder), m_Display(display), m_Window(window)
    {
    }
    int LastFrame()
    {
        while (std::filesystem::exists(demoframes::FrameFile(m_Folder, 0, m_Last + 1)))
            ++m_Last;
        return m_Last;
    }
    bool FramesPass(int count, double seconds = 60)
    {
        const int from = LastFrame();
        return testsupport::WaitFor([&] { return LastFrame() >= from + count; }, seconds);
    }
    testsupport::DecodedPNG Shown()
    {
        testsupport::DecodedPNG image;
        testsupport::DecodePNGFile(demoframes::FrameFile(m_Folder, 0, LastFrame()), image);
        return image;
    }
    bool WaitUntilShown(int x, int y, Pixel colour, double seconds = 60)
    {
        return testsupport::WaitFor([&] { return LastFrame() > 0 && At(Shown(), x, y) == colour; }, seconds);
    }
    // The left button pressed and released at the window point, each held for a few frames.
    bool Click(int x, int y)
    {
        return m_Display.PressButton(m_Window, x, y) && FramesPass(3) && m_Display.ReleaseButton(m_Window, x, y) && FramesPass(3);
    }

private:
    const testsupport::TempDirectory& m_Folder;
    testsupport::VirtualDisplay& m_Display;
    unsigned long m_Window;
    int m_Last = 0;
};

// Without a window manager a window cannot fill the screen: More, then Full screen, leaves the window
// of 960 x 640 as it was, its frames of that size with the menu where it was, and the mouse still
// answers there: Back closes the panel.
TEST_F(DemoMenuDialogsTest, FullScreenWithoutAWindowManagerLeavesTheWindowAsItWasAndAnsweringTheMouse)
{
    testsupport::VirtualDisplay display(m_Folder.Path());
    if (display.Name().empty())
        GTEST_SKIP() << "no X server of our own can start here";
    const std::string home = Home(0);
    const std::unique_ptr<testsupport::StartedProgram> started = StartWindowed(display, {"XDG_DATA_HOME=" + home, "HOME=" + home});
    testsupport::StartedProgram& player = *started;
    ASSERT_TRUE(player.Started());
    const unsigned long window = display.WaitForTitledWindow(120);
    ASSERT_NE(window, 0u) << "no window on the display: " << player.Output();
    WindowedMenu menu(m_Folder, display, window);
    constexpr Pixel kMoreButton{204, 102, 0}, kMoreFill{51, 102, 204};
    ASSERT_TRUE(menu.WaitUntilShown(96, 54, kMoreButton, 120)) << "no main menu: " << player.Output();

    ASSERT_TRUE(menu.Click(96, 54));
    ASSERT_TRUE(menu.WaitUntilShown(240, 300, kMoreFill)) << "the more panel did not open";
    ASSERT_TRUE(menu.Click(480, 394)) << "Full screen";
    ASSERT_TRUE(menu.Click(480, 478)) << "Back";
    EXPECT_TRUE(menu.WaitUntilShown(480, 382, kPlayFill)) << "Back did not close the panel: the mouse no longer answers";
    const testsupport::DecodedPNG shown = menu.Shown();
    EXPECT_EQ(shown.width, 960);
    EXPECT_EQ(shown.height, 640);
    EXPECT_EQ(At(shown, 96, 54), kMoreButton) << "the menu's layout moved";
    int width = 0, height = 0;
    ASSERT_TRUE(display.WindowSize(window, width, height));
    EXPECT_EQ(width, 960);
    EXPECT_EQ(height, 640);

    const ProgramRun ended = player.Stop(SIGTERM);
    EXPECT_EQ(ended.exitCode, 0) << ended.output;
    demoframes::ExpectCleanOutput(ended.output);
}
}  // namespace demomenudialogstests

namespace demomenudialogstests
{
// On a desktop whose named browser cannot start (its handler's BROWSER is a program that fails),
// the information panel's Privacy hands the page to the system, whose handler ends in failure: the
// notice then says the page cannot be opened here, over the information panel, and its Back closes it.
TEST_F(DemoMenuDialogsTest, APageTheDesktopsBrowserCannotOpenIsToldByTheNotice)
{
    testsupport::VirtualDisplay display(m_Folder.Path());
    if (display.Name().empty())
        GTEST_SKIP() << "no X server of our own can start here";
    const std::string home = Home(0);
    // A desktop's handler of web addresses, whose browser is a program that fails at once.
    const std::string applications = home + "/.local/share/applications";
    std::filesystem::create_directories(applications);
    const auto write = [](const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(testsupport::WriteFileText(path, text)) << path;
    };
    write(applications + "/failing-browser.desktop",
          "[Desktop Entry]\nType=Application\nName=Failing browser\nExec=false %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n");
    write(home + "/.config/mimeapps.list",
          "[Default Applications]\nx-scheme-handler/http=failing-browser.desktop\nx-scheme-handler/https=failing-browser.desktop\n");
    const std::unique_ptr<testsupport::StartedProgram> started = StartWindowed(
        display, {"XDG_DATA_HOME=" + home + "/.local/share", "XDG_CONFIG_HOME=" + home + "/.config", "HOME=" + home, "BROWSER=false"});
    testsupport::StartedProgram& player = *started;
    ASSERT_TRUE(player.Started());
    const unsigned long window = display.WaitForTitledWindow(120);
    ASSERT_NE(window, 0u) << "no window on the display: " << player.Output();
    WindowedMenu menu(m_Folder, display, window);
    constexpr Pixel kMoreButton{204, 102, 0}, kMoreFill{51, 102, 204}, kPanelFill{204, 204, 204}, kNoticeBack{0, 153, 0};
    constexpr int kInfoOnlyX = 800, kInfoOnlyY = 384, kNoticeBackX = 480, kNoticeBackY = 371;
    ASSERT_TRUE(menu.WaitUntilShown(96, 54, kMoreButton, 120)) << "no main menu: " << player.Output();
    ASSERT_TRUE(menu.Click(96, 54));
    ASSERT_TRUE(menu.WaitUntilShown(240, 300, kMoreFill)) << "the more panel did not open";
    ASSERT_TRUE(menu.Click(480, 234)) << "Information";
    ASSERT_TRUE(menu.WaitUntilShown(kInfoOnlyX, kInfoOnlyY, kPanelFill)) << "the information panel did not open";
    ASSERT_TRUE(menu.Click(480, 288)) << "Privacy";
    EXPECT_TRUE(menu.WaitUntilShown(kNoticeBackX - 40, kNoticeBackY, kNoticeBack, 30)) << "no notice of the page not opened";
    ASSERT_TRUE(menu.Click(kNoticeBackX, kNoticeBackY)) << "the notice's Back";
    EXPECT_TRUE(menu.WaitUntilShown(kNoticeBackX - 40, kNoticeBackY, kPanelFill, 30)) << "the notice closed";

    const ProgramRun ended = player.Stop(SIGTERM);
    EXPECT_EQ(ended.exitCode, 0) << ended.output;
    demoframes::ExpectCleanOutput(ended.output);
}
}  // namespace demomenudialogstests
