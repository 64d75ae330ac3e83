// The menus' single-object behaviours in the player: the prefab child holder's copy and the first
// showing it records, and the special scene button's stored visibility.
#include <gtest/gtest.h>

#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Menus/PrefabChildHolder.h"
#include "Game/Menus/SpecialSceneButton.h"
#include "Game/Tests/StoredProgressPlayerTest.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"

namespace menuscenebehavioursplayertests
{
using managed::Ref;
using managed::String;
namespace ze = ZelvoEngine;
using Game::ProgressStore;

// Starts single behaviours from inactive objects made in code, so each test can set fields and
// static state before the behaviour first runs.
class MenuSceneBehavioursPlayerTest : public gametest::StoredProgressPlayerTest
{
protected:
    // FlagC and the director reference are static, so they are put back here; otherwise the next
    // test would start with this one's mode or director.
    void TearDown() override
    {
        Game::GameConfig::Current()->FlagC = false;
        Game::SceneRefs::gameplayDirector = nullptr;
        StoredProgressPlayerTest::TearDown();
    }
    // The fallback is false, so a key that was never written reads the same as one stored as
    // false.
    static bool FirstShownStored()
    {
        return ProgressStore::GetBool(String::FromUtf8(Game::PrefabChildHolder::kFirstShownKey), false, ProgressStore::LocalStore, nullptr);
    }
    // The prefab is assigned while the object is still inactive, so the holder has it when
    // activation and the following frame let it make its copy.
    Ref<Game::PrefabChildHolder> StartHolder()
    {
        Ref<Game::PrefabChildHolder> holder = gametest::InactiveManager<Game::PrefabChildHolder>("Holder");
        holder->prefab = ze::GameObject::Create(String::FromUtf8("Shown"));
        holder->get_gameObject()->SetActive(true);
        RunFrames(1);
        return holder;
    }
};
}  // namespace menuscenebehavioursplayertests

using namespace menuscenebehavioursplayertests;

TEST_F(MenuSceneBehavioursPlayerTest, APrefabChildHolderHoldsACopyAndRecordsAPendingFirstShowingWhenItGoes)
{
    Ref<Game::GameplayDirector> director = gametest::InactiveManager<Game::GameplayDirector>("Director");
    Game::SceneRefs::gameplayDirector = director;
    director->firstShowPending = true;
    Ref<Game::PrefabChildHolder> holder = StartHolder();
    ASSERT_TRUE(holder->instance);
    EXPECT_EQ(holder->instance->get_transform()->get_parent().Get(), holder->get_transform().Get());
    EXPECT_EQ(holder->instance->get_name()->ToUtf8(), "Shown(Clone)");
    // Kept in a reference of its own, because the holder is about to be destroyed and the copy's
    // fate is checked afterwards.
    Ref<ze::GameObject> copy = holder->instance;
    EXPECT_FALSE(FirstShownStored());

    // Destroy takes effect at the end of a frame, so one has to run before the checks. The flag
    // was still unset just above, which ties the recording to the holder's going and not to its
    // start.
    ze::Object::Destroy(holder->get_gameObject().Get());
    RunFrames(1);
    EXPECT_FALSE(copy);
    EXPECT_FALSE(director->firstShowPending);
    EXPECT_TRUE(FirstShownStored());
}

TEST_F(MenuSceneBehavioursPlayerTest, APrefabChildHolderOutsideALevelRecordsNothing)
{
    // The first pass has a director with no showing pending, the second none at all. The log check
    // covers the second, where using the null director would raise an exception.
    for (bool withDirector : {true, false})
    {
        Ref<Game::GameplayDirector> director;
        if (withDirector)
            director = gametest::InactiveManager<Game::GameplayDirector>("Director");
        Game::SceneRefs::gameplayDirector = director;
        Ref<Game::PrefabChildHolder> holder = StartHolder();
        ze::Object::Destroy(holder->get_gameObject().Get());
        RunFrames(1);
        EXPECT_FALSE(FirstShownStored()) << (withDirector ? "nothing pending" : "no director");
        EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
    }
}

TEST_F(MenuSceneBehavioursPlayerTest, ASpecialSceneButtonShowsByItsStoredFlagUnlessTheProgressiveModeKeepsItAsAuthored)
{
    // progressive goes into FlagC, stored into the saved flag, and shown is the expected active
    // state. The third case stores false and still expects the button visible, because the mode
    // overrides the flag.
    struct Case
    {
        bool progressive, stored, shown;
    };
    for (const Case& c : {Case{false, false, false}, Case{false, true, true}, Case{true, false, true}})
    {
        Game::GameConfig::Current()->FlagC = c.progressive;
        // Both settings are written before the button is activated, since it decides on its
        // visibility in the frame that follows.
        ProgressStore::SetBool(String::FromUtf8(Game::SpecialSceneButton::kShownKey), c.stored, ProgressStore::LocalStore);
        Ref<Game::SpecialSceneButton> button = gametest::InactiveManager<Game::SpecialSceneButton>("Special");
        button->get_gameObject()->SetActive(true);
        RunFrames(1);
        EXPECT_EQ(button->get_gameObject()->get_activeSelf(), c.shown) << c.progressive << " " << c.stored;
        ze::Object::Destroy(button->get_gameObject().Get());
    }
}
