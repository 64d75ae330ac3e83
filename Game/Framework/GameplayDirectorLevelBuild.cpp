// The gameplay director's level build: the one-time set-up that turns a loaded level scene into a
// playable level, and the routine that then looks for the special-surface layer.
#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/DarknessController.h"
#include "Game/Contraption/PowerUpDController.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameTags.h"
#include "Game/Framework/DirectorText.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/ContraptionDataset.h"
#include "Game/Levels/DocumentStore.h"
#include "Game/Levels/LevelSceneBuilder.h"
#include "Game/Levels/LevelSettings.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Levels/RandomVariant.h"
#include "Game/Levels/RandomVariantTarget.h"
#include "Game/Levels/ResettableObject.h"
#include "Game/Levels/RespawnedObject.h"
#include "Game/Levels/StartPoint.h"
#include "Game/Menus/BuildScreenController.h"
#include "Game/Utility/SoundPlayer.h"
#include "Game/Utility/UiEventHub.h"
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/LayerMask.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Random.h"
#include "ScriptApi/Physics/MeshCollider.h"
#include "ScriptApi/Rendering/Resources.h"

namespace Game
{
using managed::Ref;
using namespace directortext;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;

namespace
{
// Turns a loaded scene into a playable level: it clones the prefabs, derives the grid, creates the
// design and the build screen, and then prepares challenges, collectibles, resettable objects and
// goals. BuildSceneObjects drives the order and returns early when the level settings, the game
// data, the build screen or the theme object is absent, which leaves the later steps undone. The
// start point and the grid come first because the steps after them read both. DetectSpecialLayer
// starts last and waits until scene building has ended.
Ref<GameObject> Clone(const Ref<GameObject>& prefab)
{
    return managed::As<GameObject>(ZelvoEngine::Object::Instantiate(prefab.Get()));
}

Ref<GameObject> CloneAt(const Ref<GameObject>& prefab, Vector3 at)
{
    return managed::As<GameObject>(ZelvoEngine::Object::Instantiate(prefab.Get(), at, ZelvoEngine::Quaternion::get_identity()));
}
}  // namespace

void GameplayDirector::BuildSceneObjects()
{
    Ref<LevelContext> context = LevelContext::get_Instance();
    // Detection runs only when the scene holds no level marker yet.
    if (!GameObject::Find(Text(kLevelMarkerName)) && context)
        context->DetectLevelInScene();

    if (!levelSettings)
        return;
    // Cloned before the searches further down, so that a start point, goals or resettable objects
    // inside the level prefab can be found by them.
    if (levelSettings->levelPrefab)
        Clone(levelSettings->levelPrefab);

    if (hudPrefab)
    {
        hudObject = Clone(hudPrefab);
        if (hudObject)
        {
            // Gives the clone the prefab's own name, so that a search by that name finds it.
            hudObject->set_name(hudPrefab->get_name());
            if (Ref<GameObject> camera = GameObject::FindGameObjectWithTag(Text(kInterfaceCameraTag)))
            {
                const Vector3 cameraAt = camera->get_transform()->get_position();
                const Vector3 own = hudObject->get_transform()->get_position();
                // Follows the interface camera in x and y but keeps its own z, so its depth in the
                // scene does not change.
                hudObject->get_transform()->set_position(Vector3(cameraAt.x, cameraAt.y, own.z));
            }
        }
    }

    startPoint = ZelvoEngine::Object::FindObjectOfType<StartPoint>();
    // ComputeGridShape only ever raises this count, so it has to be reset to 1 first. A level
    // without rows then has the single column x = 0 and no row, and no build cell.
    gridColumnCount = 1;
    // Set before the build screen is created, so allowances asked for from then on include the
    // bonus list.
    useBonusAllowances = true;
    gridRows = useAlternateGrid ? gridRowsAlternate : gridRowsDefault;
    ComputeGridShape();

    const Vector3 buildAt = startPoint ? startPoint->get_transform()->get_position() : Vector3();
    if (!SceneRefs::GetGameData())
        return;
    CreateDesignAndInterface(buildAt);
    SetUpDarkness();

    // CreateDesignAndInterface signals failure by leaving this null. Without the build screen, no
    // challenges, collectibles or goals are prepared and the state is not set to IntroHold.
    if (!constructionUi)
        return;
    AnnounceStocks();
    // Falls back to a contraption already in the scene when the registry's prefab gave none.
    if (!designContraption)
        designContraption = ZelvoEngine::Object::FindObjectOfType<Contraption>();

    auto respawned = ZelvoEngine::Object::FindObjectsOfType<RespawnedObject>();
    for (int32_t i = 0; respawned && i < respawned->GetLength(); ++i)
    {
        Ref<GameObject> original = respawned->Data()[i]->get_gameObject();
        // The originals are switched off and kept in respawnOriginals.
        original->SetActive(false);
        respawnOriginals->Add(original);
    }

    // Holds the reset copies. As a child of the director it shares the director's lifetime.
    Ref<GameObject> container = GameObject::Create(Text(kResetContainerName));
    container->get_transform()->set_parent(get_transform());

    CollectChallenges();
    collectiblesPicked = 0;
    PlaceCollectibles(false);
    PrepareResettables(container->get_transform());
    SetUpChallenges();
    NumberGoals();
    SetGameState(GameState::IntroHold);

    if (!get_gameObject()->GetComponent<ZelvoEngine::AudioSource>())
        get_gameObject()->AddComponent<ZelvoEngine::AudioSource>();

    // A scene without a theme object stops here, already in IntroHold: the start is not reported,
    // and the key listener, the music and the layer check are left out.
    Ref<GameObject> theme = GameObject::FindGameObjectWithTag(Text(kThemeTag));
    if (!theme)
        return;
    StoreThemeName(theme);
    ReportLevelStarted();
    hasBlueprint = static_cast<bool>(blueprintAsset);
    // Guards against registering the same handler twice. OnDisable removes the listener and clears
    // the flag.
    if (!m_KeyListenerAdded)
    {
        UiEventHub::AddButtonListener(UiEventHub::KeyHandler::FromMethod(Ref<GameplayDirector>(this), &GameplayDirector::OnKeyPressed));
        m_KeyListenerAdded = true;
        // A level scene played on its own has no hub from the menus to dispatch the keys: it gets one.
        if (!UiEventHub::get_Instance())
            GameObject::Create(Text(kKeyHubName))->AddComponent<UiEventHub>();
    }
    StartLevelMusic();

    if (powerUpDEnabled)
    {
        Ref<GameObject> prefab = managed::As<GameObject>(ZelvoEngine::Resources::Load(Text(kPowerUpDControllerPath)));
        if (Ref<GameObject> controller = prefab ? Clone(prefab) : nullptr)
        {
            powerUpDController = controller->GetComponent<PowerUpDController>();
            if (powerUpDController)
                powerUpDController->Init(Ref<GameplayDirector>(this));
        }
    }
    StartCoroutine(DetectSpecialLayer());
}

void GameplayDirector::ComputeGridShape()
{
    gridRowCount = 0;
    for (int32_t row = 0; gridRows && row < gridRows->get_Count(); ++row)
    {
        const int32_t mask = gridRows->get_Item(row);
        // An empty row is skipped, but one that lies between used rows still counts, because
        // gridRowCount becomes the index of the last used row plus one. Masks 7, 0, 1, 0 give 3
        // rows and 3 columns.
        if (mask == 0)
            continue;
        // Bit 31 is never looked at: a mask of only that bit still counts the row.
        const int32_t highest = SceneRefs::HighestSetBit(mask);
        if (highest + 1 > gridColumnCount)
            gridColumnCount = highest + 1;
        gridRowCount = row + 1;
    }
    // Centres the columns around x = 0. Integer division truncates toward zero, so 5 columns span
    // -2 to 2, and 4 columns span -1 to 2, with the extra one on the right.
    gridMinX = (1 - gridColumnCount) / 2;
    gridMaxX = gridColumnCount / 2;
}

void GameplayDirector::CreateDesignAndInterface(Vector3 at)
{
    // Not tested for null here: BuildSceneObjects has checked the game data just before the call.
    Ref<GameDataRegistry> registry = SceneRefs::GetGameData();
    // Comes before the interface because SetUp below takes the design.
    designContraption = CreateDesign();
    if (registry->levelExtraPrefab)
        if (Ref<GameObject> extra = CloneAt(registry->levelExtraPrefab, at))
            extra->get_transform()->set_parent(get_transform());
    if (!registry->constructionUiPrefab)
        return;
    Ref<GameObject> ui = Clone(registry->constructionUiPrefab);
    if (!ui)
        return;
    ui->SetActive(true);
    ui->set_name(registry->constructionUiPrefab->get_name());
    constructionUi = ui->GetComponent<BuildScreenController>();
    if (!constructionUi)
        return;
    constructionUi->SetUp(Ref<GameplayDirector>(this), designContraption);
    ui->get_transform()->set_position(at);
    // Runs last, once the design exists and the build screen has been set up with it.
    RestoreDesign();
}

void GameplayDirector::SetUpDarkness()
{
    // An existing controller is kept, so a second call does not create another.
    if (!darkLevel || darknessController)
        return;
    Ref<GameObject> prefab = managed::As<GameObject>(ZelvoEngine::Resources::Load(Text(kDarknessControllerPath)));
    Ref<GameObject> controller = prefab ? Clone(prefab) : nullptr;
    darknessController = controller ? controller->GetComponent<DarknessController>() : nullptr;
    // A missing prefab, a failed clone and a clone without the component all end up here. The
    // error is logged and the level goes on without darkness.
    if (!darknessController)
    {
        ZelvoEngine::Debug::LogError(Text("dark level without a darkness controller prefab"));
        return;
    }
    controller->SetActive(true);
    darknessController->Setup(Ref<GameplayDirector>(this));
}

// Creates an active contraption at the start point, or at the default position when there is none.
// Returns null when the game data, its prefab or the clone is missing, so callers have to allow
// for that.
Ref<Contraption> GameplayDirector::CreateDesign()
{
    Ref<GameDataRegistry> registry = SceneRefs::GetGameData();
    if (!registry || !registry->contraptionPrefab)
        return nullptr;
    const Vector3 at = startPoint ? startPoint->get_transform()->get_position() : Vector3();
    Ref<GameObject> design = CloneAt(registry->contraptionPrefab, at);
    if (!design)
        return nullptr;
    design->SetActive(true);
    return design->GetComponent<Contraption>();
}

void GameplayDirector::RestoreDesign()
{
    // The key joins the level name and a suffix, so each level remembers its own slot. A null name
    // counts as empty text.
    const Ref<String> choiceKey = String::FromUtf8(std::string(LevelName() ? LevelName()->ToUtf8() : "") + kSlotChoiceKeySuffix);
    // Without a stored choice, contraptionSlot keeps the value it had.
    if (ProgressStore::HasKey(choiceKey, ProgressStore::LocalStore, nullptr))
        contraptionSlot = ProgressStore::GetInt(choiceKey, 0, ProgressStore::LocalStore, nullptr);
    // A preset asset takes precedence; the player's saved slot is loaded only when the level has
    // none.
    if (contraptionAsset)
        PlacePresetContraption(DocumentStore::LoadContraptionFromAsset(contraptionAsset));
    else
        PlaceSavedContraption(LoadSlotDataset(contraptionSlot));
}

void GameplayDirector::AnnounceStocks()
{
    // Sends the remaining count of each entry once, so that listeners start from the actual stock
    // and need not wait for the first change.
    Ref<BuildScreenController::EntryList> entries = constructionUi->get_Entries();
    for (int32_t i = 0; i < entries->get_Count(); ++i)
    {
        Ref<PartCountEntry> entry = entries->get_Item(i);
        TypedEventHub<PartCountChanged>::Send(PartCountChanged(entry->get_PartKind(), entry->get_Remaining()));
    }
    constructionUi->UpdateMoveArrows();
}

void GameplayDirector::PrepareResettables(const Ref<ZelvoEngine::Transform>& container)
{
    auto found = ZelvoEngine::Object::FindObjectsOfType<ResettableObject>();
    const int32_t count = found ? found->GetLength() : 0;
    for (int32_t j = 0; j < count; ++j)
    {
        Ref<ResettableObject> source = found->Data()[j];
        source->get_transform()->set_parent(nullptr);
        // Numbers start at 1 and follow the sources, so a failed clone leaves a gap and does not
        // shift the rest: if the second fails, the third source is still number 3.
        source->set_Number(j + 1);
        Ref<GameObject> copy = Clone(source->get_gameObject());
        if (!copy)
            continue;
        copy->get_transform()->set_parent(container);
        copy->set_name(source->get_gameObject()->get_name());
        if (Ref<RandomVariant> group = copy->GetComponentInChildren<RandomVariant>())
        {
            // The choice has to be made before ApplySelection, whose result is then passed to the
            // target on the copy's root object.
            group->Randomize();
            Ref<GameObject> shown = group->ApplySelection();
            if (Ref<RandomVariantTarget> target = copy->GetComponent<RandomVariantTarget>())
                target->SetVariant(shown);
        }
        // The copy stays inactive under the container, so only the source takes part in the scene.
        copy->SetActive(false);
    }
    // Counts the sources found, including any whose clone failed, and so matches the highest
    // number given out.
    resettableCount = count;
    resetCopyRoot = container;
}

void GameplayDirector::StoreThemeName(const Ref<GameObject>& theme)
{
    ProgressStore::SetString(Text(kThemeKey), theme->get_name(), ProgressStore::LocalStore);
}

void GameplayDirector::StartLevelMusic()
{
    int32_t entry = 0;
    const bool hasFirstMarkers = GameObject::Find(Text(kMusicMarkerNames[0])) || GameObject::Find(Text(kMusicMarkerNames[1]));
    // With power-up D enabled and neither of the first two markers present, entry 3 is used
    // whatever other markers exist. Otherwise the lowest-numbered marker found decides, since the
    // loop ends once entry is no longer 0: marker 2 gives entry 2, and a marker from 8 upward
    // gives 7. No marker leaves entry 0.
    if (!hasFirstMarkers && powerUpDEnabled)
        entry = 3;
    else
        for (int32_t marker = 1; marker <= kMusicMarkerCount && entry == 0; ++marker)
            if (GameObject::Find(Text(kMusicMarkerNames[marker - 1])))
                entry = marker < 8 ? marker : 7;
    Ref<GameDataRegistry> registry = SceneRefs::GetGameData();
    Ref<MusicEntry> music = registry && registry->soundLibrary ? registry->soundLibrary->GetMusic(entry) : nullptr;
    Ref<GameObject> prefab = music ? music->GetPrefab() : nullptr;
    Ref<ZelvoEngine::AudioSource> source = prefab ? prefab->GetComponent<ZelvoEngine::AudioSource>() : nullptr;
    // The director's own player comes first, the shared instance second.
    Ref<SoundPlayer> player = soundPlayer ? soundPlayer : SoundPlayer::get_Instance();
    if (!source || !player)
        return;
    // levelMusic is replaced only when playback really returned a source.
    if (Ref<ZelvoEngine::AudioSource> playing = player->PlayAttached(source, get_transform()))
        levelMusic = playing->get_gameObject();
}

managed::IEnumerator GameplayDirector::DetectSpecialLayer()
{
    // Colliders that are still to be created would be missed, so the search waits, yielding an
    // empty value each time until building ends.
    while (LevelSceneBuilder::IsBuilding())
        co_yield Ref<managed::Object>();
    specialLayerInUse = false;
    const int32_t layer = ZelvoEngine::LayerMask::NameToLayer(Text(kSpecialLayerName));
    auto colliders = ZelvoEngine::Object::FindObjectsOfType<ZelvoEngine::MeshCollider>();
    // One mesh collider on the layer settles the answer, so the search stops at the first match.
    // Other collider types are not looked at.
    for (int32_t i = 0; colliders && i < colliders->GetLength(); ++i)
        if (colliders->Data()[i]->get_gameObject()->get_layer() == layer)
        {
            specialLayerInUse = true;
            break;
        }
}
}  // namespace Game
