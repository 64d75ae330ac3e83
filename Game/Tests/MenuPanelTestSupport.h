#pragma once
// For the tests of the menus' moving parts: a touch scene whose game scripts wait disabled until the
// progress store is open on the scene's save store, then start.
#include <string>
#include <vector>

#include "Game/Levels/ProgressStore.h"
#include "Game/Tests/TouchScene.h"
#include "Game/Utility/SaveFileStoreHost.h"
#include "ScriptApi/Core/Behaviour.h"

namespace panelstest
{
class PanelSceneTest : public gametest::TouchSceneTest
{
protected:
    void Build(const std::string& objects, std::vector<std::string> scripts, const std::string& assets = "",
               const std::string& prefabs = "")
    {
        std::vector<std::string> all = gametest::TouchServiceScripts();
        all.insert(all.end(), scripts.begin(), scripts.end());
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(all, gametest::TouchServices() + "," + objects, {},
                                                                  gametest::TouchAssets() + (assets.empty() ? "" : "," + assets),
                                                                  gametest::TouchPrefabs() + (prefabs.empty() ? "" : "," + prefabs))));
        ASSERT_NO_FATAL_FAILURE(Start());
        Game::ProgressStore::Store = Game::SaveFileStoreHost::sharedStore;
    }
    void TearDown() override
    {
        QuitApplication();
        Game::ProgressStore::Store = nullptr;
    }
    // Enables the script and runs one frame, in which it starts.
    template <class T>
    managed::Ref<T> Begin(const std::string& objectName)
    {
        managed::Ref<T> script = Find<T>(objectName);
        EXPECT_TRUE(script) << objectName;
        if (script)
            script->set_enabled(true);
        RunFrames(1);
        return script;
    }
};

// A child object of the JSON scene, with the components and children given.
std::string Child(const std::string& name, const std::string& components = "", const std::string& children = "",
                  const std::string& id = "");
// A disabled game script component.
std::string Script(const std::string& scriptClass, const std::string& fields = "");
}  // namespace panelstest
