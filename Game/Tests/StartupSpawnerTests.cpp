// The start-up spawner in the player: each manager once across loads of the first scene, suppressed
// by an object of its name, conditional entries, the frame rate, and exceptions turned into
// ExceptionLogged.
#include <gtest/gtest.h>

#include "Game/Framework/GameEvents.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Utility/StartupSpawner.h"
#include "Game/Utility/UiEventHub.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Platform/Application.h"

namespace startupspawnertests
{
using Game::StartupSpawner;

// Each test starts its own player through StartWith and then looks at the objects in it. What the
// spawner and the listeners leave behind is static, so TearDown has to reset it for the next test.
class StartupSpawnerTest : public gametest::GamePlayerTest
{
protected:
    void TearDown() override
    {
        ZelvoEngine::Application::SetLogHandler(nullptr);
        StartupSpawner::started = false;
        Game::TypedEventHub<Game::ExceptionLogged>::handlers = nullptr;
        Game::UiEventHub::instance = nullptr;
    }

    // Callers wrap this in ASSERT_NO_FATAL_FAILURE, because a failed ASSERT in here returns from
    // this method alone and the test would go on without a player.
    void StartWith(const std::string& spawnerFields, const std::string& levelObjects = "")
    {
        // CountObjectsNamed counts these prefabs too: 1 means the prefab alone, 2 the prefab and
        // one more object of its name. Only the hub prefab carries a script, so a hub instance
        // shows that its clone came up.
        const std::string prefabs =
            R"({"name": "Hub Manager", "id": "hub", "components": [{"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "UiEventHub.script"}}}]},
               {"name": "Spare", "id": "spare"},
               {"name": "Optional", "id": "optional"})";
        const std::string level = gametest::ScriptObject("Boot", "StartupSpawner", spawnerFields) +
                                  (levelObjects.empty() ? "" : "," + levelObjects);
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription({"StartupSpawner", "UiEventHub"}, level, {}, "", prefabs)));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
    }
};
}  // namespace startupspawnertests

using namespace startupspawnertests;

TEST_F(StartupSpawnerTest, LoadingTheFirstSceneTwiceMakesEachManagerOnce)
{
    ASSERT_NO_FATAL_FAILURE(StartWith(
        R"("prefabs": [{"ref": "hub"}, {"ref": "spare"}],
           "conditionalPrefabs": [{"conditions": [3, 0], "prefab": {"ref": "optional"}}, {"conditions": [2], "prefab": {"ref": "spare"}}])"));
    EXPECT_TRUE(StartupSpawner::IsStarted());
    EXPECT_EQ(TargetFrameRate(), 60);
    EXPECT_EQ(CountObjectsNamed("Hub Manager"), 2) << "the prefab and its clone, named without the clone suffix";
    EXPECT_EQ(CountObjectsNamed("Optional"), 2) << "an entry holding condition 0 is made";
    EXPECT_TRUE(Game::UiEventHub::get_Instance());

    LoadLevel(0);
    RunFrames(2);
    LoadLevel(0);
    RunFrames(2);
    EXPECT_EQ(CountObjectsNamed("Hub Manager"), 2) << "kept across the loads, and made once";
    EXPECT_EQ(CountObjectsNamed("Boot"), 1);
}

TEST_F(StartupSpawnerTest, AnObjectOfThePrefabsNameSuppressesIt)
{
    // Spare has no namesake in the scene and is still cloned: suppression goes by the single
    // entry.
    ASSERT_NO_FATAL_FAILURE(StartWith(R"("prefabs": [{"ref": "spare"}, {"ref": "hub"}])", R"({"name": "Hub Manager"})"));
    EXPECT_EQ(CountObjectsNamed("Hub Manager"), 2) << "the scene's own object and the prefab, no clone";
    EXPECT_FALSE(Game::UiEventHub::get_Instance());
    EXPECT_EQ(CountObjectsNamed("Spare"), 2);
}

TEST_F(StartupSpawnerTest, ExceptionsLoggedByScriptCodeBecomeExceptionLoggedAndNothingElseDoes)
{
    ASSERT_NO_FATAL_FAILURE(StartWith(R"("prefabs": [])"));
    std::vector<std::string> logged;
    // The address of this static marks the listener. The callable holds logged by reference, so it
    // may run only while the test body does.
    static const int kKey = 0;
    Game::TypedEventHub<Game::ExceptionLogged>::AddListener(Game::TypedEventHub<Game::ExceptionLogged>::Handler::FromCallable(
        &kKey, [&](Game::ExceptionLogged entry) { logged.push_back(entry.message->ToUtf8()); }));
    ZelvoEngine::Debug::LogError(managed::String::FromUtf8("an error"));
    ZelvoEngine::Debug::LogWarning(managed::String::FromUtf8("a warning"));
    ZelvoEngine::Debug::Log(managed::String::FromUtf8("a note"));
    // Checked before the exception is logged, so that an entry from one of the three calls above
    // can't pass for it.
    EXPECT_TRUE(logged.empty());
    ZelvoEngine::Debug::LogException(managed::New<managed::InvalidOperationException>(managed::String::FromUtf8("broken part")));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("broken part"), std::string::npos) << logged[0];
}

TEST_F(StartupSpawnerTest, ANullPrefabStopsTheRunAndTheNextSpawnerTriesAgain)
{
    // The null stands between two good entries, so the counts show how far the run came: 2 for
    // Spare is prefab and clone, 1 for the hub is the prefab alone.
    ASSERT_NO_FATAL_FAILURE(StartWith(R"("prefabs": [{"ref": "spare"}, null, {"ref": "hub"}])"));
    // The flag is not set by a run that broke off, so a later spawner is free to start over.
    EXPECT_FALSE(StartupSpawner::IsStarted());
    EXPECT_EQ(CountObjectsNamed("Spare"), 2) << "made before the null entry";
    EXPECT_EQ(CountObjectsNamed("Hub Manager"), 1) << "not made after it";
}
