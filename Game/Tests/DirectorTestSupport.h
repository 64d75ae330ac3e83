#pragma once
// For the gameplay director's tests: a level scene with the level context, the save store and a
// director, and the pieces a level build needs made at run time (prefabs are kept inactive, as
// assets would be: their clones are what the level uses).
#include <string>
#include <vector>

#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/PlainPartA.h"
#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/LevelSettings.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Levels/RandomVariant.h"
#include "Game/Levels/SceneLoader.h"
#include "Game/Menus/BuildScreenController.h"
#include "Game/Services/AdPlacements.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Tests/ProgressTestSupport.h"
#include "Game/Utility/DebugUtil.h"
#include "Game/Utility/SaveFileStoreHost.h"
#include "Game/Utility/UiEventHub.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/MeshRenderer.h"

namespace directortest
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;

// A scene loader that only records what it is asked to load.
class DirectorSceneLoader final : public Game::SceneLoader
{
    MANAGED_CLASS(DirectorSceneLoader, Game::SceneLoader)
public:
    std::vector<std::pair<std::string, int32_t>> loads;
    Ref<ZelvoEngine::Coroutine> LoadScene(Ref<String> name, int32_t kind, bool) override
    {
        loads.emplace_back(name ? name->ToUtf8() : "", kind);
        return {};
    }
};

// A scene object whose renderer holds the material of the parts' tray icons (a texture of one pixel).
inline const char* const kPartIconObject = R"({"name": "PartIcons", "components": [{"class": "Transform"},
    {"class": "MeshRenderer", "fields": {"m_Materials": [{"ref": "partIconMaterial"}]}}]})";
inline const char* const kPartIconAssets = R"({"class": "Texture2D", "id": "partIconTexture", "fields": {"m_Name": "PartIcon",
    "m_Width": 1, "m_Height": 1, "m_CompleteImageSize": 4, "m_TextureFormat": 4, "m_ImageCount": 1, "m_TextureDimension": 2,
    "image data": "ffffffff"}},
    {"class": "Material", "id": "partIconMaterial", "fields": {"m_Name": "PartIcon", "m_SavedProperties": {"m_TexEnvs": [
    {"first": {"name": "_MainTex"}, "second": {"m_Texture": {"ref": "partIconTexture"}, "m_Scale": [1, 1], "m_Offset": [0, 0]}}]}}})";

class DirectorPlayerTest : public gametest::GamePlayerTest, public gametest::CatalogBuilder
{
protected:
    Ref<ZelvoEngine::Object> IconMaterial()
    {
        Ref<GameObject> holder = GameObject::Find(S("PartIcons"));
        return holder ? holder->get_renderer()->get_sharedMaterial() : nullptr;
    }

    ~DirectorPlayerTest() override;

    // The scene: level context, save settings, configuration and a director (nothing built yet:
    // it has no level settings), plus `extra` objects and `assets`; the save store is open.
    void StartScene(const std::string& directorFields = "", const std::string& extra = "",
                    const std::vector<std::string>& classes = {}, const std::string& assets = "");

    // An inactive object with a component of T.
    template <class T>
    Ref<T> Prefab(const std::string& name)
    {
        Ref<GameObject> object = GameObject::Create(S(name));
        object->SetActive(false);
        return object->AddComponent<T>();
    }

    // A part prefab of the kind in the game data's part list; its renderer shows the tray icon.
    Ref<GameObject> PartPrefab(int32_t kind);

    // What a level build needs: level settings, the design and building-screen prefabs, a theme
    // object; `kinds` get part prefabs and the allowances given.
    void PrepareLevel(const std::vector<std::pair<int32_t, int32_t>>& allowances);

    // Records every state announcement.
    void RecordStates();

    void Send(int32_t code) { Game::TypedEventHub<Game::UiEvent>::Send(Game::UiEvent(code)); }
    std::string LevelName() const { return m_Context->GetLevelNameOrLoaded()->ToUtf8(); }

    Ref<Game::LevelContext> m_Context;
    Ref<Game::GameplayDirector> director;
    std::vector<std::pair<int32_t, int32_t>> states;
};
}  // namespace directortest
