/*
 * Holds which level is selected, which kind of list it came from and what kind of scene is
 * running, and derives names, entries and music from that. A menu calls one of the selection
 * methods, which records the return scene and levelSource; the name, label and entry lookups then
 * switch on levelSource to choose the fields that count. The scene kind changes in two steps, a
 * request and its later application. DetectLevelInScene instead fills the same fields from the
 * objects found in the open scene.
 */
#include "Game/Framework/LevelContext.h"

#include "Game/Framework/BundleStore.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneKindMarkers.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/LevelSceneBuilder.h"
#include "Game/MenusTwo/EpisodeSelection.h"
#include "Game/MenusTwo/LevelGridScreen.h"
#include "Platform/Managed/Text/Enum.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Platform/Application.h"
#include "ScriptApi/Rendering/Resources.h"

namespace Game
{
MANAGED_ENUM(SceneKind, kGameImage, "", "SceneKind")
MANAGED_ENUM_NAMES(SceneKind, {"None", SceneKind::None}, {"MainMenu", SceneKind::MainMenu},
                   {"EpisodeSelection", SceneKind::EpisodeSelection}, {"LevelSelection", SceneKind::LevelSelection},
                   {"Level", SceneKind::Level}, {"Cutscene", SceneKind::Cutscene}, {"TestScene", SceneKind::TestScene},
                   {"SpecialLevel", SceneKind::SpecialLevel}, {"AuxiliaryScene", SceneKind::AuxiliaryScene},
                   {"ExtraLevelSelection", SceneKind::ExtraLevelSelection}, {"FixedLevel", SceneKind::FixedLevel})
MANAGED_ENUM(LevelSource, kGameImage, "", "LevelSource")
MANAGED_ENUM_NAMES(LevelSource, {"None", LevelSource::None}, {"EpisodeLevel", LevelSource::EpisodeLevel},
                   {"SandboxLevel", LevelSource::SandboxLevel}, {"ExtraLevel", LevelSource::ExtraLevel})
}  // namespace Game

MANAGED_REGISTER(Game::LevelText, Game::kGameImage, "", "LevelText")
{
    builder.Sealed();
    MANAGED_FIELD(levelName);
    MANAGED_FIELD(text);
}

MANAGED_REGISTER(Game::LevelTextTable, Game::kGameImage, "", "LevelTextTable")
{
    MANAGED_FIELD(records);
}

MANAGED_REGISTER(Game::LevelContext, Game::kGameImage, "", "LevelContext")
{
    MANAGED_FIELD(gameData);
    MANAGED_FIELD(levelTextTable);
    MANAGED_FIELD(previousSceneKind);
    MANAGED_FIELD(sceneKind);
    MANAGED_FIELD(pendingSceneKind);
    MANAGED_FIELD(levelPosition);
    MANAGED_FIELD(episodeIndex);
    MANAGED_FIELD(extraStageCount);
    MANAGED_FIELD(levelSource);
    MANAGED_FIELD(sandboxLevelName);
    MANAGED_FIELD(extraLevelName);
    MANAGED_FIELD(levelName);
    MANAGED_FIELD(returnScene);
    MANAGED_FIELD(returnFlag);
    MANAGED_FIELD(episodeLevels);
    MANAGED_FIELD(sandboxSet);
    // Kept out of the serialized data; SetEpisodeSource supplies it at run time.
    MANAGED_FIELD(episodeSelection).NotSerialized();
    MANAGED_FIELD(groupThresholds);
    MANAGED_FIELD(introCutscene);
    MANAGED_FIELD(endingCutscene);
    MANAGED_FIELD(midCutscene);
    MANAGED_FIELD(cutsceneFlag);
    MANAGED_FIELD(levelStartCount);
    MANAGED_FIELD(hasRecording);
    MANAGED_FIELD(specialSceneOpened);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(OnLevelWasLoaded);
    MANAGED_METHOD(IsReady);
    MANAGED_METHOD(ResolveSoundLibrary);
    MANAGED_METHOD(GetGameData);
    MANAGED_METHOD(get_SceneKind);
    MANAGED_METHOD(get_PreviousSceneKind);
    MANAGED_METHOD(IsLevelScene);
    MANAGED_METHOD(get_LevelSource);
    MANAGED_METHOD(get_EpisodeIndex);
    MANAGED_METHOD(get_LevelPosition);
    MANAGED_METHOD(get_ReturnScene);
    MANAGED_METHOD(get_IntroCutscene);
    MANAGED_METHOD(get_EndingCutscene);
    MANAGED_METHOD(get_MidCutscene);
    MANAGED_METHOD(get_CutsceneFlag);
    MANAGED_METHOD(get_EpisodeLevelCount);
    MANAGED_METHOD(get_HasRecording);
    MANAGED_METHOD(set_HasRecording);
    MANAGED_METHOD(CountLevelStart);
    MANAGED_METHOD(Quit);
    MANAGED_METHOD(SelectEpisode);
    MANAGED_METHOD(SelectSandboxSet);
    MANAGED_METHOD(SetEpisodeSource);
    MANAGED_METHOD(StartEpisodeEntry);
    MANAGED_METHOD(SelectExtraList);
    MANAGED_METHOD(ClearEpisode);
    MANAGED_METHOD(GetCurrentLevelName);
    MANAGED_METHOD(GetLevelNameOrLoaded);
    MANAGED_METHOD(GetLevelLabel);
    MANAGED_METHOD(GetEpisodeTitle);
    MANAGED_METHOD(GetCurrentEpisodeName);
    MANAGED_METHOD(LookupLevelText);
    MANAGED_METHOD(GetExtraLevelNote);
    MANAGED_METHOD(LoadLevelAsset);
    MANAGED_METHOD(HasEpisodeTrackA);
    MANAGED_METHOD(HasEpisodeTrackB);
    MANAGED_METHOD(GetTrackA);
    MANAGED_METHOD(GetTrackB);
    MANAGED_METHOD(RequestSceneKind);
    MANAGED_METHOD(ApplyPendingSceneKind);
    MANAGED_METHOD(CreateSceneKindAnnouncer);
    MANAGED_METHOD(DetectLevelInScene);
    MANAGED_METHOD(LoadMenuScene);
    MANAGED_METHOD(LoadFixedScene);
    MANAGED_METHOD(LoadNamedScene);
    MANAGED_METHOD(LoadFixedLevelScene);
    MANAGED_METHOD(LoadTestScene);
    MANAGED_METHOD(LoadLevelScene);
    MANAGED_METHOD(ReturnToEpisodeSelection);
    MANAGED_METHOD(LoadExtraLevelSelection);
    MANAGED_METHOD(ReloadScene);
    MANAGED_METHOD(OpenSpecialScene);
    MANAGED_METHOD(SetEpisodeFromGrid);
    MANAGED_METHOD(SetLevelSourceEpisode);
    MANAGED_METHOD(PlayLevel);
    MANAGED_METHOD(ReloadCurrentScene);
    MANAGED_METHOD(StartLevel);
    MANAGED_METHOD(SpawnMenuBackground);
    MANAGED_METHOD(PlayEpisodeLevel);
    MANAGED_METHOD(PlayNextEpisodeLevel);
    MANAGED_METHOD(PlayEpisodeLevelNamed);
    MANAGED_METHOD(PlayEpisodeEntry);
    MANAGED_METHOD(PlayEpisodeEntryNamed);
    MANAGED_METHOD(PlayCutsceneForEntry);
    MANAGED_METHOD(PlayIntroCutscene);
    MANAGED_METHOD(PlayMidCutscene);
    MANAGED_METHOD(PlayEndingCutscene);
    MANAGED_METHOD(PlaySandboxLevel);
    MANAGED_METHOD(PlayExtraLevelNamed);
    MANAGED_METHOD(PlayExtraLevel);
    MANAGED_METHOD(PlayLevelNamed);
    MANAGED_METHOD(PlayLevelRecord);
    MANAGED_METHOD(PlaySpecialLevel);
    MANAGED_METHOD(PlayLevelAfterScene);
    MANAGED_METHOD(PlayBonusScene);
    MANAGED_METHOD(BonusPositionOfGroup);
    MANAGED_METHOD(BonusEntryOfGroup);
    MANAGED_METHOD(NextLevelPosition);
    MANAGED_METHOD(IsLastRegularLevel);
    MANAGED_METHOD(IsMidCutsceneSpot);
    MANAGED_METHOD(HasExtraStageAt);
    MANAGED_METHOD(CanOfferNextLevel);
    MANAGED_METHOD(HasCutsceneAfterLevel);
    MANAGED_METHOD(IsGroupBonusOpen);
    MANAGED_METHOD(GetLeaderboardId);
    MANAGED_METHOD(GetLevelUnlockKey);
    MANAGED_METHOD(IsEpisodeThreeStarred);
    MANAGED_METHOD(AllBonusLevelsThreeStars);
    MANAGED_METHOD(NextExtraLevelName);
    MANAGED_METHOD(AdvanceToNextLevel);
}

namespace Game
{
using managed::Ref;
using managed::String;

namespace
{
const char* const kFixedLevelName = "FixedLevel";
const char* const kNameSeparator = "_";
const char* const kExtraTitle = "Extra";
const char* const kSandboxTitle = "Sandbox";
const char* const kFallbackTitle = "Unknown";
// ResourcePathOf removes this folder by its length of 17 characters, so the text must match the
// start of the stored asset paths.
const char* const kAssetPathPrefix = "Assets/Resources/";

Ref<String> ContextText(const char* text) { return String::FromUtf8(text); }
constexpr int32_t Kind(SceneKind kind) { return static_cast<int32_t>(kind); }
constexpr int32_t Source(LevelSource source) { return static_cast<int32_t>(source); }

// The name without its first two characters (the list's prefix); ArgumentOutOfRangeException for a
// shorter one, which is no valid name.
Ref<String> WithoutPrefix(const Ref<String>& name)
{
    // A name of exactly two characters passes and gives an empty text; "X-Cave" gives "Cave".
    if (name->get_Length() < 2)
        managed::Throw<managed::ArgumentOutOfRangeException>("The level name is shorter than its prefix.");
    return managed::Substring(name, 2);
}
}  // namespace

void LevelContext::Awake()
{
    SetPersistentInstance();
    // The bundles may have finished loading before this object wakes. The library is then resolved
    // directly, and the event is used only when loading is still under way.
    if (BundleStore::AllLoaded())
        ResolveSoundLibrary();
    else
        BundleStore::add_BundlesLoaded(BundleStore::ReadyHandler::FromMethod(Ref<LevelContext>(this), &LevelContext::ResolveSoundLibrary));
    // Serves the scene in which this object wakes; OnLevelWasLoaded makes another announcer for
    // each scene loaded later.
    CreateSceneKindAnnouncer();
}

// Runs directly from Awake or as the bundle event's handler, and does nothing when the registry or
// its sound library is absent.
void LevelContext::ResolveSoundLibrary()
{
    if (gameData && gameData->soundLibrary)
        gameData->soundLibrary->ResolveAll();
}

void LevelContext::OnLevelWasLoaded(int32_t) { CreateSceneKindAnnouncer(); }

bool LevelContext::IsReady()
{
    Ref<LevelContext> context = get_Instance();
    return context && context->gameData;
}

// Needs a context to exist, since the instance is dereferenced in either case. IsReady is the
// query that also copes with a missing context or registry.
Ref<GameDataRegistry> LevelContext::GetGameData()
{
    if (!instance.IsNull())
        return instance->gameData;
    return get_Instance()->gameData;
}

void LevelContext::Quit() { ZelvoEngine::Application::Quit(); }

void LevelContext::SelectEpisode(Ref<LevelSelectionScreen> screen)
{
    // The scene loaded at this moment is the one to return to. GetEpisodeTitle later compares this
    // name with each episode's selectionScene to find the title.
    returnScene = ZelvoEngine::Application::get_loadedLevelName();
    levelSource = Source(LevelSource::EpisodeLevel);
    episodeIndex = screen->episodeIndex;
    introCutscene = screen->introCutscene;
    midCutscene = screen->midCutscene;
    endingCutscene = screen->endingCutscene;
    // The entries go into new lists owned by the context, so clearing or refilling the screen's
    // own lists later does not change the selection. The LevelInfo objects themselves are shared,
    // not copied.
    episodeLevels = managed::New<managed::List<Ref<LevelInfo>>>();
    episodeLevels->AddRange(screen->levels);
    groupThresholds = managed::New<managed::List<int32_t>>();
    groupThresholds->AddRange(screen->thresholds);
    // Gives 0, 1 or 2: one flag alone counts 1, whichever it is, and both count 2.
    extraStageCount = (screen->extraStageA ? 1 : 0) + (screen->extraStageB ? 1 : 0);
}

// The set kept here is the one SelectedEntry searches for sandboxLevelName, so it has to be chosen
// before a sandbox entry is looked up.
void LevelContext::SelectSandboxSet(Ref<EpisodeInfo> set)
{
    returnScene = ZelvoEngine::Application::get_loadedLevelName();
    sandboxSet = std::move(set);
    levelSource = Source(LevelSource::SandboxLevel);
}

// Marks the source as sandbox just as SelectSandboxSet does, but stores the selection object and
// leaves sandboxSet as it was.
void LevelContext::SetEpisodeSource(Ref<EpisodeSelection> selection)
{
    returnScene = ZelvoEngine::Application::get_loadedLevelName();
    episodeSelection = std::move(selection);
    levelSource = Source(LevelSource::SandboxLevel);
}

// Records only the source and the return scene. The level itself is identified by extraLevelName,
// which must be set before the label or entry is asked for.
void LevelContext::SelectExtraList()
{
    returnScene = ZelvoEngine::Application::get_loadedLevelName();
    levelSource = Source(LevelSource::ExtraLevel);
}

// Empties the list in place, so it needs one to exist. levelSource and levelPosition keep their
// values, but with a count of 0 an episode lookup in SelectedEntry gives null for every position.
void LevelContext::ClearEpisode()
{
    returnScene = nullptr;
    episodeLevels->Clear();
}

Ref<String> LevelContext::ComposeLevelName()
{
    // The fixed level is recognised by its scene kind, ahead of the source, because levelSource
    // may still hold the value of an earlier selection.
    if (sceneKind == Kind(SceneKind::FixedLevel))
        return ContextText(kFixedLevelName);
    switch (static_cast<LevelSource>(levelSource))
    {
    case LevelSource::ExtraLevel: return extraLevelName;
    // The chosen sandbox name counts only while a level scene is running; elsewhere the name of
    // the scene to return to is used.
    case LevelSource::SandboxLevel: return IsLevelScene() ? sandboxLevelName : returnScene;
    // With the title "Caves" and a label of "4" the name is "Caves_4".
    case LevelSource::EpisodeLevel: return GetEpisodeTitle() + ContextText(kNameSeparator) + GetLevelLabel();
    default: return ZelvoEngine::Application::get_loadedLevelName();
    }
}

// A managed exception while the name is composed, for instance from an incomplete selection, is
// answered with the loaded scene's name. Exceptions of other types pass through to the caller.
Ref<String> LevelContext::GetCurrentLevelName()
{
    try
    {
        return ComposeLevelName();
    }
    catch (const managed::ManagedException&)
    {
        return ZelvoEngine::Application::get_loadedLevelName();
    }
}

// Reads the stored levelName, which DetectLevelInScene fills, and does not compose a name from the
// selection as GetCurrentLevelName does.
Ref<String> LevelContext::GetLevelNameOrLoaded()
{
    return IsLevelScene() ? levelName : ZelvoEngine::Application::get_loadedLevelName();
}

Ref<String> LevelContext::GetEpisodeTitle()
{
    switch (static_cast<LevelSource>(levelSource))
    {
    case LevelSource::ExtraLevel: return ContextText(kExtraTitle);
    case LevelSource::SandboxLevel: return ContextText(kSandboxTitle);
    case LevelSource::EpisodeLevel: {
        Ref<GameDataRegistry::Episodes> episodes = gameData->get_Episodes();
        // Finds the episode by its return scene and not by episodeIndex; the first episode with
        // that selection scene wins.
        for (int32_t i = 0; i < episodes->get_Count(); ++i)
            if (managed::StringEquals((*episodes)[i]->selectionScene, returnScene))
                return (*episodes)[i]->title;
        return ContextText(kFallbackTitle);
    }
    default: return ContextText(kFallbackTitle);
    }
}

Ref<String> LevelContext::GetCurrentEpisodeName()
{
    Ref<GameDataRegistry::Episodes> episodes = gameData->get_Episodes();
    // Unlike GetEpisodeTitle this goes by index. With three episodes the indices 0 to 2 give a
    // title, while -1 and 3 give the fallback.
    if (levelSource != Source(LevelSource::EpisodeLevel) || episodeIndex < 0 || episodeIndex >= episodes->get_Count())
        return ContextText(kFallbackTitle);
    return (*episodes)[episodeIndex]->title;
}

// For the extra and sandbox sources a name shorter than two characters raises an exception, which
// is not caught here. The position counts only for episode levels.
Ref<String> LevelContext::GetLevelLabel()
{
    switch (static_cast<LevelSource>(levelSource))
    {
    case LevelSource::ExtraLevel: return WithoutPrefix(extraLevelName);
    case LevelSource::SandboxLevel: return WithoutPrefix(sandboxLevelName);
    case LevelSource::EpisodeLevel: return LevelSelectionScreen::LevelNumberText(levelPosition);
    default: return ContextText(kFallbackTitle);
    }
}

Ref<String> LevelContext::LookupLevelText()
{
    if (!levelTextTable || !levelTextTable->records)
        return String::Empty();
    // Resolved once before the loop, because composing the name can search the episodes and build
    // new strings. The first record with an equal name wins, and no match gives an empty text,
    // never null.
    Ref<String> name = GetCurrentLevelName();
    Ref<managed::List<Ref<LevelText>>> records = levelTextTable->records;
    for (int32_t i = 0; i < records->get_Count(); ++i)
        if (managed::StringEquals((*records)[i]->levelName, name))
            return (*records)[i]->text;
    return String::Empty();
}

Ref<LevelInfo> LevelContext::SelectedEntry()
{
    switch (static_cast<LevelSource>(levelSource))
    {
    case LevelSource::ExtraLevel: return gameData->FindExtraLevel(extraLevelName);
    case LevelSource::SandboxLevel: return sandboxSet->FindEntry(sandboxLevelName);
    default:
        // The default case also takes in a source of None. With 15 entries the positions 0 to 14
        // are valid, and any other gives null, which LoadLevelAsset passes on.
        if (levelPosition < 0 || levelPosition >= episodeLevels->get_Count())
            return nullptr;
        return (*episodeLevels)[levelPosition];
    }
}

// Turns a project path into the form Resources::Load is given: without the folder and without the
// extension. "Assets/Resources/Levels/A1.prefab" loses 17 characters and becomes
// "Levels/A1.prefab"; the last dot is at index 9, so "Levels/A1" remains. Only the last dot
// counts, so "a.b.prefab" keeps "a.b", and a name without a dot is returned whole.
Ref<String> LevelContext::ResourcePathOf(const Ref<String>& assetPath)
{
    const int32_t prefix = static_cast<int32_t>(std::strlen(kAssetPathPrefix));
    if (assetPath->get_Length() < prefix)
        managed::Throw<managed::ArgumentOutOfRangeException>("The level's asset path is shorter than its folder prefix.");
    Ref<String> path = managed::Substring(assetPath, prefix);
    const int32_t dot = managed::LastIndexOf(path, u'.');
    return dot < 0 ? path : managed::Substring(path, 0, dot);
}

// The text returned is the entry's asset path. An unknown level, or an entry without a path, gives
// an empty string instead of null.
Ref<String> LevelContext::GetExtraLevelNote()
{
    Ref<LevelInfo> entry = gameData->FindExtraLevel(extraLevelName);
    return entry && entry->assetPath ? entry->assetPath : String::Empty();
}

// Null has three causes: no selected entry, no GameObject at the resource path, or a prefab
// without the builder component. The builder returned belongs to the loaded prefab and not to a
// scene instance, so a caller that changes it changes the shared asset.
Ref<LevelSceneBuilder> LevelContext::LoadLevelAsset()
{
    Ref<LevelInfo> entry = SelectedEntry();
    if (!entry)
        return nullptr;
    Ref<ZelvoEngine::GameObject> prefab = managed::As<ZelvoEngine::GameObject>(ZelvoEngine::Resources::Load(
        ResourcePathOf(entry->assetPath), managed::TypeObjectOf<ZelvoEngine::GameObject>()));
    if (!prefab)
        return nullptr;
    return managed::As<LevelSceneBuilder>(prefab->GetComponent(managed::TypeObjectOf<LevelSceneBuilder>()));
}

// Needs an episodeIndex that is valid in the registry, as SelectEpisode or DetectLevelInScene
// stores it. The source is not consulted here, unlike in GetTrackA.
bool LevelContext::HasEpisodeTrackA() { return gameData->get_Episodes()->get_Item(episodeIndex)->useOwnMusicFirst; }
bool LevelContext::HasEpisodeTrackB() { return gameData->get_Episodes()->get_Item(episodeIndex)->useOwnMusicSecond; }

// Episode levels take the track from their own episode entry; every other source falls back to the
// sound library, so episodeIndex matters only in the first case. GetTrackB follows the same rule
// for the second track.
Ref<ZelvoEngine::GameObject> LevelContext::GetTrackA()
{
    if (levelSource == Source(LevelSource::EpisodeLevel))
        return gameData->get_Episodes()->get_Item(episodeIndex)->GetMusicFirst();
    return gameData->soundLibrary->GetMusicTrack1();
}

Ref<ZelvoEngine::GameObject> LevelContext::GetTrackB()
{
    if (levelSource == Source(LevelSource::EpisodeLevel))
        return gameData->get_Episodes()->get_Item(episodeIndex)->GetMusicSecond();
    return gameData->soundLibrary->GetMusicTrack2();
}

void LevelContext::RequestSceneKind(int32_t kind)
{
    pendingSceneKind = kind;
    // Sent while sceneKind still has the old value, so the event carries the current kind and the
    // requested one. pendingSceneKind is already set, and a listener that reads the context sees
    // the change as requested but not yet made.
    TypedEventHub<SceneKindChange>::Send(SceneKindChange(sceneKind, kind));
    Ref<ZelvoEngine::GameObject> marker = ZelvoEngine::GameObject::Create(ContextText("SceneChangeMarker"));
    marker->AddComponent<SceneChangeMarker>();
}

void LevelContext::ApplyPendingSceneKind()
{
    // Zero stands for no request. Without this test a second call would copy the current kind over
    // previousSceneKind and set the current kind to zero.
    if (pendingSceneKind == 0)
        return;
    // The order matters: the old kind is saved before it is overwritten. From kind 2 with 4
    // pending, the result is previous 2, current 4 and nothing pending.
    previousSceneKind = sceneKind;
    sceneKind = pendingSceneKind;
    pendingSceneKind = 0;
}

void LevelContext::CreateSceneKindAnnouncer()
{
    ZelvoEngine::GameObject::Create(ContextText("SceneKindAnnouncer"))->AddComponent<SceneKindAnnouncer>();
}

void LevelContext::DetectLevelInScene()
{
    // The scene's name is the starting value; the first builder found replaces it when it has a
    // levelName of its own.
    levelName = ZelvoEngine::Application::get_loadedLevelName();
    auto roots = ZelvoEngine::Object::FindObjectsOfType<LevelSceneBuilder>();
    if (roots && roots->GetLength() > 0 && (*roots)[0]->levelName)
        levelName = (*roots)[0]->levelName;
    auto directors = ZelvoEngine::Object::FindObjectsOfType<GameplayDirector>();
    // A scene without a director is not treated as a level: only levelName has been updated, and
    // the kind, source and selection stay as they were.
    if (!directors || directors->GetLength() == 0)
        return;
    // Assigned directly, not through RequestSceneKind, so no change event is sent and
    // previousSceneKind keeps its value.
    sceneKind = Kind(SceneKind::Level);
    levelSource = Source(LevelSource::EpisodeLevel);
    // A level scene opened without the game's data is still a level, just in no list.
    if ((*directors)[0]->sandboxMode)
    {
        levelSource = Source(LevelSource::SandboxLevel);
        Ref<GameDataRegistry::LevelSets> sets = gameData ? gameData->get_LevelSets() : nullptr;
        // The set is matched by its display name, but its name field is what gets stored. Without
        // registry data or a match, sandboxLevelName keeps its earlier value while the source is
        // still sandbox.
        for (int32_t i = 0; sets && i < sets->get_Count(); ++i)
            if (managed::StringEquals((*sets)[i]->GetDisplayName(), levelName))
            {
                sandboxLevelName = (*sets)[i]->name;
                return;
            }
        return;
    }
    Ref<GameDataRegistry::Episodes> episodes = gameData ? gameData->get_Episodes() : nullptr;
    for (int32_t i = 0; episodes && i < episodes->get_Count(); ++i)
    {
        // A null episode or an episode without content is passed over, so gaps in the registry do
        // not end the search.
        Ref<managed::List<Ref<LevelInfo>>> content = (*episodes)[i] ? (*episodes)[i]->get_Content() : nullptr;
        for (int32_t j = 0; content && j < content->get_Count(); ++j)
            if (managed::StringEquals((*content)[j]->name, levelName))
            {
                // Index, return scene and position are set together so that they describe the same
                // entry; the return scene is what lets GetEpisodeTitle find this episode. The
                // loops go on after a match, so a name found at episode 0, position 3 and again at
                // episode 2, position 1 ends as 2 and 1. With no match all three keep their
                // earlier values.
                episodeIndex = i;
                returnScene = (*episodes)[i]->selectionScene;
                levelPosition = j;
            }
    }
}
}  // namespace Game
