/*
 * Builds a small level scene for the director's tests and puts the process-wide state back when a
 * test ends. StartScene has to come first: it finds the context and the director and opens the
 * store, and PrepareLevel then writes into that director and into m_Data. RecordStates only hears
 * what is announced after it was called. The stores, event hubs and scene references are statics,
 * so they outlive the fixture until the destructor resets them.
 */
#include "Game/Tests/DirectorTestSupport.h"

namespace directortest
{
DirectorPlayerTest::~DirectorPlayerTest()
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
    // Emptying this list also drops the lambda from RecordStates, which captures `this` and must
    // not be called once the fixture is gone.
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

void DirectorPlayerTest::StartScene(const std::string& directorFields, const std::string& extra,
                                    const std::vector<std::string>& classes, const std::string& assets)
{
    std::vector<std::string> scripts = {"LevelContext", "SaveFileStoreHost", "GameConfig", "GameplayDirector"};
    scripts.insert(scripts.end(), classes.begin(), classes.end());
    // The wrapper makes a fatal failure inside Compile end this function too. `extra` is pasted
    // straight behind the icon object, so it needs its own leading comma; `assets` gets one here
    // and comes without.
    ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
        scripts,
        gametest::ScriptObject("Context", "LevelContext") + "," + gametest::ScriptObject("Settings", "SaveFileStoreHost") +
            "," + gametest::ScriptObject("Config", "GameConfig") + "," +
            gametest::ScriptObject("Director", "GameplayDirector", directorFields) + "," + kPartIconObject + extra,
        {}, std::string(kPartIconAssets) + (assets.empty() ? "" : "," + assets))));
    ASSERT_NO_FATAL_FAILURE(Start());
    RunFrames(1);
    MakeCatalog();
    // PartPrefab adds to this list, so it must exist before PrepareLevel runs.
    m_Data->partPrefabs = managed::New<Game::GameDataRegistry::Prefabs>();
    m_Context = Game::LevelContext::get_Instance();
    ASSERT_TRUE(m_Context);
    m_Context->gameData = m_Data;
    // Drops whatever the first frame left in the static, now that the context holds m_Data.
    Game::SceneRefs::gameData = nullptr;
    Game::ProgressStore::OpenStore(S(PersistentFolder() + "/progress.dat"));
    director = Find<Game::GameplayDirector>("Director");
    ASSERT_TRUE(director);
    Game::SceneRefs::gameplayDirector = director;
}

// The icon material is looked up on the scene's PartIcons object, so this works only after
// StartScene; without that object the renderer gets a null material.
Ref<GameObject> DirectorPlayerTest::PartPrefab(int32_t kind)
{
    Ref<Game::PlainPartA> part = Prefab<Game::PlainPartA>("Part" + std::to_string(kind));
    part->kind = kind;
    part->get_gameObject()->AddComponent<ZelvoEngine::MeshRenderer>()->set_sharedMaterial(IconMaterial());
    m_Data->partPrefabs->Add(part->get_gameObject());
    return part->get_gameObject();
}

void DirectorPlayerTest::PrepareLevel(const std::vector<std::pair<int32_t, int32_t>>& allowances)
{
    director->levelSettings = Prefab<Game::LevelSettings>("LevelSettings");
    m_Data->contraptionPrefab = Prefab<Game::Contraption>("Design")->get_gameObject();
    Ref<Game::BuildScreenController> screen = Prefab<Game::BuildScreenController>("BuildScreen");
    screen->cellMarkerPrefab = ZelvoEngine::GameObject::Create(S("CellMarker"))->get_transform();
    screen->cellMarkerPrefab->get_gameObject()->SetActive(false);
    m_Data->constructionUiPrefab = screen->get_gameObject();
    // Each pair is a kind and its count: {5, 2} adds the prefab "Part5" and an allowance of 2 for
    // kind 5.
    for (const auto& [kind, count] : allowances)
    {
        PartPrefab(kind);
        director->partAllowances->Add(managed::New<Game::PartAllowance>(kind, count));
    }
    // Two rows with the five lowest bits set. They are appended, so a second call would add two
    // more.
    director->gridRowsDefault->Add(0b11111);
    director->gridRowsDefault->Add(0b11111);
    Ref<GameObject> theme = GameObject::Create(S("Theme"));
    theme->set_tag(S(Game::GameplayDirector::kThemeTag));
}

void DirectorPlayerTest::RecordStates()
{
    // The new state comes first in the pair: a change from 1 to 6 is recorded as {6, 1}.
    Game::TypedEventHub<Game::GameStateChange>::AddListener(
        Game::TypedEventHub<Game::GameStateChange>::Handler::FromCallable(
            this, [this](Game::GameStateChange change) { states.emplace_back(change.newState, change.previousState); }));
}
}  // namespace directortest
