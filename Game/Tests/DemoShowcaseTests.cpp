// The demo's showcase scene in the player: its three stored contraptions are in the game's own
// document form, the first one is built just left of the view and drives into it with the camera
// following, and when it has gone the next one is shown.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Game/Contraption/Contraption.h"
#include "Game/Framework/ContraptionShowcase.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Levels/DocumentStore.h"
#include "Game/Tests/GamePlayer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/TextAsset.h"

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
    RunFrames(600);
    EXPECT_GT(showcase->target->get_transform()->get_position().x, startX + 2) << first << " drives to the right";
    EXPECT_EQ(showcase->mode, 2) << "the camera follows it";

    int frames = 0;
    while (showcase->display->dataset->get_name()->ToUtf8() == first && frames < 3600)
    {
        RunFrames(10);
        frames += 10;
    }
    EXPECT_NE(showcase->display->dataset->get_name()->ToUtf8(), first) << "the next contraption is shown";
}
}  // namespace demoshowcasetests
