#pragma once
// LevelContext: the game's persistent record of where the player is: which kind of scene shows,
// which level is selected and where it comes from, the selected episode's levels and cut-scenes,
// and the scene to go back to. It composes the names a level is stored, reported and labelled
// under, finds the level's prefab and tells the game when the scene kind changes: a scene loader
// requests the coming kind, a SceneChangeMarker applies it once, and a SceneKindAnnouncer in every
// scene sends it once to that scene's objects.
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/SingletonBehaviour.h"

namespace Game
{
class LevelSceneBuilder;
class LevelGridScreen;
class EpisodeSelection;

// The kinds of scene; the names are also sent as text in reports.
enum class SceneKind : int32_t
{
    None = 0,
    MainMenu = 1,
    EpisodeSelection = 2,
    LevelSelection = 3,
    Level = 4,
    Cutscene = 5,
    TestScene = 6,
    SpecialLevel = 7,
    AuxiliaryScene = 8,
    ExtraLevelSelection = 9,
    FixedLevel = 10,
};
MANAGED_ENUM_DECL(SceneKind)

// Where the selected level comes from.
enum class LevelSource : int32_t
{
    None = 0,
    EpisodeLevel = 1,
    SandboxLevel = 2,
    ExtraLevel = 3,
};
MANAGED_ENUM_DECL(LevelSource)

// A level's text of the level text table.
class LevelText final : public managed::Object
{
    MANAGED_CLASS(LevelText, managed::Object)
public:
    managed::Ref<managed::String> levelName;
    managed::Ref<managed::String> text;
};

class LevelTextTable : public ZelvoEngine::ScriptableObject
{
    MANAGED_CLASS(LevelTextTable, ZelvoEngine::ScriptableObject)
public:
    managed::Ref<managed::List<managed::Ref<LevelText>>> records;
};

class LevelContext : public SingletonBehaviour<LevelContext>
{
    MANAGED_CLASS(LevelContext, SingletonBehaviour<LevelContext>)
public:
    managed::Ref<GameDataRegistry> gameData;
    managed::Ref<LevelTextTable> levelTextTable;
    int32_t previousSceneKind = 0;
    int32_t sceneKind = 0;
    int32_t pendingSceneKind = 0;
    int32_t levelPosition = 0;
    int32_t episodeIndex = 0;
    int32_t extraStageCount = 0;
    int32_t levelSource = 0;
    managed::Ref<managed::String> sandboxLevelName;
    managed::Ref<managed::String> extraLevelName;
    managed::Ref<managed::String> levelName = managed::String::Empty();
    managed::Ref<managed::String> returnScene = managed::String::Empty();
    bool returnFlag = false;
    managed::Ref<managed::List<managed::Ref<LevelInfo>>> episodeLevels = managed::New<managed::List<managed::Ref<LevelInfo>>>();
    managed::Ref<EpisodeInfo> sandboxSet;
    // The selection page the next set comes from.
    managed::Ref<EpisodeSelection> episodeSelection;
    managed::Ref<managed::List<int32_t>> groupThresholds = managed::New<managed::List<int32_t>>();
    managed::Ref<managed::String> introCutscene;
    managed::Ref<managed::String> endingCutscene;
    managed::Ref<managed::String> midCutscene;
    bool cutsceneFlag = false;
    int32_t levelStartCount = 0;
    bool hasRecording = false;
    // The special scene was opened from the menu.
    bool specialSceneOpened = false;

    // Engine messages. Waking resolves the game data's sound library, at once when every bundle
    // is loaded, else when the bundle store reports them loaded.
    void Awake();
    void OnLevelWasLoaded(int32_t level);

    static bool IsReady();
    void ResolveSoundLibrary();
    // The game data of the level context: the one that registered itself, else the one the scene
    // holds. NullReferenceException without a level context.
    static managed::Ref<GameDataRegistry> GetGameData();

    int32_t get_SceneKind() { return sceneKind; }
    int32_t get_PreviousSceneKind() { return previousSceneKind; }
    bool IsLevelScene() { return sceneKind == static_cast<int32_t>(SceneKind::Level); }
    int32_t get_LevelSource() { return levelSource; }
    int32_t get_EpisodeIndex() { return episodeIndex; }
    int32_t get_LevelPosition() { return levelPosition; }
    managed::Ref<managed::String> get_ReturnScene() { return returnScene; }
    // Set by screens that want a story screen's continue to go back rather than on.
    bool get_ReturnFlag() { return returnFlag; }
    void set_ReturnFlag(bool value) { returnFlag = value; }
    managed::Ref<managed::String> get_IntroCutscene() { return introCutscene; }
    managed::Ref<managed::String> get_EndingCutscene() { return endingCutscene; }
    managed::Ref<managed::String> get_MidCutscene() { return midCutscene; }
    bool get_CutsceneFlag() { return cutsceneFlag; }
    int32_t get_EpisodeLevelCount() { return episodeLevels->get_Count(); }
    bool get_HasRecording() { return hasRecording; }
    void set_HasRecording(bool value) { hasRecording = value; }
    void CountLevelStart() { ++levelStartCount; }
    void Quit();

    // Selection, by the selection screens.
    void SelectEpisode(managed::Ref<LevelSelectionScreen> screen);
    void SelectSandboxSet(managed::Ref<EpisodeInfo> set);
    // The next level comes from the page (level source 2); the loaded scene is the one to return to.
    void SetEpisodeSource(managed::Ref<EpisodeSelection> selection);
    // Plays the page's set of that key, by the page's display name of it.
    void StartEpisodeEntry(managed::Ref<managed::String> key);
    void SelectExtraList();
    void ClearEpisode();

    // Names and lookups. GetCurrentLevelName never fails: anything that goes wrong while composing
    // it gives the loaded scene's name.
    managed::Ref<managed::String> GetCurrentLevelName();
    managed::Ref<managed::String> GetLevelNameOrLoaded();
    managed::Ref<managed::String> GetLevelLabel();
    managed::Ref<managed::String> GetEpisodeTitle();
    // The episode title of the selected episode, by its index; the fallback title without one.
    managed::Ref<managed::String> GetCurrentEpisodeName();
    managed::Ref<managed::String> LookupLevelText();
    // The text field after the name of the selected extra level's entry; empty without that level.
    managed::Ref<managed::String> GetExtraLevelNote();
    // The level scene builder of the selected level's prefab; null past the episode's levels or
    // without a prefab.
    managed::Ref<LevelSceneBuilder> LoadLevelAsset();
    // The music of the game's two music kinds: whether the selected episode has its own, and the
    // prefab to play, the episode's for an episode level, else the sound library's default.
    bool HasEpisodeTrackA();
    bool HasEpisodeTrackB();
    managed::Ref<ZelvoEngine::GameObject> GetTrackA();
    managed::Ref<ZelvoEngine::GameObject> GetTrackB();
    // The resource path of an entry's asset path: the folder prefix and the extension cut off.
    static managed::Ref<managed::String> ResourcePathOf(const managed::Ref<managed::String>& assetPath);

    // Scene-kind protocol.
    void RequestSceneKind(int32_t kind);
    void ApplyPendingSceneKind();
    static void CreateSceneKindAnnouncer();
    // Start-up detection of a level scene started directly.
    void DetectLevelInScene();

    // Scene changes: each hands the scene loader its scene, kind and curtain flag.
    static void LoadMenuScene(bool placeCurtain);
    static void LoadFixedScene(bool placeCurtain);
    static void LoadNamedScene(managed::Ref<managed::String> name, bool placeCurtain);
    static void LoadFixedLevelScene(bool placeCurtain);
    static void LoadTestScene();
    static void LoadLevelScene();
    static void ReturnToEpisodeSelection();
    static void LoadExtraLevelSelection();
    void ReloadScene(bool placeCurtain);
    // The menu's way to the special scene: marked in the context and in the save file, unpaused.
    void OpenSpecialScene();
    void PlayEpisodeLevel(int32_t position);
    void PlayNextEpisodeLevel();
    void PlayEpisodeLevelNamed(managed::Ref<managed::String> name);
    void PlayEpisodeEntry(managed::Ref<LevelInfo> entry);
    void PlayEpisodeEntryNamed(managed::Ref<managed::String> name);
    void PlayCutsceneForEntry(managed::Ref<LevelInfo> entry, managed::Ref<managed::String> sceneName);
    void PlayIntroCutscene();
    void PlayMidCutscene(bool flag);
    void PlayEndingCutscene();
    void PlaySandboxLevel(managed::Ref<managed::String> name);
    void PlayExtraLevelNamed(managed::Ref<managed::String> name);
    void PlayExtraLevel(managed::Ref<managed::String> name);
    void PlayBonusScene(managed::Ref<managed::String> sceneName);
    // The menus' names for the operations above: a level of the selected episode by name or by its
    // entry, a special (extra) level by name, and a scene shown before the entry's level.
    void PlayLevelNamed(managed::Ref<managed::String> name) { PlayEpisodeEntryNamed(name); }
    void PlayLevelRecord(managed::Ref<LevelInfo> entry) { PlayEpisodeEntry(entry); }
    void PlaySpecialLevel(managed::Ref<managed::String> name) { PlayExtraLevel(name); }
    void PlayLevelAfterScene(managed::Ref<LevelInfo> entry, managed::Ref<managed::String> sceneName)
    {
        PlayCutsceneForEntry(entry, sceneName);
    }

    // The selection screens' names. The level grid hands over its episode (level source 1); the level
    // select screen's levels are the extra list of the game data (level source 3), played by key.
    void SetEpisodeFromGrid(managed::Ref<LevelGridScreen> grid);
    void SetLevelSourceEpisode() { SelectExtraList(); }
    void PlayLevel(managed::Ref<managed::String> levelKey) { PlayExtraLevelNamed(levelKey); }
    void ReloadCurrentScene(bool placeCurtain) { ReloadScene(placeCurtain); }
    void StartLevel(int32_t index)
    {
        if (index >= 0 && index < episodeLevels->get_Count())
            PlayEpisodeLevel(index);
    }
    // The menu background: the prefab named by the stored background name (the default one when
    // none is stored or it does not load), 10 units along the forward axis.
    static void SpawnMenuBackground();

    // Level progression over the selected episode (groups of five: four regular levels, then the
    // bonus level) or the extra level list.
    int32_t BonusPositionOfGroup() { return levelPosition - levelPosition % 5 + 4; }
    managed::Ref<LevelInfo> BonusEntryOfGroup();
    int32_t NextLevelPosition();
    bool IsLastRegularLevel();
    bool IsMidCutsceneSpot() { return (episodeIndex == 4 || episodeIndex == 5) && levelPosition == 13; }
    bool HasExtraStageAt();
    bool CanOfferNextLevel();
    bool HasCutsceneAfterLevel();
    bool IsGroupBonusOpen();
    // Every level of the episode has three stars (false for an empty episode); every bonus level
    // (each fifth) has three stars (false for an episode without one).
    bool IsEpisodeThreeStarred();
    bool AllBonusLevelsThreeStars();
    // The leaderboard of the current level's times: a fixed prefix and the level's name; empty
    // without a level name.
    managed::Ref<managed::String> GetLeaderboardId();
    // The content key tied to the current level; empty when it has none.
    managed::Ref<managed::String> GetLevelUnlockKey();
    managed::Ref<managed::String> NextExtraLevelName();
    // The results screen's next-level action: plays the next level when it may be played, else
    // leaves the level (interface event 3); then stores the selection page to show.
    void AdvanceToNextLevel();

private:
    managed::Ref<managed::String> ComposeLevelName();
    managed::Ref<LevelInfo> SelectedEntry();
};
}  // namespace Game
