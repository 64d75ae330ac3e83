// The star-gated second set, Hill Country, played by the player program headless in fixed-delta
// mode on the save of a player whose stars opened it: its card in the carousel leads to the set's
// level grid (its title, three levels, the first open), and its levels are the demo's props, dark
// and parts level scenes, each built and driven with its own scene's scripted input to its results
// (its star, and Next to the set's next level; after the last, Menu back to the set's grid, where
// every level is open now); the save keeps each level done, and the set's card then counts the
// stars its levels earned, also after a restart. Each level has the record button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Framework/GameConfig.h"
#include "Game/Tests/DemoBundles.h"
#include "Game/Tests/DemoFrames.h"
#include "Game/Tests/DemoSaves.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"
#include "Game/Utility/SaveFileStore.h"

namespace demosecondsettests
{
using demoframes::At;
using demoframes::Pixel;

// The main menu's Play, the open set in the carousel's middle, its grid's first cell; the menus'
// cameras show 32 pixels a unit around the window's centre (480, 320).
constexpr int kPlayTap = 72, kSetTap = 110, kGridFrame = 140, kFirstLevelTap = 150;
// Each level's first frame, the frame its results are up, and the tap on the results' right button
// (1.25, -3.2) of the interface camera, 64 pixels a unit: Next, and Menu after the last level.
constexpr int kLevelFrames[3] = {154, 1385, 2485};
constexpr int kResultsFrames[3] = {1300, 2440, 3500};
constexpr int kRightButtonTaps[3] = {1380, 2480, 3560};
// The grid's Back (lower left) leads to the carousel, the set's card in its middle; a restart on the
// same save shows the carousel again from the main menu's Play.
constexpr int kGridAgainFrame = 3640, kGridBackTap = 3650, kCarouselFrame = 3700, kFrames = kCarouselFrame + 1;
constexpr int kGridBackX = 96, kGridBackY = 563, kRestartCarouselFrame = 105;
constexpr int kRightButtonX = 544, kRightButtonY = 525;
// The grid's three cells, a row centred under its title: their number's stroke, the lock of a closed
// level left of a cell's middle.
constexpr int kCellX[3] = {347, 480, 613};
constexpr Pixel kGridGround{51, 51, 102}, kNumber{255, 255, 255}, kLockBody{85, 85, 85};
// The results' right button's face, left of its word: Next green, Menu blue; the dark level's night.
constexpr Pixel kNextFace{0, 153, 0}, kMenuFace{51, 102, 204}, kNight{0, 0, 51}, kRecordDot{232, 49, 42};

// The scene's scripted input (its level from frame 1) moved to start with the level's first frame.
std::vector<std::string> LevelInput(const std::vector<std::string>& scene, int levelFrame)
{
    std::vector<std::string> input;
    for (size_t i = 0; i < scene.size(); ++i)
    {
        if (scene[i] == "-fixedDeltaTime" || scene[i] == "--frames")
        {
            ++i;
            continue;
        }
        input.push_back(scene[i]);
        if ((scene[i] == "--tap" || scene[i] == "--drag") && i + 1 < scene.size())
            input.push_back(std::to_string(std::stoi(scene[++i]) + levelFrame - 1));
    }
    return input;
}

// The dark level has no scripted input of its own to its results: the props level's machine (a
// frame, the engine, two wheels) from its tray of four items 120 pixels apart from x = 300, Play and
// the controls.
std::vector<std::string> DarkLevelInput()
{
    return {"--tap", "110", "480", "100", "--drag", "220", "300", "568", "544", "448", "10", "--drag", "235", "420", "568", "416", "448", "10",
            "--drag", "250", "540", "568", "416", "512", "10", "--drag", "265", "540", "568", "544", "512", "10",
            "--tap", "290", "896", "461", "--tap", "310", "64", "461", "--tap", "315", "192", "461"};
}

TEST(DemoSecondSetTest, HillCountrysGridLeadsThroughThePropsDarkAndPartsLevelsEachToItsResults)
{
    const testsupport::ProgramRun compiled = demobundles::Compiled("game");
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    testsupport::TempDirectory folder;
    const std::string home = folder.File("home");
    ASSERT_TRUE(demosaves::WriteProgress(home, {{"counter_a", 4}, {"Demo1_completed", 1}, {"Demo1_rating", 1}}, {"demo_story_offered"}));

    std::vector<std::string> input = {"--tap", std::to_string(kPlayTap), "480", "384", "--tap", std::to_string(kSetTap), "480", "320",
                                      "--tap", std::to_string(kFirstLevelTap), std::to_string(kCellX[0]), "160"};
    const std::vector<std::vector<std::string>> levels = {demoframes::SceneInput("props-level"), DarkLevelInput(),
                                                          demoframes::SceneInput("parts-level")};
    for (int level = 0; level < 3; ++level)
    {
        const std::vector<std::string> played = LevelInput(levels[level], kLevelFrames[level]);
        input.insert(input.end(), played.begin(), played.end());
        input.insert(input.end(), {"--tap", std::to_string(kRightButtonTaps[level]), std::to_string(kRightButtonX), std::to_string(kRightButtonY)});
    }
    input.insert(input.end(), {"--tap", std::to_string(kGridBackTap), std::to_string(kGridBackX), std::to_string(kGridBackY)});
    std::vector<int> read = {kGridFrame, kGridAgainFrame, kCarouselFrame};
    for (int level = 0; level < 3; ++level)
        read.insert(read.end(), {kLevelFrames[level] + 300, kResultsFrames[level]});
    std::vector<std::string> arguments = demoframes::HeadlessRun(PLAYER_PROGRAM, folder, demobundles::Folder("game"), 0, kFrames);
    const std::vector<std::string> written = demoframes::OnlyFrames(read);
    arguments.insert(arguments.end(), written.begin(), written.end());
    arguments.insert(arguments.end(), input.begin(), input.end());
    const testsupport::ProgramRun run = testsupport::RunProgram(arguments, folder.Path(), {"XDG_DATA_HOME=" + home, "HOME=" + home, "LC_ALL=C.UTF-8"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    demoframes::ExpectCleanOutput(run.output);

    const testsupport::DecodedPNG grid = demoframes::ReadFrame(folder, 0, kGridFrame);
    EXPECT_EQ(At(grid, 5, 5), kGridGround) << "the set's grid";
    const demoframes::InkBox title = demoframes::InkWithin(grid, 340, 30, 620, 72, At(grid, 360, 40));
    EXPECT_GE(title.Height(), 14) << "its title on its board";
    EXPECT_EQ(At(grid, kCellX[0], 160), kNumber) << "level 1 open";
    for (const int cell : {1, 2})
        EXPECT_EQ(At(grid, kCellX[cell] - 12, 178), kLockBody) << "level " << cell + 1 << " locked";

    // Each level is its scene, seen in its run: the props level's coin counter, the dark level's
    // night, the parts level's second tray row; each ends on its results with the button to go on.
    EXPECT_EQ(At(demoframes::ReadFrame(folder, 0, kLevelFrames[0] + 300), 160, 133), (Pixel{255, 204, 0})) << "the props level's coin";
    EXPECT_EQ(At(demoframes::ReadFrame(folder, 0, kLevelFrames[1] + 300), 5, 300), kNight) << "the dark level";
    EXPECT_EQ(At(demoframes::ReadFrame(folder, 0, kLevelFrames[2] + 300), 40, 610), (Pixel{106, 58, 168})) << "the parts level's second row";
    // The props and parts levels show the record button's dot, right of the sound button.
    for (const int level : {0, 2})
        EXPECT_EQ(At(demoframes::ReadFrame(folder, 0, kLevelFrames[level] + 300), 728, 32), kRecordDot) << "level " << level + 1 << "'s record button";
    for (int level = 0; level < 3; ++level)
        EXPECT_EQ(At(demoframes::ReadFrame(folder, 0, kResultsFrames[level]), 505, 535), level < 2 ? kNextFace : kMenuFace)
            << "level " << level + 1 << "'s results";
    const testsupport::DecodedPNG gridAgain = demoframes::ReadFrame(folder, 0, kGridAgainFrame);
    EXPECT_EQ(At(gridAgain, 5, 5), kGridGround) << "Menu leads back to the set's grid";
    for (const int cell : {1, 2})
        EXPECT_NE(At(gridAgain, kCellX[cell] - 12, 178), kLockBody) << "level " << cell + 1 << " open now";

    // The set's card counts the stars its levels hold, out of its levels' nine, now and after a
    // restart.
    EXPECT_EQ(demoframes::FileOffGolden(demoframes::FrameFile(folder, 0, kCarouselFrame),
                                        demoframes::GoldenFrame(START_SCREEN_DESCRIPTION, "carousel-set-played.png"), 2),
              0)
        << "the set's card with its levels' stars";
    std::vector<std::string> restart = demoframes::HeadlessRun(PLAYER_PROGRAM, folder, demobundles::Folder("game"), 1, kRestartCarouselFrame + 1);
    const std::vector<std::string> restartInput = {"--tap", std::to_string(kPlayTap), "480", "384"};
    const std::vector<std::string> restartWritten = demoframes::OnlyFrames({kRestartCarouselFrame});
    restart.insert(restart.end(), restartInput.begin(), restartInput.end());
    restart.insert(restart.end(), restartWritten.begin(), restartWritten.end());
    const testsupport::ProgramRun again = testsupport::RunProgram(restart, folder.Path(), {"XDG_DATA_HOME=" + home, "HOME=" + home, "LC_ALL=C.UTF-8"});
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_EQ(demoframes::FileOffGolden(demoframes::FrameFile(folder, 1, kRestartCarouselFrame),
                                        demoframes::GoldenFrame(START_SCREEN_DESCRIPTION, "carousel-set-played.png"), 2),
              0)
        << "the same count after a restart";

    managed::Ref<Game::SaveFileStore> store = managed::New<Game::SaveFileStore>(
        managed::String::FromUtf8(home + "/zelvo/Documents/progress.dat"), true, Game::GameConfig::Current()->SaveFilePassword);
    store->Load();
    for (const char* level : {"Later1", "Later2", "Later3"})
    {
        EXPECT_EQ(store->GetInt(managed::String::FromUtf8(std::string(level) + "_completed"), 0), 1) << level << " done";
        EXPECT_GE(store->GetInt(managed::String::FromUtf8(std::string(level) + "_rating"), 0), 1) << level << "'s star";
    }
}
}  // namespace demosecondsettests
