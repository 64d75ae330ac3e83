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

    ~DirectorPlayerTest() override
    {
        // The application stops while the stores are still open: its components save on the pause.
        QuitApplication();
        Game::ProgressStore::Store = nullptr;
        Game::ProgressStore::Instance = nullptr;
        Game::SaveFileStoreHost::sharedStore = nullptr;
        Game::LevelContext::instance = nullptr;
        Game::GameConfig::instance = nullptr;
        Game::SceneLoader::instance = nullptr;
        Game::SceneRefs::gameData = nullptr;
        Game::SceneRefs::gameplayDirector = nullptr;
        Game::TypedEventHub<Game::GameStateChange>::handlers = nullptr;
        Game::TypedEventHub<Game::UiEvent>::handlers = nullptr;
        Game::TypedEventHub<Game::PartStockChanged>::handlers = nullptr;
        Game::TypedEventHub<Game::PartControlEvent>::handlers = nullptr;
        Game::TypedEventHub<Game::CollectiblePicked>::handlers = nullptr;
        Game::TypedEventHub<Game::PowerUpAStockChanged>::handlers = nullptr;
        Game::TypedEventHub<Game::PowerUpCStockChanged>::handlers = nullptr;
        Game::UiEventHub::buttonListeners = nullptr;
        Game::RandomVariant::selectedIndex = 0;
        Game::DebugUtil::buildOverride = -1;
        Game::AdPlacements::Reset();
        Game::GameplayDirector::s_RememberedPositions.clear();
    }

    // The scene: level context, save settings, configuration and a director (nothing built yet:
    // it has no level settings), plus `extra` objects and `assets`; the save store is open.
    void StartScene(const std::string& directorFields = "", const std::string& extra = "",
                    const std::vector<std::string>& classes = {}, const std::string& assets = "")
    {
        std::vector<std::string> scripts = {"LevelContext", "SaveFileStoreHost", "GameConfig", "GameplayDirector"};
        scripts.insert(scripts.end(), classes.begin(), classes.end());
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
            scripts,
            gametest::ScriptObject("Context", "LevelContext") + "," + gametest::ScriptObject("Settings", "SaveFileStoreHost") +
                "," + gametest::ScriptObject("Config", "GameConfig") + "," +
                gametest::ScriptObject("Director", "GameplayDirector", directorFields) + "," + kPartIconObject + extra,
            {}, std::string(kPartIconAssets) + (assets.empty() ? "" : "," + assets))));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        MakeCatalog();
        m_Data->partPrefabs = managed::New<Game::GameDataRegistry::Prefabs>();
        m_Context = Game::LevelContext::get_Instance();
        ASSERT_TRUE(m_Context);
        m_Context->gameData = m_Data;
        Game::SceneRefs::gameData = nullptr;
        Game::ProgressStore::OpenStore(S(PersistentFolder() + "/progress.dat"));
        director = Find<Game::GameplayDirector>("Director");
        ASSERT_TRUE(director);
        Game::SceneRefs::gameplayDirector = director;
    }

    // An inactive object with a component of T.
    template <class T>
    Ref<T> Prefab(const std::string& name)
    {
        Ref<GameObject> object = GameObject::Create(S(name));
        object->SetActive(false);
        return object->AddComponent<T>();
    }

    // A part prefab of the kind in the game data's part list; its renderer shows the tray icon.
    Ref<GameObject> PartPrefab(int32_t kind)
    {
        Ref<Game::PlainPartA> part = Prefab<Game::PlainPartA>("Part" + std::to_string(kind));
        part->kind = kind;
        part->get_gameObject()->AddComponent<ZelvoEngine::MeshRenderer>()->set_sharedMaterial(IconMaterial());
        m_Data->partPrefabs->Add(part->get_gameObject());
        return part->get_gameObject();
    }

    // What a level build needs: level settings, the design and building-screen prefabs, a theme
    // object; `kinds` get part prefabs and the allowances given.
    void PrepareLevel(const std::vector<std::pair<int32_t, int32_t>>& allowances)
    {
        director->levelSettings = Prefab<Game::LevelSettings>("LevelSettings");
        m_Data->contraptionPrefab = Prefab<Game::Contraption>("Design")->get_gameObject();
        Ref<Game::BuildScreenController> screen = Prefab<Game::BuildScreenController>("BuildScreen");
        screen->cellMarkerPrefab = ZelvoEngine::GameObject::Create(S("CellMarker"))->get_transform();
        screen->cellMarkerPrefab->get_gameObject()->SetActive(false);
        m_Data->constructionUiPrefab = screen->get_gameObject();
        for (const auto& [kind, count] : allowances)
        {
            PartPrefab(kind);
            director->partAllowances->Add(managed::New<Game::PartAllowance>(kind, count));
        }
        director->gridRowsDefault->Add(0b11111);
        director->gridRowsDefault->Add(0b11111);
        Ref<GameObject> theme = GameObject::Create(S("Theme"));
        theme->set_tag(S(Game::GameplayDirector::kThemeTag));
    }

    // Records every state announcement.
    void RecordStates()
    {
        Game::TypedEventHub<Game::GameStateChange>::AddListener(
            Game::TypedEventHub<Game::GameStateChange>::Handler::FromCallable(
                this, [this](Game::GameStateChange change) { states.emplace_back(change.newState, change.previousState); }));
    }

    void Send(int32_t code) { Game::TypedEventHub<Game::UiEvent>::Send(Game::UiEvent(code)); }
    std::string LevelName() const { return m_Context->GetLevelNameOrLoaded()->ToUtf8(); }

    Ref<Game::LevelContext> m_Context;
    Ref<Game::GameplayDirector> director;
    std::vector<std::pair<int32_t, int32_t>> states;
};
}  // namespace directortest
