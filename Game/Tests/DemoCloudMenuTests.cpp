// The demo's cloud screens as a player meets them (scripts/run.sh --cloud), played by the player
// program headless in fixed-delta mode against the cloud server seeded with the demo's data: the
// main menu's Services, Channel and Promo buttons and the screens they open, each drawn (golden
// frames) and left by its own way back, a back key acting on the top screen alone, and the level's
// leaderboard button opening the level's own board, legible, closed by its button and by the back
// key.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Game/Tests/DemoBundles.h"
#include "Game/Tests/DemoFrames.h"
#include "Game/Tests/DemoSaves.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"
#include "tools/CloudServer/CloudServer.h"

namespace democloudmenutests
{
using demoframes::At;
using demoframes::Pixel;
using testsupport::ProgramRun;

const std::string kGameDescription = (std::filesystem::path(START_SCREEN_DESCRIPTION).parent_path() / "game.json").string();
// 2025-12-31 22:30:00 UTC: day 0 opens at once on a first start.
constexpr int64_t kServerTime = 1767220200;
constexpr Pixel kMenuGround{51, 102, 102};

bool In(int x, int y, int x0, int y0, int x1, int y1) { return x >= x0 && x < x1 && y >= y0 && y < y1; }
// Where the main menu's button row spins while it unfolds again after a panel.
bool ButtonRowSweep(int x, int y) { return In(x, y, 620, 430, 960, 640); }

std::vector<std::string> Tap(int frame, int x, int y) { return {"--tap", std::to_string(frame), std::to_string(x), std::to_string(y)}; }
std::vector<std::string> Key(int frame) { return {"--key", std::to_string(frame), "escape"}; }
std::vector<std::string> Drag(int frame, int x0, int y0, int x1, int y1)
{
    return {"--drag", std::to_string(frame), std::to_string(x0), std::to_string(y0), std::to_string(x1), std::to_string(y1), "10"};
}
std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const std::vector<std::string>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

class DemoCloudMenuTest : public ::testing::Test
{
protected:
    // The build's compiled demo, its data linked into a bundle of the suite's own with the bundle's
    // settings and the sharing dialog's images, as run.sh copies them.
    static void SetUpTestSuite()
    {
        s_Bundle = std::make_unique<testsupport::TempDirectory>();
        const std::filesystem::path game = s_Bundle->File("Game");
        std::filesystem::create_directories(game);
        std::filesystem::create_directory_symlink(demobundles::Folder("game") + "/Data", game / "Data");
        std::filesystem::copy_file(std::filesystem::path(kGameDescription).parent_path() / "Info.json", game / "Info.json");
        std::filesystem::copy(SOCIAL_IMAGES_FOLDER, game / "vantordata", std::filesystem::copy_options::recursive);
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
    std::string Home() const { return m_Folder.File("home"); }

    // A run that writes only the frames `read`; its console holds no error and no script exception.
    void Play(int frames, const std::vector<std::string>& input, const std::vector<int>& read)
    {
        std::vector<std::string> arguments =
            demoframes::HeadlessRun(PLAYER_PROGRAM, m_Folder, s_Bundle->File("Game"), 0, frames);
        const std::vector<std::string> written = demoframes::OnlyFrames(read);
        arguments.insert(arguments.end(), written.begin(), written.end());
        arguments.insert(arguments.end(), {"--cloud-server", m_Server.Url()});
        arguments.insert(arguments.end(), input.begin(), input.end());
        const ProgramRun run = testsupport::RunProgram(arguments, m_Folder.Path(), {"XDG_DATA_HOME=" + Home(), "HOME=" + Home(), "LC_ALL=C.UTF-8"});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        demoframes::ExpectCleanOutput(run.output, {demoframes::kConvertedImageNotice});
        EXPECT_EQ(run.output.find("Not a JPEG"), std::string::npos) << "each image read by its content";
    }
    testsupport::DecodedPNG Image(int frame)
    {
        testsupport::DecodedPNG image;
        std::string error;
        EXPECT_TRUE(testsupport::DecodePNGFile(demoframes::FrameFile(m_Folder, 0, frame), image, &error)) << error;
        return image;
    }
    int OffGolden(int frame, const std::string& golden, const std::function<bool(int, int)>& leftOut = nullptr)
    {
        return demoframes::FileOffGolden(demoframes::FrameFile(m_Folder, 0, frame), demoframes::GoldenFrame(START_SCREEN_DESCRIPTION, golden), 2,
                                         leftOut);
    }
    // The requests the server had whose path holds the text.
    size_t RequestsMentioning(const std::string& text)
    {
        size_t count = 0;
        for (const testsupport::RecordedRequest& request : m_Server.Fake().server().requests())
            count += request.path.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    static std::unique_ptr<testsupport::TempDirectory> s_Bundle;
    testsupport::TempDirectory m_Folder;
    cloudserver::CloudServer m_Server{0};
};

std::unique_ptr<testsupport::TempDirectory> DemoCloudMenuTest::s_Bundle;

// A first start: the calendar's countdown under the strip is legible (its digits as tall as the
// words over it); closed, the menu shows its three drawn cloud buttons with their words. Services
// lists the service's achievements on a framed board, closed by the back key; Channel shows the
// channel's page over the game, whose Back closes it; Promo brings the promotion panel, whose tiles
// show each app's drawing and title, and whose back key closes the panel alone, no quit question;
// the channel's page again, and the back key closes it through the page, no quit question either.
// Play then still answers.
TEST_F(DemoCloudMenuTest, TheCloudMenusScreensAreDrawnAndEachClosesByItsWayBackWithOneBackKeyActingOnce)
{
    // The promotion's content and the channel's page come over the loopback network, and the page
    // opens and closes, in real time: on a loaded machine some frames later than on an idle one.
    // Each is looked for over a window after its tap, long enough on an idle machine, and the next
    // tap comes after the window; the handle is dragged well after the promotion's button.
    constexpr int kPageWait = 250, kCloseWait = 150;
    constexpr int kCollect = 150, kClose = 330, kServices = 340, kServicesBack = 360, kChannel = 375, kChannelShown = kChannel + kPageWait,
                  kChannelBack = kChannelShown + 5, kMenuAgain = kChannelBack + kCloseWait, kPromo = kMenuAgain + 10,
                  kHandleDrag = kPromo + 200, kPromoBack = kHandleDrag + 30, kChannelAgain = kPromoBack + 30,
                  kBackOverPage = kChannelAgain + kPageWait, kMenuAfterKey = kBackOverPage + kCloseWait, kPlay = kMenuAfterKey + 5,
                  kFrames = kPlay + 30;
    constexpr int kServicesX = 333, kChannelX = 480, kPromoX = 627, kButtonsY = 496, kHandleX = 950, kHandleY = 250;
    // The page's own Back, at its upper right.
    constexpr int kPageBackX = 870, kPageBackY = 42;
    const std::vector<std::string> input =
        Joined({Tap(kCollect, 480, 544), Tap(kClose, 896, 544), Tap(kServices, kServicesX, kButtonsY), Key(kServicesBack),
                Tap(kChannel, kChannelX, kButtonsY), Tap(kChannelBack, kPageBackX, kPageBackY), Tap(kPromo, kPromoX, kButtonsY),
                Drag(kHandleDrag, kHandleX, kHandleY, 600, kHandleY), Key(kPromoBack), Tap(kChannelAgain, kChannelX, kButtonsY),
                Key(kBackOverPage), Tap(kPlay, 480, 384)});
    const std::vector<int> page = demoframes::Window(kChannel, kChannelShown), menuAgain = demoframes::Window(kChannelBack, kMenuAgain),
                           pageAgain = demoframes::Window(kChannelAgain, kBackOverPage - 2), menuAfterKey = demoframes::Window(kBackOverPage, kMenuAfterKey);
    ASSERT_NO_FATAL_FAILURE(Play(kFrames, input,
                                 demoframes::Together({{kClose, kClose + 5, kServices + 15, kServicesBack + 10, kHandleDrag + 25, kPromoBack + 25, kFrames},
                                           page, menuAgain, pageAgain, menuAfterKey})));

    // The countdown: "h m s" in the label font, about as tall as the words over the strip.
    const testsupport::DecodedPNG collected = Image(kClose);
    constexpr Pixel kCalendarBlue{51, 102, 204};
    const demoframes::InkBox countdown = demoframes::InkWithin(collected, 300, 445, 660, 485, kCalendarBlue);
    const demoframes::InkBox words = demoframes::InkWithin(collected, 300, 160, 660, 195, kCalendarBlue);
    EXPECT_GE(countdown.Height(), words.Height() * 3 / 4) << "legible: " << countdown.Height() << " rows against " << words.Height();

    const auto cloudButtons = [](int x, int y) { return !In(x, y, 250, 460, 710, 530); };
    EXPECT_EQ(OffGolden(kClose + 5, "menu-cloud-buttons.png", cloudButtons), 0) << "the three drawn buttons with their words";
    EXPECT_EQ(OffGolden(kServices + 15, "services-achievements.png"), 0) << "the service's achievements on their board";
    EXPECT_EQ(OffGolden(kServicesBack + 10, "menu-cloud-buttons.png", ButtonRowSweep), 0) << "the back key closed it, no quit question";
    const auto firstOn = [this](const std::vector<int>& window, const std::string& golden, const std::function<bool(int, int)>& leftOut = nullptr)
    { return demoframes::FirstOnGolden(m_Folder, 0, window, demoframes::GoldenFrame(START_SCREEN_DESCRIPTION, golden), leftOut); };
    EXPECT_GE(firstOn(page, "channel-page.png"), 0) << "the channel's page, its videos listed by its script";
    EXPECT_GT(RequestsMentioning("/files/channel-front.html"), 0u) << "its page loaded";
    EXPECT_GE(firstOn(menuAgain, "menu-cloud-buttons.png", ButtonRowSweep), 0) << "the page's Back closed it";
    const auto panel = [](int x, int y) { return !In(x, y, 680, 200, 960, 430); };
    EXPECT_EQ(OffGolden(kHandleDrag + 25, "promo-panel-open.png", panel), 0) << "the tiles, each app's drawing and title";
    EXPECT_EQ(OffGolden(kPromoBack + 25, "menu-cloud-buttons.png", [](int x, int y) { return In(x, y, 900, 200, 960, 300); }), 0)
        << "the back key closed the panel alone, down to its handle";
    EXPECT_GE(firstOn(pageAgain, "channel-page.png"), 0) << "the page again";
    EXPECT_GE(firstOn(menuAfterKey, "menu-cloud-buttons.png", [](int x, int y) { return In(x, y, 900, 200, 960, 300); }), 0)
        << "the back key closed the channel through its page, no quit question";
    EXPECT_EQ(At(Image(kFrames), 5, 5), (Pixel{102, 51, 102})) << "Play answered: the carousel";
}

// On a save with the first two levels done (the calendar waiting), level 1's leaderboard button
// opens level 1's own board: its seeded times drawn legibly (place, name, time) on a framed board
// over a backdrop that dims the whole level, its part tray too; the back key closes it without
// pausing the level, the board's close button too, and nothing of it stays behind. Level 3's board is never asked for.
TEST_F(DemoCloudMenuTest, TheLevelsLeaderboardButtonOpensItsOwnBoardWhichClosesByItsButtonAndTheBackKey)
{
    ASSERT_TRUE(demosaves::WriteFirstTwoLevelsDone(Home(), true));
    // The board's times come over the loopback in real time: the board is looked for over the frames
    // up to the tap that closes it, a second and more after its button.
    constexpr int kLevel = 136, kBoards = kLevel + 260, kBack = kBoards + 60, kBoardsAgain = kBack + 30, kCloseTap = kBoardsAgain + 60,
                  kFrames = kCloseTap + 30;
    constexpr int kBoardsX = 838, kBoardsY = 32, kCloseX = 707, kCloseY = 154;
    const std::vector<std::string> input = Joined({Tap(72, 480, 384), Tap(102, 480, 320), Tap(132, 280, 160), Tap(kLevel + 109, 480, 100),
                                                   Tap(kBoards, kBoardsX, kBoardsY), Key(kBack), Tap(kBoardsAgain, kBoardsX, kBoardsY),
                                                   Tap(kCloseTap, kCloseX, kCloseY)});
    const std::vector<int> boardWindow = demoframes::Window(kBoards, kBack - 1, 2), boardAgain = demoframes::Window(kBoardsAgain, kCloseTap - 1, 2);
    ASSERT_NO_FATAL_FAILURE(Play(kFrames, input, demoframes::Together({{kBoards - 1, kBack + 20, kFrames}, boardWindow, boardAgain})));
    // Above the build the clouds drift, and right of the board the level's discs turn.
    const auto moving = [](int x, int y) { return y < 140 || (x >= 735 && y < 420); };
    const std::string golden = demoframes::GoldenFrame(START_SCREEN_DESCRIPTION, "board-level-one.png");
    const int shown = demoframes::FirstOnGolden(m_Folder, 0, boardWindow, golden, moving);
    ASSERT_GE(shown, 0) << "level 1's times, place, name and time";
    EXPECT_GE(demoframes::FirstOnGolden(m_Folder, 0, boardAgain, golden, moving), 0) << "the same board again";
    const testsupport::DecodedPNG before = Image(kBoards - 1);
    // The part tray under the board's backdrop: every pixel of its items and counts dimmed, as the
    // backdrop dims the rest of the level.
    const testsupport::DecodedPNG board = Image(shown);
    int undimmed = 0;
    for (int y = 520; y < 615; ++y)
        for (int x = 190; x < 770; ++x)
        {
            const Pixel under = At(before, x, y), over = At(board, x, y);
            const auto dimmed = [](int was, int is) { return is <= was * 2 / 5 + 4; };
            undimmed += dimmed(under.r, over.r) && dimmed(under.g, over.g) && dimmed(under.b, over.b) ? 0 : 1;
        }
    EXPECT_EQ(undimmed, 0) << "the part tray is dimmed under the board";
    const auto sameAsBefore = [&](int frame) { return demoframes::PixelsOffGolden(Image(frame), before, 2, moving); };
    EXPECT_EQ(sameAsBefore(kBack + 20), 0) << "the back key closed it and paused nothing";
    EXPECT_EQ(sameAsBefore(kFrames), 0) << "its close button too, nothing left behind";
    EXPECT_GT(RequestsMentioning("level_time_Demo1"), 0u) << "level 1's board was asked for";
    EXPECT_EQ(RequestsMentioning("level_time_Demo3"), 0u) << "and level 3's never";
}
}  // namespace democloudmenutests
