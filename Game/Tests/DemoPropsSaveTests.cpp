// The demo's props level played by the player program, headless in fixed-delta mode, with its
// replay's input, on the bundle as the scene compiler writes it, its keyed values (coins of 1, box
// rewards of 2) included: the machine drives through the three coins and the part box on its way
// to the goal. After the player exits the save file holds the three coins and the box found and
// paid, 3 coins and 2 box rewards, and the box's frame granted; the box's blue reward tokens rose
// in the frames. A second play over that save pays nothing again and sends up no tokens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Contraption/PartKind.h"
#include "Game/Framework/GameConfig.h"
#include "Game/Tests/DemoFrames.h"
#include "Game/Tests/PropsLevelInput.h"
#include "Game/Utility/SaveFileStore.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"

namespace demopropssavetests
{
using demoframes::At;
using demoframes::Pixel;
using testsupport::ProgramRun;
using testsupport::RunProgram;

constexpr int kFrames = 800;
using propslevelinput::kDrags;
using propslevelinput::kRunStartFrame;
using propslevelinput::kTaps;
constexpr Pixel kRewardToken{51, 102, 204};

class DemoPropsSaveTest : public ::testing::Test
{
protected:
    void Play(int run)
    {
        std::vector<std::string> arguments = demoframes::HeadlessRun(PLAYER_PROGRAM, m_Folder, m_Bundle, run, kFrames);
        for (const auto& tap : kTaps)
            arguments.insert(arguments.end(), {"--tap", tap[0], tap[1], tap[2]});
        for (const auto& drag : kDrags)
            arguments.insert(arguments.end(), {"--drag", drag[0], drag[1], drag[2], drag[3], drag[4], drag[5]});
        const std::string home = m_Folder.File("home");
        const ProgramRun played = RunProgram(arguments, m_Folder.Path(), {"XDG_DATA_HOME=" + home, "HOME=" + home});
        ASSERT_EQ(played.exitCode, 0) << played.output;
        EXPECT_EQ(played.output.find("Exception:"), std::string::npos) << played.output;
        EXPECT_EQ(played.output.find("(Filename:"), std::string::npos) << played.output;
    }
    int Saved(const std::string& key)
    {
        managed::Ref<Game::SaveFileStore> store = managed::New<Game::SaveFileStore>(
            managed::String::FromUtf8(m_Folder.File("home") + "/zelvo/Documents/progress.dat"), true,
            Game::GameConfig::Current()->SaveFilePassword);
        store->Load();
        return store->GetInt(managed::String::FromUtf8(key), -1);
    }
    // The frames of a run in which the box's reward tokens show.
    int FramesWithTokens(int run)
    {
        int frames = 0;
        for (int frame = kRunStartFrame; frame <= kFrames; frame += 5)
        {
            testsupport::DecodedPNG image;
            EXPECT_TRUE(testsupport::DecodePNGFile(demoframes::FrameFile(m_Folder, run, frame), image)) << frame;
            bool seen = false;
            for (int y = 0; y < image.height && !seen; ++y)
                for (int x = 0; x < image.width && !seen; ++x)
                    seen = At(image, x, y) == kRewardToken;
            frames += seen ? 1 : 0;
        }
        return frames;
    }

    testsupport::TempDirectory m_Folder;
    std::string m_Bundle = m_Folder.File("Props");
};
}  // namespace demopropssavetests

using demopropssavetests::DemoPropsSaveTest;

TEST_F(DemoPropsSaveTest, TheRunPaysTheCoinsAndTheBoxOnceAndTheSaveKeepsThemFoundForTheNextPlay)
{
    const testsupport::ProgramRun compiled = testsupport::RunProgram({SCENE_COMPILER_PROGRAM, PROPS_LEVEL_DESCRIPTION, m_Bundle + "/Data"}, m_Folder.Path(), {});
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;

    ASSERT_NO_FATAL_FAILURE(Play(0));
    for (const char* coin : {"Coin1", "Coin2", "Coin3"})
        EXPECT_EQ(Saved(std::string("Demo_collectible_") + coin), 2) << coin << " found and paid";
    EXPECT_EQ(Saved("coins"), 3);
    EXPECT_EQ(Saved("Demo_collectible_WheelBox"), 2) << "the box found and paid";
    EXPECT_EQ(Saved("configcounter_PartBoxRewards"), 2);
    EXPECT_EQ(Saved("Demo_part_" + Game::PartKindName(5)->ToUtf8()), 1) << "the box's frame granted";
    EXPECT_GT(FramesWithTokens(0), 0) << "the box's reward tokens rose";

    ASSERT_NO_FATAL_FAILURE(Play(1));
    EXPECT_EQ(Saved("coins"), 3) << "the coins paid again";
    EXPECT_EQ(Saved("configcounter_PartBoxRewards"), 2) << "the box paid again";
    EXPECT_EQ(Saved("Demo_collectible_WheelBox"), 2);
    EXPECT_EQ(Saved("Demo_part_" + Game::PartKindName(5)->ToUtf8()), 1) << "the frame granted twice";
    EXPECT_EQ(FramesWithTokens(1), 0) << "tokens rose for a box paid before";
}
