// The scene loader in the player: what it does before, during and after a real scene load.
#include <gtest/gtest.h>

#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameTags.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Levels/SceneLoader.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Tests/ProgressTestSupport.h"
#include "Game/Utility/InputRouter.h"
#include "Game/Utility/TimeScaleControl.h"
#include "Platform/Managed/IO/File.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Platform/Application.h"

namespace sceneloaderplayertests
{
using Game::SceneLoader;
using managed::Ref;
using managed::String;

// A camera at (0, 1, -10) with a near plane of 0.3, tagged as the interface camera the input router
// picks through, as every scene of the game has one.
std::string MainCamera()
{
    return R"({"name": "Main Camera", "fields": {"m_Tag": )" + std::to_string(gametest::TagValue(Game::kInterfaceCameraTag)) +
           R"(}, "components": [{"class": "Transform", "fields": {"m_LocalPosition": {"x": 0, "y": 1, "z": -10}}},
           {"class": "Camera", "fields": {"orthographic": true, "orthographic size": 5, "near clip plane": 0.3, "far clip plane": 1000}}]})";
}

class SceneLoaderPlayerTest : public gametest::GamePlayerTest, public gametest::CatalogBuilder
{
protected:
    ~SceneLoaderPlayerTest() override
    {
        Game::LevelContext::instance = nullptr;
        SceneLoader::instance = nullptr;
        Game::InputRouter::instance = nullptr;
        Game::ProgressStore::Store = nullptr;
        Game::TimeScaleControl::paused = false;
    }
    // Every load runs through to the player quitting without an exception.
    void TearDown() override
    {
        QuitApplication();
        EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
    }
    void StartScene()
    {
        const std::string second = MainCamera();
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
            {"LevelContext", "SceneLoader", "InputRouter"},
            gametest::ScriptObject("Context", "LevelContext") + "," + gametest::ScriptObject("Curtain", "SceneLoader") + "," +
                gametest::ScriptObject("Input", "InputRouter") + "," + MainCamera(),
            {second, second})));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        MakeCatalog();
        Game::LevelContext::get_Instance()->gameData = m_Data;
        m_Loader = SceneLoader::instance;
        ASSERT_TRUE(m_Loader.Get() != nullptr);
        Game::ProgressStore::OpenStore(S(PersistentFolder() + "/progress.dat"));
    }
    bool CurtainShown() { return m_Loader->get_gameObject()->get_activeSelf(); }
    static bool TouchEnabled() { return Game::InputRouter::get_Instance()->get_TouchEnabled(); }

    Ref<SceneLoader> m_Loader;
};
}  // namespace sceneloaderplayertests

using namespace sceneloaderplayertests;

TEST_F(SceneLoaderPlayerTest, ALoadSavesFirstSwitchesTouchOffUntilTheLevelIsLoadedAndTellsTheComingKind)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    EXPECT_FALSE(CurtainShown()) << "hidden at start-up";
    Game::ProgressStore::SetCoins(5);

    m_Loader->LoadScene(S("Level1"), 3, true);
    EXPECT_TRUE(managed::File::Exists(S(PersistentFolder() + "/progress.dat"))) << "progress saved before anything else";
    EXPECT_TRUE(CurtainShown());
    EXPECT_NEAR(m_Loader->get_transform()->get_position().z, -10 + 2 * 0.3f, 1e-4f) << "just beyond the near plane";
    EXPECT_EQ(m_Loader->GetLoadingSceneName()->ToUtf8(), "Level1");
    RunFrames(1);
    EXPECT_FALSE(TouchEnabled()) << "no touches reach the old scene";
    EXPECT_EQ(Game::LevelContext::get_Instance()->pendingSceneKind, 3) << "the coming kind is told before the load";

    // The engine's level-loaded message.
    LoadLevel(1);
    RunFrames(2);
    EXPECT_TRUE(TouchEnabled()) << "on again after the level-loaded message";
    EXPECT_FALSE(CurtainShown());
    EXPECT_EQ(Game::LevelContext::get_Instance()->get_SceneKind(), 3);
}

TEST_F(SceneLoaderPlayerTest, AMenuSceneWithoutCurtainPlacementLeavesTheCurtainWhereItRests)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    const float restZ = m_Loader->get_transform()->get_position().z;
    m_Loader->LoadScene(S("Level1"), 1, false);
    EXPECT_TRUE(CurtainShown());
    EXPECT_EQ(m_Loader->get_transform()->get_position().z, restZ);
}

TEST_F(SceneLoaderPlayerTest, ALevelSceneWhoseBuilderNamesNoContainerLoadsAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    // No level prefab is selected: no builder, so no container to wait for.
    m_Loader->LoadScene(S(SceneLoader::kLevelSceneName), 4, true);
    RunFrames(3);
    EXPECT_EQ(Game::LevelContext::get_Instance()->pendingSceneKind, 4) << "the kind was requested without waiting";
}
