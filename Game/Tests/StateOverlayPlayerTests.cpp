// The state overlays in the player: one overlay shown per group of game states, the others kept, and
// a move inside one group that leaves its overlay alone.
#include <gtest/gtest.h>

#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Menus/StateOverlaySwitcher.h"
#include "Game/Tests/GamePlayer.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"

namespace stateoverlayplayertests
{
// Counts how often its overlay was activated.
class EnableCounter : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(EnableCounter, ZelvoEngine::MonoBehaviour)
public:
    int32_t enables = 0;
    // Counts each switch to active, so an overlay turned off and on again within one event shows
    // up here, though get_activeSelf would look the same.
    void OnEnable() { ++enables; }
};
}  // namespace stateoverlayplayertests

MANAGED_REGISTER(stateoverlayplayertests::EnableCounter, Game::kGameImage, "", "EnableCounter")
{
    MANAGED_FIELD(enables);
    MANAGED_METHOD(OnEnable);
}

namespace stateoverlayplayertests
{
using Game::StateOverlaySwitcher;
using managed::Ref;
using ZelvoEngine::GameObject;

// Runs a level that holds just a switcher with eight overlay prefabs, and drives it mostly through
// GameStateChange events.
class StateOverlayPlayerTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        std::string prefabs, refs;
        for (int i = 1; i <= 8; ++i)
        {
            const std::string n = std::to_string(i);
            prefabs += (i > 1 ? "," : "") + std::string(R"({"name": "Overlay)") + n + R"(", "id": "overlay)" + n +
                       R"(", "components": [{"class": "Transform"}, {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "EnableCounter.script"}}}]})";
            refs += (i > 1 ? "," : "") + std::string(R"({"ref": "overlay)") + n + "\"}";
        }
        // The switcher stands at x = 3 while the prefabs give no position of their own, so an
        // overlay's world x shows that it moved under its parent.
        const std::string switcher = R"({"name": "Overlays", "components": [{"class": "Transform", "fields": {"m_LocalPosition": [3, 0, 0]}},
            {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "StateOverlaySwitcher.script"}, "overlayPrefabs": [)" + refs + "]}}]}";
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription({"EnableCounter", "StateOverlaySwitcher"}, switcher, {}, "", prefabs)));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        switcher_ = Find<StateOverlaySwitcher>("Overlays");
        ASSERT_TRUE(switcher_);
    }
    void TearDown() override
    {
        // Quitting first brings exceptions logged during shutdown into the count below.
        QuitApplication();
        EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
        // The handler list is static and would pass this player's listeners on to the next test.
        Game::TypedEventHub<Game::GameStateChange>::handlers = nullptr;
    }
    void Enter(int32_t state, int32_t previous = 0)
    {
        Game::TypedEventHub<Game::GameStateChange>::Send(Game::GameStateChange(state, previous));
    }
    // The number (1 to 8) of the one active overlay; 0 for none, -1 for more than one.
    int ShownOverlay()
    {
        // A second hit turns shown into -1, and as -1 counts as true, a third one leaves it there:
        // with 2, 5 and 7 active it goes 2, -1, -1.
        int shown = 0;
        for (int i = 0; i < 8; ++i)
            if (switcher_->overlays->get_Item(i)->get_activeSelf())
                shown = shown ? -1 : i + 1;
        return shown;
    }

    Ref<StateOverlaySwitcher> switcher_;
};

TEST_F(StateOverlayPlayerTest, TheOverlaysSpawnInactiveUnderTheSwitcherWithTheirPrefabsNames)
{
    ASSERT_EQ(switcher_->overlays->get_Count(), 8);
    for (int i = 0; i < 8; ++i)
    {
        Ref<GameObject> overlay = switcher_->overlays->get_Item(i);
        EXPECT_EQ(overlay->get_name()->ToUtf8(), "Overlay" + std::to_string(i + 1));
        EXPECT_EQ(overlay->get_transform()->get_parent(), switcher_->get_transform());
        EXPECT_EQ(overlay->get_transform()->get_position().x, 3.0f);
    }
    EXPECT_EQ(ShownOverlay(), 0);
    EXPECT_FALSE(switcher_->current);
}

TEST_F(StateOverlayPlayerTest, EachStateGroupShowsItsOverlayAndTheOtherStatesKeepTheShownOne)
{
    // State and the overlay expected for it. 4 and 5 share one overlay, as do 9 and 10; 14 comes
    // last to show that it leads back from overlay 8 to the overlay of state 1.
    const std::pair<int32_t, int> table[] = {{1, 1}, {6, 2}, {4, 3}, {5, 3}, {9, 4}, {10, 4}, {8, 5}, {13, 6}, {17, 7}, {18, 8}, {14, 1}};
    for (const auto& [state, overlay] : table)
    {
        Enter(state);
        EXPECT_EQ(ShownOverlay(), overlay) << state;
        // Together with the table these cover every state from 0 to 19, plus two numbers outside
        // that range.
        for (const int32_t kept : {2, 3, 7, 11, 12, 15, 16, 19, 0, -1, 40})
        {
            Enter(kept, state);
            EXPECT_EQ(ShownOverlay(), overlay) << kept << " after " << state;
        }
    }
}

TEST_F(StateOverlayPlayerTest, FromOneTo14TheBuildingOverlayStaysActiveWithoutReactivation)
{
    Enter(1);
    Ref<EnableCounter> counter = switcher_->overlays->get_Item(0)->GetComponent<EnableCounter>();
    // Taken after the first show, so that an enable during spawning does not matter.
    const int32_t shownOnce = counter->enables;
    Enter(14, 1);
    Enter(1, 14);
    EXPECT_EQ(counter->enables, shownOnce);
    EXPECT_EQ(ShownOverlay(), 1);
    switcher_->SetCurrentActive(false);
    EXPECT_EQ(ShownOverlay(), 0);
    switcher_->SetCurrentActive(true);
    // Hiding keeps the current overlay in mind, so the same one comes back. The one extra enable
    // also proves that the counter does count, which the equality above could not.
    EXPECT_EQ(counter->enables, shownOnce + 1);
}
}  // namespace stateoverlayplayertests
