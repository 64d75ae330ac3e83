// The level overlay spawner in the player: the game data's overlay placed at the level's start
// marker under the director with the director's overlay texture, at the origin without a marker,
// and nothing without an overlay prefab.
#include <gtest/gtest.h>

#include <string>

#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Levels/StartPoint.h"
#include "Game/Menus/LevelOverlaySpawner.h"
#include "Game/Tests/GamePlayer.h"
#include "ScriptApi/Core/GUIElements.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Texture2D.h"

namespace leveloverlayspawnerplayertests
{
using Game::LevelOverlaySpawner;
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;

managed::Ref<managed::String> S(const std::string& text) { return managed::String::FromUtf8(text); }

// The spawner starts inactive, so each test can first fill the static SceneRefs and only then
// activate it; the tests differ only in the two flags passed to StartScene.
class LevelOverlaySpawnerPlayerTest : public gametest::GamePlayerTest
{
protected:
    // Builds, compiles and starts the scene, then wakes the spawner. Its ASSERT macros only return
    // from this function, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well.
    void StartScene(bool withMarker, bool withPrefab)
    {
        // Ends with a comma because it is prepended to the registry object; without a marker both
        // the object and the comma drop out and the scene list stays well formed.
        const std::string marker = R"({"name": "Start", "components": [{"class": "Transform", "fields": {"m_LocalPosition": [3, 4, 0]}},
            {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "StartPoint.script"}}}]},)";
        const std::string prefab = R"({"name": "OverlayPrefab", "id": "overlayPrefab", "components": [{"class": "Transform"}, {"class": "GUITexture"}]})";
        // The first piece leaves the fields object open so the prefab reference can be appended or
        // omitted; the closing brackets after it end fields, component, list and object.
        const std::string registry = R"({"name": "Data", "components": [{"class": "Transform"}, {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "GameDataRegistry.script"})" +
                                     std::string(withPrefab ? R"(, "overlayPrefab": {"ref": "overlayPrefab"})" : "") + "}}]}";
        const std::string spawner = R"({"name": "Spawner", "fields": {"m_IsActive": false}, "components": [{"class": "Transform"},
            {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "LevelOverlaySpawner.script"}}}]})";
        const std::string scene = (withMarker ? marker : "") + registry + "," +
                                  R"({"name": "Holder", "components": [{"class": "Transform"}], "children": [)" + spawner + "]}";
        ASSERT_NO_FATAL_FAILURE(Compile(
            gametest::GameDescription({"StartPoint", "GameDataRegistry", "LevelOverlaySpawner"}, scene, {}, "", prefab)));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        director = gametest::InactiveManager<Game::GameplayDirector>("Director");
        // Moves the director off the origin so world and local positions differ: an overlay at
        // world x 3 under it has local x 4, and one left at local zero would show x -1, not 0.
        director->get_transform()->set_position(Vector3(-1, 0, 0));
        Game::SceneRefs::gameplayDirector = director;
        // The game data the level context hands out.
        Game::SceneRefs::gameData = Find<Game::GameDataRegistry>("Data");
        texture = ZelvoEngine::Texture2D::Create(2, 2);
        director->overlayTexture = texture;
        // Activation comes last, after the director, game data and texture are in place, and the
        // inactive spawner is reached through its active parent.
        GameObject::Find(S("Holder"))->get_transform()->Find(S("Spawner"))->get_gameObject()->SetActive(true);
        RunFrames(1);
    }
    void TearDown() override
    {
        // Quitting comes before the log check so that exceptions logged during shutdown are
        // counted too.
        QuitApplication();
        EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
        // These references are static and outlive the fixture, so they are cleared to keep one
        // test's objects out of the next.
        Game::SceneRefs::gameplayDirector = nullptr;
        Game::SceneRefs::gameData = nullptr;
    }
    // Searches under the director only, so a non-null result also proves the parenting.
    Ref<ZelvoEngine::Transform> Overlay()
    {
        return director->get_transform()->Find(S(LevelOverlaySpawner::kOverlayName));
    }

    Ref<Game::GameplayDirector> director;
    Ref<ZelvoEngine::Texture2D> texture;
};

TEST_F(LevelOverlaySpawnerPlayerTest, TheOverlaySitsAtTheStartMarkerUnderTheDirectorWithItsTexture)
{
    ASSERT_NO_FATAL_FAILURE(StartScene(true, true));
    Ref<ZelvoEngine::Transform> overlay = Overlay();
    ASSERT_TRUE(overlay);
    const Vector3 at = overlay->get_position();
    EXPECT_EQ(at.x, 3.0f);
    EXPECT_EQ(at.y, 4.0f);
    // Compares the pointers, so an equal but separate texture would fail.
    EXPECT_EQ(overlay->get_gameObject()->GetComponent<ZelvoEngine::GUITexture>()->get_texture().Get(), texture.Get());
}

TEST_F(LevelOverlaySpawnerPlayerTest, WithoutAStartMarkerTheOverlaySitsAtTheOrigin)
{
    ASSERT_NO_FATAL_FAILURE(StartScene(false, true));
    Ref<ZelvoEngine::Transform> overlay = Overlay();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->get_position().x, 0.0f);
    EXPECT_EQ(overlay->get_position().y, 0.0f);
}

TEST_F(LevelOverlaySpawnerPlayerTest, WithoutAnOverlayPrefabNothingIsPlaced)
{
    ASSERT_NO_FATAL_FAILURE(StartScene(true, false));
    EXPECT_FALSE(Overlay());
    // A scene-wide search as well, since an overlay placed outside the director would escape the
    // check above.
    EXPECT_FALSE(GameObject::Find(S(LevelOverlaySpawner::kOverlayName)));
}
}  // namespace leveloverlayspawnerplayertests
