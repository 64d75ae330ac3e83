// The developer debug panel in the player: its frame-rate button and the completion of all but
// one of an episode's early levels.
#include <gtest/gtest.h>

#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Levels/LevelCatalog.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/TestTools/DebugPanel.h"
#include "Game/Tests/StoredProgressPlayerTest.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Platform/Application.h"

namespace debugpanelplayertests
{
using managed::Ref;
using managed::String;
namespace ze = ZelvoEngine;
using Game::DebugPanel;
using Game::ProgressStore;

// Builds on the stored-progress fixture and adds a made-up episode list, through which the
// completion test decides how many levels each episode has.
class DebugPanelPlayerTest : public gametest::StoredProgressPlayerTest
{
protected:
    void TearDown() override
    {
        // The registry reference is static, so it is cleared here before the base class tears
        // down; otherwise the made-up episodes would stay visible to later tests.
        Game::SceneRefs::gameData = nullptr;
        StoredProgressPlayerTest::TearDown();
    }
    // The game data with one episode of each level count; levels are named "e<episode>l<index>".
    static void Episodes(std::initializer_list<int> counts)
    {
        // CreateInstance is asked for the type at run time, so its result has to be cast to the
        // registry before the episodes can be set.
        Ref<Game::GameDataRegistry> data = managed::Cast<Game::GameDataRegistry>(
            ze::ScriptableObject::CreateInstance(managed::TypeObjectOf<Game::GameDataRegistry>()));
        data->episodes = managed::New<Game::GameDataRegistry::Episodes>();
        int episode = 0;
        for (int count : counts)
        {
            Ref<Game::LevelList> list = managed::New<Game::LevelList>();
            for (int i = 0; i < count; ++i)
                list->content->Add(managed::New<Game::LevelInfo>(Name(episode, i)));
            data->episodes->Add(list);
            ++episode;
        }
        // Published only once every list is filled, and replacing whatever registry was set
        // before.
        Game::SceneRefs::gameData = data;
    }
    // Both numbers count from 0, so Name(2, 4) is "e2l4", the fifth level of the third episode.
    static Ref<String> Name(int episode, int index)
    {
        return String::FromUtf8("e" + std::to_string(episode) + "l" + std::to_string(index));
    }
};
}  // namespace debugpanelplayertests

using namespace debugpanelplayertests;

// From 60 the presses give 25 and then 60; from 30 they give 60 and then 25. A rate that is
// neither of the two therefore goes to 60 first.
TEST_F(DebugPanelPlayerTest, TheFrameRateButtonAlternatesSixtyAndTwentyFive)
{
    Ref<DebugPanel> panel = gametest::InactiveManager<DebugPanel>("Panel");
    for (int start : {60, 30})
    {
        ze::Application::set_targetFrameRate(start);
        panel->Press(1, 1);
        EXPECT_EQ(ze::Application::get_targetFrameRate(), start == 60 ? 25 : 60) << start;
        panel->Press(1, 1);
        EXPECT_EQ(ze::Application::get_targetFrameRate(), start == 60 ? 60 : 25) << start;
    }
}

// Early levels are those before an episode's last two, and one of them is skipped. Counts of 2, 3
// and 6 leave 0, 1 and 4 early levels, so 0, 0 and 3 are completed.
TEST_F(DebugPanelPlayerTest, CompletingAllButOneLeavesEpisodesOfFewerThanThreeLevelsAndTheLastTwoAlone)
{
    Episodes({2, 3, 6});
    DebugPanel::CompleteEpisodesButOne();
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(ProgressStore::IsLevelCompleted(Name(0, i))) << "two levels: nothing";
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(ProgressStore::IsLevelCompleted(Name(1, i))) << "three levels: only the skipped one is early";
    int completed = 0;
    // The total covers all six levels, and the last two are then shown to be untouched, so the
    // three completed ones lie among the first four. Which early level is skipped is left open.
    for (int i = 0; i < 6; ++i)
        completed += ProgressStore::IsLevelCompleted(Name(2, i)) ? 1 : 0;
    EXPECT_EQ(completed, 3) << "four early levels less the skipped one";
    EXPECT_FALSE(ProgressStore::IsLevelCompleted(Name(2, 4)));
    EXPECT_FALSE(ProgressStore::IsLevelCompleted(Name(2, 5)));
    for (int i = 0; i < 4; ++i)
    {
        // The skipped level has no rating to check, so only completed ones are asked for their
        // three stars.
        if (ProgressStore::IsLevelCompleted(Name(2, i)))
        {
            EXPECT_EQ(ProgressStore::GetLevelRating(Name(2, i)), 3) << i;
        }
    }
}
