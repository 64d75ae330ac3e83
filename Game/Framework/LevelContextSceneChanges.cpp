// LevelContext's scene changes: each sets what the coming scene reads, then hands the scene loader
// its scene, kind and curtain flag.
#include "Game/Framework/LevelContext.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Levels/SceneLoader.h"
#include "Game/MenusTwo/EpisodeSelection.h"
#include "Game/Utility/SaveFileStoreHost.h"
#include "Game/Utility/TimeScaleControl.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Platform/Application.h"

namespace Game
{
using managed::Ref;
using managed::String;

namespace
{
const char* const kMenuScene = "MainMenu";
const char* const kEpisodeSelectionScene = "EpisodeSelection";
const char* const kGameplayScene = SceneLoader::kLevelSceneName;
const char* const kSpecialLevelScene = "SpecialLevel";
const char* const kTestScene = "TestScene";
const char* const kExtraSelectionScene = "ExtraLevelSelection";
const char* const kFixedLevelScene = "FixedLevel";
const char* const kReloadSceneKey = "reloaded_scene";
const char* const kPanelOpenKey = "episode_panel_open";
const char* const kSpecialScene = "SpecialScene";
const char* const kSpecialSceneKey = "special_scene_open";
const char* const kSandboxFallbackName = "Sandbox";

Ref<String> SceneText(const char* text) { return String::FromUtf8(text); }
// Both overloads end in the same loader call; this one serves the fixed scene names above, the
// other names known only at run time. The loader instance must exist.
void Load(const char* scene, SceneKind kind, bool placeCurtain)
{
    SceneLoader::get_Instance()->LoadScene(SceneText(scene), static_cast<int32_t>(kind), placeCurtain);
}
void Load(const Ref<String>& scene, SceneKind kind, bool placeCurtain)
{
    SceneLoader::get_Instance()->LoadScene(scene, static_cast<int32_t>(kind), placeCurtain);
}

// Finds the very same object, so another entry with an equal name does not count; -1 when the list
// does not hold it.
int32_t IndexByReference(const Ref<managed::List<Ref<LevelInfo>>>& list, const Ref<LevelInfo>& entry)
{
    for (int32_t i = 0; i < list->get_Count(); ++i)
        if ((*list)[i].Get() == entry.Get())
            return i;
    return -1;
}

// With duplicate names the first one wins; -1 means no level of that name, and the callers then
// load nothing.
int32_t IndexByName(const Ref<managed::List<Ref<LevelInfo>>>& list, const Ref<String>& name)
{
    for (int32_t i = 0; i < list->get_Count(); ++i)
        if (managed::StringEquals((*list)[i]->name, name))
            return i;
    return -1;
}
}  // namespace

void LevelContext::LoadMenuScene(bool placeCurtain) { Load(kMenuScene, SceneKind::MainMenu, placeCurtain); }
void LevelContext::LoadFixedScene(bool placeCurtain) { Load(kEpisodeSelectionScene, SceneKind::EpisodeSelection, placeCurtain); }
void LevelContext::LoadNamedScene(Ref<String> name, bool placeCurtain) { Load(name, SceneKind::LevelSelection, placeCurtain); }
void LevelContext::LoadFixedLevelScene(bool placeCurtain) { Load(kFixedLevelScene, SceneKind::FixedLevel, placeCurtain); }
void LevelContext::LoadTestScene() { Load(kTestScene, SceneKind::TestScene, true); }
void LevelContext::LoadLevelScene() { Load(kGameplayScene, SceneKind::Level, true); }

// The context mark, the lifted pause and the saved flag are all in place before the load is
// requested. The scene runs under the EpisodeSelection kind, as it has none of its own.
void LevelContext::OpenSpecialScene()
{
    specialSceneOpened = true;
    TimeScaleControl::SetPaused(false);
    ProgressStore::SetBool(SceneText(kSpecialSceneKey), true, ProgressStore::LocalStore);
    Load(kSpecialScene, SceneKind::EpisodeSelection, true);
}

void LevelContext::ReturnToEpisodeSelection()
{
    TimeScaleControl::SetPaused(false);
    // Saved before the load so that the coming scene can already find the flag.
    SaveFileStoreHost::SetBool(SceneText(kPanelOpenKey), true);
    Load(kEpisodeSelectionScene, SceneKind::EpisodeSelection, true);
}

void LevelContext::LoadExtraLevelSelection()
{
    TimeScaleControl::SetPaused(false);
    Load(kExtraSelectionScene, SceneKind::ExtraLevelSelection, true);
}

// Loads the engine's current scene again under the current kind, leaving the selected level and
// its source untouched. The scene's name is saved first, so that it is stored by the time the
// scene starts again.
void LevelContext::ReloadScene(bool placeCurtain)
{
    Ref<String> loaded = ZelvoEngine::Application::get_loadedLevelName();
    ProgressStore::SetString(SceneText(kReloadSceneKey), loaded, ProgressStore::LocalStore);
    Load(loaded, static_cast<SceneKind>(sceneKind), placeCurtain);
}

// The position must lie within the selected episode; StartLevel and PlayEpisodeLevelNamed check
// that before calling. Position and name are set ahead of the load because the coming scene reads
// them. The level source is left as the selection set it.
void LevelContext::PlayEpisodeLevel(int32_t position)
{
    levelPosition = position;
    levelName = episodeLevels->get_Item(position)->name;
    Load(kGameplayScene, SceneKind::Level, true);
}

void LevelContext::PlayNextEpisodeLevel() { PlayEpisodeLevel(NextLevelPosition()); }

void LevelContext::PlayEpisodeLevelNamed(Ref<String> name)
{
    const int32_t index = IndexByName(episodeLevels, name);
    if (index >= 0)
        PlayEpisodeLevel(index);
}

// An ordinary episode plays the entry through its name in the shared gameplay scene, and a name
// outside the selected episode loads nothing. A special episode uses its own scene and finds the
// position by object. The entry must not be null, and episodeIndex must be valid in the game data.
void LevelContext::PlayEpisodeEntry(Ref<LevelInfo> entry)
{
    Ref<LevelList> episode = gameData->get_Episodes()->get_Item(episodeIndex);
    if (!episode->isSpecial)
    {
        PlayEpisodeLevelNamed(entry->name);
        return;
    }
    levelPosition = IndexByReference(episodeLevels, entry);
    levelName = entry->name;
    Load(kSpecialLevelScene, SceneKind::SpecialLevel, true);
}

// Turns the name into the episode's own entry object, which the lookup by reference for special
// episodes relies on.
void LevelContext::PlayEpisodeEntryNamed(Ref<String> name)
{
    const int32_t index = IndexByName(episodeLevels, name);
    if (index >= 0)
        PlayEpisodeEntry((*episodeLevels)[index]);
}

void LevelContext::PlayCutsceneForEntry(Ref<LevelInfo> entry, Ref<String> sceneName)
{
    // The entry's level is selected already while the scene before it plays, so the level that
    // follows needs no further choice.
    levelPosition = IndexByReference(episodeLevels, entry);
    levelName = entry->name;
    Load(sceneName, SceneKind::Cutscene, true);
}

void LevelContext::PlayIntroCutscene() { Load(introCutscene, SceneKind::Cutscene, true); }

void LevelContext::PlayMidCutscene(bool flag)
{
    // Set before the load, so the cut-scene can read it through get_CutsceneFlag.
    cutsceneFlag = flag;
    Load(midCutscene, SceneKind::Cutscene, true);
}

// In episodes 4 and 5 position 13 gets the middle cut-scene in place of the ending. Names are not
// tested here; HasCutsceneAfterLevel does that.
void LevelContext::PlayEndingCutscene()
{
    if (IsMidCutsceneSpot())
        PlayMidCutscene(false);
    else
        Load(endingCutscene, SceneKind::Cutscene, true);
}

void LevelContext::PlaySandboxLevel(Ref<String> name)
{
    // Two names are kept: the key that identifies the level, and in levelName the text to display.
    // Without a set, or without such an entry in it, the display name is the fallback and the
    // level scene is still loaded.
    sandboxLevelName = name;
    Ref<LevelInfo> entry = sandboxSet ? sandboxSet->FindEntry(name) : nullptr;
    levelName = entry ? entry->GetDisplayName() : SceneText(kSandboxFallbackName);
    Load(kGameplayScene, SceneKind::Level, true);
}

void LevelContext::StartEpisodeEntry(Ref<String> key)
{
    sandboxLevelName = key;
    // The page supplies the display name here; the fallback is used only when no page has been
    // set.
    levelName = episodeSelection ? episodeSelection->GetDisplayName(key) : SceneText(kSandboxFallbackName);
    Load(kGameplayScene, SceneKind::Level, true);
}

// Leaves the return scene and level source alone, which suits moving on from one extra level to
// the next. An unknown name loads nothing, though extraLevelName already holds it by then.
void LevelContext::PlayExtraLevelNamed(Ref<String> name)
{
    extraLevelName = name;
    Ref<LevelInfo> entry = gameData->FindExtraLevel(name);
    if (!entry)
        return;
    levelName = entry->GetDisplayName();
    Load(kGameplayScene, SceneKind::Level, true);
}

void LevelContext::PlayExtraLevel(Ref<String> name)
{
    extraLevelName = name;
    Ref<LevelInfo> entry = gameData->FindExtraLevel(name);
    if (!entry)
        return;
    levelName = entry->GetDisplayName();
    // Unlike PlayExtraLevelNamed, this also sets where to return and marks the source as the extra
    // list, so it works from a menu that has made no selection. Both are set only once the entry
    // is found, so an unknown name keeps the earlier ones.
    returnScene = SceneText(kExtraSelectionScene);
    levelSource = static_cast<int32_t>(LevelSource::ExtraLevel);
    Load(kGameplayScene, SceneKind::Level, true);
}

void LevelContext::PlayBonusScene(Ref<String> sceneName)
{
    // Moves from any level of the group to its bonus position, for example from 7 to 9. The bonus
    // level has a scene of its own, loaded under the Level kind in place of the shared gameplay
    // scene, and its scene name serves as the level name.
    levelPosition = BonusPositionOfGroup();
    levelName = sceneName;
    Load(sceneName, SceneKind::Level, true);
}
}  // namespace Game
