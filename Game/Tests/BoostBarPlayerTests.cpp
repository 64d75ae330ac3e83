// The boost bar in the player: stocks from the progress store, the frames its stock events and
// RefreshAll choose, the covers the director's offers decide and the show and hide events.
#include <gtest/gtest.h>

#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameState.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Menus/BoostBar.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Tests/MenuTestSupport.h"
#include "Game/Utility/NamedListLookup.h"
#include "Game/Utility/SaveFileStoreHost.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/TextMesh.h"

namespace boostbarplayertests
{
using Game::BoostBar;
using Game::ProgressStore;
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Transform;

std::string Slot(int boost)
{
    const std::string n = std::to_string(boost);
    const std::string text = R"("components": [{"class": "Transform"}, {"class": "MeshRenderer"}, {"class": "TextMesh", "fields": {"m_Font": {"ref": "digits"}}}])";
    return R"({"name": "Boost)" + n + R"(Slot", "components": [{"class": "Transform"}, {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "NamedListLookup.script"}, "entries": [{"ref": "active)" +
           n + R"("}, {"ref": "idle)" + n + R"("}]}}], "children": [{"name": "Count", )" + text + R"(}, {"name": "CountShadow", )" + text +
           R"(}, {"name": "Cover"}, {"name": "Active", "id": "active)" + n + R"("}, {"name": "Idle", "id": "idle)" + n + R"("}]})";
}

class BoostBarPlayerTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        // Slots 1 and 2 sit one level deeper, as in a grouped layout.
        const std::string bar = R"({"name": "Bar", "components": [{"class": "Transform"}, {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "BoostBar.script"}}}],
            "children": [{"name": "Group", "children": [)" + Slot(1) + "," + Slot(2) + "]}," + Slot(3) + "," + Slot(4) + "," + Slot(5) +
                                R"(, {"name": "Boost4Locked"}, {"name": "Boost4Open"}]})";
        const std::string scene = gametest::ScriptObject("Settings", "SaveFileStoreHost") + "," + bar;
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription({"SaveFileStoreHost", "NamedListLookup", "BoostBar"}, scene, {},
                                                                  menutest::FontAsset("digits", 16))));
        ProgressStore::OpenStore(String::FromUtf8(m_Bundle.File("progress.dat")));
        ProgressStore::SetConsumable1(4);
        ProgressStore::SetConsumable2(-3);
        ProgressStore::SetConsumable3(1);
        ProgressStore::SetConsumable4(2000000000);
        ProgressStore::SetConsumable5(0);
    }
    void StartBar()
    {
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        bar = Find<BoostBar>("Bar");
        ASSERT_TRUE(bar);
    }
    void TearDown() override
    {
        QuitApplication();
        EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
        Game::SceneRefs::gameplayDirector = nullptr;
        ProgressStore::Store = nullptr;
        Game::SaveFileStoreHost::sharedStore = nullptr;
        Game::TypedEventHub<Game::UiEvent>::handlers = nullptr;
    }
    Ref<GameObject> SlotObject(int boost)
    {
        const Ref<GameObject> slots[5] = {bar->boost1Slot, bar->boost2Slot, bar->boost3Slot, bar->boost4Slot, bar->boost5Slot};
        return slots[boost - 1];
    }
    std::string Shown(int boost, const char* child = "Count")
    {
        return SlotObject(boost)->get_transform()->Find(String::FromUtf8(child))->GetComponent<ZelvoEngine::TextMesh>()->get_text()->ToUtf8();
    }
    std::string Frame(int boost)
    {
        Ref<GameObject> selected = SlotObject(boost)->GetComponent<Game::NamedListLookup>()->get_Selected();
        return selected ? selected->get_name()->ToUtf8() : "";
    }
    bool CoverShown(int boost) { return SlotObject(boost)->get_transform()->Find(String::FromUtf8("Cover"))->get_gameObject()->get_activeSelf(); }

    Ref<BoostBar> bar;
};

TEST_F(BoostBarPlayerTest, StartShowsTheStoredStocksWithIdleFramesAndLeavesTheCoversWithoutADirector)
{
    ASSERT_NO_FATAL_FAILURE(StartBar());
    const char* expected[5] = {"1", "2000000000", "0", "4", "0"};
    for (int boost = 1; boost <= 5; ++boost)
    {
        ASSERT_TRUE(SlotObject(boost)) << boost;
        EXPECT_EQ(Shown(boost), expected[boost - 1]) << boost;
        EXPECT_EQ(Shown(boost, "CountShadow"), expected[boost - 1]) << boost;
        EXPECT_EQ(Frame(boost), "Idle") << boost;
        EXPECT_FALSE(SlotObject(boost)->get_transform()->Find(String::FromUtf8("Active"))->get_gameObject()->get_activeSelf());
        EXPECT_TRUE(CoverShown(boost)) << "no director: the authored cover stays";
    }
    EXPECT_TRUE(bar->get_transform()->Find(String::FromUtf8("Boost4Locked"))->get_gameObject()->get_activeSelf());
}

TEST_F(BoostBarPlayerTest, AStockEventActivatesItsSlotEvenAtZeroAndRefreshAllMakesEverySlotIdle)
{
    ASSERT_NO_FATAL_FAILURE(StartBar());
    Game::TypedEventHub<Game::PowerUpAStockChanged>::Send(Game::PowerUpAStockChanged(0));
    EXPECT_EQ(Shown(1), "0");
    EXPECT_EQ(Frame(1), "Active");
    Game::TypedEventHub<Game::SolutionTokenStockChanged>::Send(Game::SolutionTokenStockChanged(3));
    Game::TypedEventHub<Game::PowerUpDStockChanged>::Send(Game::PowerUpDStockChanged(-1));
    EXPECT_EQ(Shown(4), "3");
    EXPECT_EQ(Frame(4), "Active");
    EXPECT_EQ(Shown(5), "0") << "a negative count shows 0";
    EXPECT_EQ(Frame(2), "Idle");

    ProgressStore::SetConsumable3(7);
    bar->RefreshAll();
    EXPECT_EQ(Shown(1), "7");
    for (int boost = 1; boost <= 5; ++boost)
        EXPECT_EQ(Frame(boost), "Idle") << boost;
}

TEST_F(BoostBarPlayerTest, TheDirectorsOffersDecideTheCoversAndEvent32StaysHiddenOnTheCompletedLevel)
{
    ASSERT_NO_FATAL_FAILURE(StartBar());
    Ref<Game::GameplayDirector> director = gametest::InactiveManager<Game::GameplayDirector>("Director");
    director->powerUpAEnabled = false;
    director->powerUpBEnabled = true;
    director->powerUpCEnabled = true;
    director->powerUpDEnabled = false;
    Game::SceneRefs::gameplayDirector = director;
    Ref<GameObject> barObject = bar->get_gameObject();
    // The covers follow the offers whenever the bar is enabled.
    barObject->SetActive(false);
    barObject->SetActive(true);
    EXPECT_TRUE(CoverShown(1));
    EXPECT_FALSE(CoverShown(2));
    EXPECT_FALSE(CoverShown(3));
    EXPECT_TRUE(CoverShown(4)) << "no solutions outside an episode level";
    EXPECT_TRUE(CoverShown(5));

    Game::TypedEventHub<Game::UiEvent>::Send(Game::UiEvent(31));
    EXPECT_FALSE(barObject->get_activeSelf());
    director->gameState = Game::GameState::LevelComplete;
    Game::TypedEventHub<Game::UiEvent>::Send(Game::UiEvent(32));
    EXPECT_FALSE(barObject->get_activeSelf());
    director->gameState = Game::GameState::Running;
    Game::TypedEventHub<Game::UiEvent>::Send(Game::UiEvent(33));
    EXPECT_FALSE(barObject->get_activeSelf()) << "other codes are ignored";
    Game::TypedEventHub<Game::UiEvent>::Send(Game::UiEvent(32));
    EXPECT_TRUE(barObject->get_activeSelf());
}
}  // namespace boostbarplayertests
