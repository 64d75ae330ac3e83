// The demo's showcase scene in the player: its three stored contraptions are in the game's own
// document form, the first one is built just left of the view and drives into it with the camera
// following, and when it has gone the next one is shown. Played by the player program with the
// scene's scripted input (Data/Demo/showcase.args), the scene is drawn: sky, hills, clouds and the
// ground behind the contraption followed, and each next contraption is in view from the frame it is
// built in, while the camera rests at its home; the one leaving, its power cut, rolls to a stop whole
// in the view, so that no frame shows the scene without a contraption or one cut by the view's side.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/PartBase.h"
#include "Game/Framework/ContraptionShowcase.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Levels/DocumentStore.h"
#include "Game/Tests/DemoBundles.h"
#include "Game/Tests/DemoFrames.h"
#include "Game/Tests/GamePlayer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/TextAsset.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/Pixels/ColourArea.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"

namespace demoshowcasetests
{
using Game::ContraptionShowcase;
using managed::Ref;

// Beside the contraption level's description.
std::string ShowcaseDescription()
{
    std::string path = LEVEL_DESCRIPTION;
    return path.substr(0, path.rfind('/') + 1) + "showcase.json";
}

class DemoShowcaseTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CompileFile(ShowcaseDescription()));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(2);
        showcase = Find<ContraptionShowcase>("Showcase");
        ASSERT_TRUE(showcase);
    }
    void TearDown() override
    {
        QuitApplication();
        EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
        Game::SceneRefs::gameData = nullptr;
    }

    Ref<ContraptionShowcase> showcase;
};

TEST_F(DemoShowcaseTest, ThreeStoredContraptionsInTheWritersOwnFormDriveIntoViewOneAfterAnother)
{
    ASSERT_EQ(showcase->datasets->get_Count(), 3);
    std::set<std::string> names;
    for (int32_t i = 0; i < 3; ++i)
    {
        Ref<ZelvoEngine::TextAsset> asset = showcase->datasets->get_Item(i);
        ASSERT_TRUE(asset);
        names.insert(asset->get_name()->ToUtf8());
        const std::string stored(managed::BytesOf(asset->get_bytes()));
        EXPECT_EQ(stored, Game::DocumentStore::WriteContraptionDocument(Game::DocumentStore::ReadContraptionDocument(stored)))
            << asset->get_name()->ToUtf8() << " is what the game's writer makes of it";
    }
    EXPECT_EQ(names, (std::set<std::string>{"buggy", "rover", "truck"}));

    ASSERT_TRUE(showcase->contraption);
    EXPECT_GE(showcase->contraption->get_PartList()->get_Count(), 5);
    const std::string first = showcase->display->dataset->get_name()->ToUtf8();
    const float startX = showcase->target->get_transform()->get_position().x;
    auto runUntil = [this](auto condition, int limit) {
        for (int frame = 1; frame <= limit; ++frame)
        {
            RunFrames(1);
            if (condition())
                return frame;
        }
        return -1;
    };
    // The zoom began with the scene's first frames.
    EXPECT_NEAR(runUntil([&] { return showcase->mode == 2; }, 400), 240 - 3, 2) << "four seconds of zoom, then following";
    const Ref<Game::Contraption> followed = showcase->contraption;
    // Its parts switched on, the engine's (kind 16) among them.
    const auto partsOn = [&](bool engines) {
        int on = 0;
        for (int32_t i = 0; i < followed->get_PartList()->get_Count(); ++i)
            if (Ref<Game::PartBase> part = followed->get_PartList()->get_Item(i); part->IsOn() && (!engines || part->kind == 16))
                ++on;
        return on;
    };
    EXPECT_EQ(partsOn(true), 1) << "its engine drives it";
    ASSERT_GT(runUntil([&] { return showcase->mode == 3; }, 2400), 0);
    EXPECT_GT(showcase->target->get_transform()->get_position().x, startX + 1) << first << " drove to the right";
    EXPECT_EQ(partsOn(false), 0) << "its power is cut as the camera returns";

    int frames = 0;
    while (showcase->display->dataset->get_name()->ToUtf8() == first && frames < 3600)
    {
        RunFrames(10);
        frames += 10;
    }
    EXPECT_NE(showcase->display->dataset->get_name()->ToUtf8(), first) << "the next contraption is shown";
}

// Frames of the scripted input: the first contraption followed; the second one just built at the
// left of the home view while the camera has come back, the first at rest at its right; the third
// one followed. Every fifth frame of the input's 48 s, in which each of the three stops, is looked
// at for a contraption, and for one cut by the view's side.
constexpr int kFollowedFrame = 300, kNextBuiltFrame = 500, kThirdFollowedFrame = 1200, kInputFrames = 2400, kLookEvery = 5;
// The rim of the core, which every contraption has, drawn flat.
constexpr testsupport::Colour kCoreRim{122, 74, 0};
// More of the rim than a sliver: a core at most half out of the view.
constexpr int kCoreInView = 20;
// The contraptions' flat colours (the core's and the frames' rims, the tyres, the engine's body and
// rim), none of them the scene's: found in the view's outer columns, a contraption is cut by its side.
constexpr testsupport::Colour kContraptionColours[] = {{122, 74, 0}, {92, 55, 20}, {26, 26, 26}, {216, 64, 44}, {58, 64, 72}};
constexpr int kSideColumns = 6;

TEST(DemoShowcaseFramesTest, TheScriptedInputShowsTheDrawnSceneBehindEachContraptionFollowedAndTheNextInViewAtOnce)
{
    const testsupport::ProgramRun compiled = demobundles::Compiled("showcase");
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    const testsupport::TempDirectory folder;
    std::vector<std::string> arguments = demoframes::HeadlessRun(PLAYER_PROGRAM, folder, demobundles::Folder("showcase"), 0, 1);
    const std::vector<std::string> input = demoframes::SceneInput("showcase"),
                                   written = demoframes::OnlyFrames(demoframes::Every(kLookEvery, kInputFrames + 1, kLookEvery));
    arguments.insert(arguments.end(), written.begin(), written.end());
    arguments.insert(arguments.end(), input.begin(), input.end());
    const std::string home = folder.File("home");
    const testsupport::ProgramRun played = testsupport::RunProgram(arguments, folder.Path(), {"XDG_DATA_HOME=" + home, "HOME=" + home});
    ASSERT_EQ(played.exitCode, 0) << played.output;
    demoframes::ExpectCleanOutput(played.output);
    for (const auto& [frame, golden] : {std::pair{kFollowedFrame, "showcase-followed.png"}, std::pair{kNextBuiltFrame, "showcase-next-built.png"},
                                        std::pair{kThirdFollowedFrame, "showcase-third-followed.png"}})
        EXPECT_EQ(demoframes::FileOffGolden(demoframes::FrameFile(folder, 0, frame), demoframes::GoldenFrame(LEVEL_DESCRIPTION, golden), 2), 0)
            << golden;
    for (int frame = kLookEvery; frame <= kInputFrames; frame += kLookEvery)
    {
        testsupport::DecodedPNG image;
        ASSERT_TRUE(testsupport::DecodePNGFile(demoframes::FrameFile(folder, 0, frame), image)) << frame;
        EXPECT_GE(testsupport::FindColour(image, kCoreRim).count, kCoreInView) << "frame " << frame << " shows no contraption";
        for (const testsupport::Colour colour : kContraptionColours)
            for (const int left : {0, image.width - kSideColumns})
                EXPECT_EQ(testsupport::FindColour(image, colour, {left, 0, left + kSideColumns, image.height}).count, 0)
                    << "frame " << frame << ": a contraption cut by the view's " << (left == 0 ? "left" : "right") << " side";
    }
}
}  // namespace demoshowcasetests
