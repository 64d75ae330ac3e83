// A level built by the gameplay director from arbitrary stored level data (row masks with bit 31,
// allowances listed twice or negative, sandbox or not), then an arbitrary sequence of interface
// events, game states and key codes with physics frames between them. Any int must give the
// director's own answer: no crash, no sanitizer report, no exception. The codes that leave the
// level (a scene load) are left out: this machine has no scene loader.

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "Game/Contraption/PartBase.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameTags.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/LevelSettings.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Levels/ResettableObject.h"
#include "Game/Levels/RespawnedObject.h"
#include "Game/Menus/BuildScreenController.h"
#include "Game/Menus/PartCountEntry.h"
#include "Game/Utility/DebugUtil.h"
#include "Game/Utility/UiEventHub.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/ScriptableObject.h"
#include "ScriptApi/Core/Transform.h"
#include "TestSupport/GameMachine/GameMachine.h"

namespace
{
using managed::Ref;
using ZelvoEngine::GameObject;

// A frame steps physics, so the number of actions is capped to keep one long input from taking too
// long.
constexpr int kMaxActions = 48;

struct Reader
{
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool Empty() const { return at >= size; }
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    int32_t Small() { return static_cast<int8_t>(Byte()); }
    int32_t Wide() { return static_cast<int32_t>(Byte() | (Byte() << 8) | (Byte() << 16) | (Byte() << 24)); }
    // The low bit of the first byte picks the width: an odd byte reads four more, an even one
    // reads one. 0x02 followed by 0xFF gives -1.
    int32_t Value() { return (Byte() & 1) ? Wide() : Small(); }
};

Ref<managed::String> S(const char* text) { return managed::String::FromUtf8(text); }

// Made once and handed to the director of every input, so an input's clean-up must leave these
// objects alone.
struct Fixture
{
    Ref<Game::GameDataRegistry> data;
    Ref<Game::LevelSettings> settings;
};

Ref<GameObject> Inactive(const char* name, bool withBox)
{
    Ref<GameObject> object = gamemachine::MakeObject(name, withBox);
    // Switched off before the callers add components, so those are added to an inactive object.
    object->SetActive(false);
    return object;
}

Fixture& Shared()
{
    static Fixture fixture = [] {
        gamemachine::StartGameMachineOnce();
        // The run start saves the design: documents and the save store go to a folder of their own.
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "director_fuzz";
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
        Game::ProgressStore::OpenStore(managed::String::FromUtf8((folder / "progress.dat").string()));
        Fixture made;
        made.data = managed::Cast<Game::GameDataRegistry>(
            ZelvoEngine::ScriptableObject::CreateInstance(managed::TypeObjectOf<Game::GameDataRegistry>()));
        made.data->partPrefabs = managed::New<Game::GameDataRegistry::Prefabs>();
        // Of the five kinds that allowances may name, 36 and 42 get no prefab, so the director
        // also meets parts it has no template for.
        for (int32_t kind : {5, 10, 16})
        {
            Ref<GameObject> prefab = Inactive("PartPrefab", true);
            Ref<Game::PartBase> part = prefab->AddComponent<Game::PartBase>();
            part->kind = kind;
            part->connectionType = 1;
            made.data->partPrefabs->Add(prefab);
        }
        Ref<GameObject> design = Inactive("DesignPrefab", false);
        design->AddComponent<Game::Contraption>();
        made.data->contraptionPrefab = design;
        Ref<GameObject> screen = Inactive("BuildScreenPrefab", false);
        screen->AddComponent<Game::BuildScreenController>();
        made.data->constructionUiPrefab = screen;
        made.settings = Inactive("Settings", false)->AddComponent<Game::LevelSettings>();
        return made;
    }();
    return fixture;
}

// Guards the interface events alone; game states and key codes go to the director unfiltered.
bool LeavesTheLevel(int32_t code)
{
    return code == Game::UiEvent::ExitLevel || code == Game::UiEvent::NextLevel || code == Game::UiEvent::ReplayLevel ||
           code == Game::UiEvent::ToMenu;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fixture& fixture = Shared();
    Reader in{data, size};
    Game::SceneRefs::gameData = fixture.data;
    // Forces 0 or 1 for this input; the end of the function puts -1 back.
    Game::DebugUtil::buildOverride = in.Byte() & 1;

    Ref<GameObject> directorObject = gamemachine::MakeObject("Director", false);
    Ref<Game::GameplayDirector> director = directorObject->AddComponent<Game::GameplayDirector>();
    // Published before BuildSceneObjects, so that objects made there can find the director through
    // SceneRefs.
    Game::SceneRefs::gameplayDirector = director;
    director->levelSettings = fixture.settings;
    director->sandboxMode = (in.Byte() & 1) != 0;
    director->levelPartsOnly = (in.Byte() & 1) != 0;
    // The byte is read once, giving 0 to 4 rows; Wide covers all 32 bits, so bit 31 makes a row
    // negative.
    for (int row = in.Byte() % 5; row > 0; --row)
        director->gridRowsDefault->Add(in.Wide());
    for (int entry = in.Byte() % 6; entry > 0; --entry)
    {
        const int32_t kinds[] = {5, 10, 16, 36, 42};
        // Kinds are drawn without a check for repeats, so the same one may come twice with
        // different counts, from -128 to 127.
        director->partAllowances->Add(managed::New<Game::PartAllowance>(kinds[in.Byte() % 5], in.Small()));
    }
    // The tagged theme, the crate, the boulder and the ground stand in the scene before
    // BuildSceneObjects runs, so that it can find them.
    Ref<GameObject> theme = gamemachine::MakeObject("Theme", false);
    theme->set_tag(S(Game::kLevelThemeTag));
    Ref<GameObject> crate = gamemachine::MakeObject("Crate", true);
    crate->AddComponent<Game::ResettableObject>();
    Ref<GameObject> boulder = gamemachine::MakeObject("Boulder", true);
    boulder->AddComponent<Game::RespawnedObject>();
    Ref<GameObject> ground = gamemachine::MakeGround(40, -3);

    director->BuildSceneObjects();
    // The screen may be missing, and then the part bytes are not consumed here but become actions.
    // % keeps the sign, so parts go to -3 to 3 by -2 to 2 and negative places are tried too.
    if (Ref<Game::BuildScreenController> screen = director->get_ConstructionUi())
        for (int part = in.Byte() % 6; part > 0; --part)
            if (Ref<Game::PartCountEntry> entry = screen->FindStock(in.Byte() % 2 ? 5 : 10); entry && entry->definition)
                screen->PlacePart(entry->definition->get_gameObject(), in.Small() % 4, in.Small() % 3);

    for (int action = 0; action < kMaxActions && !in.Empty(); ++action)
    {
        switch (in.Byte() % 4)
        {
        case 0:
            // A code that would leave the level is dropped, but still uses up an action.
            if (const int32_t code = in.Value(); !LeavesTheLevel(code))
                Game::TypedEventHub<Game::UiEvent>::Send(Game::UiEvent(code));
            break;
        case 1: director->SetGameState(in.Value()); break;
        case 2: director->OnKeyPressed(in.Value()); break;
        default:
            // One frame: the director first, then the contraption, then physics. The contraption
            // is fetched anew because earlier actions or this Update may have changed it, and it
            // may be null.
            director->Update();
            if (Ref<Game::Contraption> run = director->get_Contraption())
                gamemachine::UpdateGame(*run);
            gamemachine::StepPhysics();
            break;
        }
    }

    // This machine runs no frames, so nothing destroyed later goes by itself: everything goes now.
    if (Ref<Game::Contraption> design = director->get_DesignContraption())
        gamemachine::DestroyNow(design->get_gameObject());
    // These go by way of the director's list, while the director still exists.
    for (int32_t i = 0; i < director->respawnOriginals->get_Count(); ++i)
        gamemachine::DestroyNow(director->respawnOriginals->get_Item(i));
    auto roots = ZelvoEngine::Object::FindObjectsOfType<GameObject>();
    for (int32_t i = 0; roots && i < roots->GetLength(); ++i)
    {
        Ref<GameObject> object = roots->Data()[i];
        // Roots are enough, as destroying a parent takes its children along. The director is
        // passed over and destroyed last, after the objects that may refer to it.
        if (object && object.Get() != directorObject.Get() && !object->get_transform()->get_parent())
            gamemachine::DestroyNow(object);
    }
    gamemachine::DestroyNow(directorObject);
    // Static state outlives the objects: listeners left here could belong to destroyed ones when
    // the next input sends events.
    Game::UiEventHub::buttonListeners = nullptr;
    Game::SceneRefs::gameplayDirector = nullptr;
    Game::DebugUtil::buildOverride = -1;
    return 0;
}
