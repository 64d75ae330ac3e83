#pragma once
// The level catalogue's records as the game data holds them: a level entry (LevelInfo), an episode
// with its levels and the collectibles its bonus levels ask for (LevelList), and a sandbox set
// (EpisodeInfo). The menus that show them come later; these are the records alone.
#include "Game/Framework/SoundLibrary.h"
#include "Platform/Managed/List.h"
#include "Platform/Managed/String.h"

namespace Game
{
class LevelInfo final : public managed::Object
{
    MANAGED_CLASS(LevelInfo, managed::Object)
public:
    // The level's identifier: look-ups by name and the per-level entries of the selection screens.
    managed::Ref<managed::String> key;
    managed::Ref<managed::String> name;
    // The stored path of the level's scene: segments split by '/', the last one the scene name,
    // an underscore and a suffix.
    managed::Ref<managed::String> path;
    // Resource path of the level's prefab, with its folder prefix and extension.
    managed::Ref<managed::String> assetPath;
    // The scene name taken from the path, kept once asked for.
    managed::Ref<managed::String> displayName;
    // The content key that the level's first completion opens (empty or null: none).
    managed::Ref<managed::String> unlockKey;

    // Out of line: generated once, not in every unit that makes or releases one.
    LevelInfo();
    explicit LevelInfo(managed::Ref<managed::String> levelName);
    ~LevelInfo() override;
    // The scene name: the path's last segment cut at its last '_' (the whole segment without
    // one), kept for later calls. An entry without a path is known by its name.
    managed::Ref<managed::String> GetDisplayName();
};

class LevelList final : public managed::Object
{
    MANAGED_CLASS(LevelList, managed::Object)
public:
    // Out of line: generated once, not in every unit that makes or releases one.
    LevelList();
    ~LevelList() override;
    // The episode's level-selection scene: the key the level context finds the episode by.
    managed::Ref<managed::String> selectionScene;
    managed::Ref<managed::String> title;
    // The first part of the episode's full level names.
    managed::Ref<managed::String> levelNamePrefix;
    // The first part of a composed progress text.
    managed::Ref<managed::String> label;
    // Episode data kept for the level context.
    managed::Ref<managed::Object> firstData;
    managed::Ref<managed::Object> secondData;
    managed::Ref<managed::Object> thirdData;
    managed::Ref<managed::List<managed::Ref<LevelInfo>>> content = managed::New<managed::List<managed::Ref<LevelInfo>>>();
    // The episode is played in the special-level scene.
    bool isSpecial = false;
    // Entry g belongs to the block of levels 5g to 5g + 4: what its bonus level asks for.
    managed::Ref<managed::List<int32_t>> collectibleRequirements = managed::New<managed::List<int32_t>>();
    // The episode's own music of the game's two music kinds, and whether it plays each.
    bool useOwnMusicFirst = false;
    managed::Ref<MusicEntry> musicFirst;
    bool useOwnMusicSecond = false;
    managed::Ref<MusicEntry> musicSecond;
    // The number of levels the episode is meant to have.
    int32_t levelCount = 0;
    bool flag = true;
    // Achievements of the episode (empty: none): its last level finished, every level with three
    // stars, every bonus level with three stars.
    managed::Ref<managed::String> finishAchievement;
    managed::Ref<managed::String> threeStarAchievement;
    managed::Ref<managed::String> bonusAchievement;

    managed::Ref<managed::String> get_Key() { return selectionScene; }
    managed::Ref<managed::String> get_LevelNamePrefix() { return levelNamePrefix; }
    managed::Ref<managed::String> get_Label() { return label; }
    managed::Ref<managed::Object> get_FirstData() { return firstData; }
    managed::Ref<managed::Object> get_SecondData() { return secondData; }
    managed::Ref<managed::Object> get_ThirdData() { return thirdData; }
    bool get_UseOwnMusicFirst() { return useOwnMusicFirst; }
    // The pair's first prefab that is set; null when neither is (or there is no pair).
    managed::Ref<ZelvoEngine::GameObject> GetMusicFirst() { return musicFirst ? musicFirst->GetPrefab() : nullptr; }
    bool get_UseOwnMusicSecond() { return useOwnMusicSecond; }
    managed::Ref<ZelvoEngine::GameObject> GetMusicSecond() { return musicSecond ? musicSecond->GetPrefab() : nullptr; }
    managed::Ref<managed::List<managed::Ref<LevelInfo>>> get_Content() { return content; }
    managed::Ref<managed::List<int32_t>> get_Blocks() { return collectibleRequirements; }
    managed::Ref<managed::List<int32_t>> get_CollectibleRequirements() { return collectibleRequirements; }
    int32_t get_LevelCount() { return levelCount; }
};

// The level-selection screen's descriptor of the episode it shows, as the level context takes it.
class LevelSelectionScreen final : public managed::Object
{
    MANAGED_CLASS(LevelSelectionScreen, managed::Object)
public:
    int32_t episodeIndex = 0;
    managed::Ref<managed::String> introCutscene;
    managed::Ref<managed::String> midCutscene;
    managed::Ref<managed::String> endingCutscene;
    managed::Ref<managed::List<managed::Ref<LevelInfo>>> levels = managed::New<managed::List<managed::Ref<LevelInfo>>>();
    managed::Ref<managed::List<int32_t>> thresholds = managed::New<managed::List<int32_t>>();
    bool extraStageA = false;
    bool extraStageB = false;

    // The label of a level position: its number among the regular levels (position + 1 minus the
    // bonus levels before it), or the bonus label for a bonus position.
    static managed::Ref<managed::String> LevelNumberText(int32_t position);
};

// One authored set of the episode catalogue: its key (`id`), its collectibles' total and the
// resource path of its content.
class EpisodeInfo final : public managed::Object
{
    MANAGED_CLASS(EpisodeInfo, managed::Object)
public:
    managed::Ref<managed::String> id;
    managed::Ref<managed::String> name;
    // The scene the set plays in.
    managed::Ref<managed::String> sceneName;
    // The set's levels.
    managed::Ref<managed::List<managed::Ref<LevelInfo>>> entries = managed::New<managed::List<managed::Ref<LevelInfo>>>();
    // The number of collectibles the set offers.
    int32_t totalCount = 0;
    // Resource path of the set's content, with its extension.
    managed::Ref<managed::String> resourcePath;
    // The display name, kept once asked for.
    managed::Ref<managed::String> displayName;

    managed::Ref<managed::String> get_Key() { return id; }
    int32_t get_TotalCount() { return totalCount; }
    // The resource path's last segment cut at its last '_' (the whole segment without one), kept
    // for later calls. A set without a resource path is known by its name.
    managed::Ref<managed::String> GetDisplayName();
    // The first entry of that name (ordinal); null when none.
    managed::Ref<LevelInfo> FindEntry(const managed::Ref<managed::String>& entryName);
};
}  // namespace Game
