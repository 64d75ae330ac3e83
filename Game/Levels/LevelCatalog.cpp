/*
 * Describes the catalogue's records to the managed runtime and works out the texts shown for them.
 * Levels and episodes share one rule for a display name: one already set wins, then one cut from
 * the path and kept, then the plain name. Position labels follow blocks of five, in which the
 * fifth place is a bonus level and takes no number.
 */
#include "Game/Levels/LevelCatalog.h"

#include "Game/Framework/GameScripts.h"
#include "Platform/Managed/Text/Numbers.h"
#include "Platform/Managed/Text/StringFunctions.h"

MANAGED_REGISTER(Game::LevelInfo, Game::kGameImage, "", "LevelInfo")
{
    // Stored in the game data asset.
    builder.Serializable().Sealed();
    MANAGED_FIELD(key);
    MANAGED_FIELD(name);
    MANAGED_FIELD(path);
    MANAGED_FIELD(assetPath);
    MANAGED_FIELD(displayName);
    MANAGED_FIELD(unlockKey);
    MANAGED_METHOD(GetDisplayName);
}

MANAGED_REGISTER(Game::LevelList, Game::kGameImage, "", "LevelList")
{
    // Stored in the game data asset.
    builder.Serializable().Sealed();
    MANAGED_FIELD(selectionScene);
    MANAGED_FIELD(title);
    MANAGED_FIELD(levelNamePrefix);
    MANAGED_FIELD(label);
    MANAGED_FIELD(firstData);
    MANAGED_FIELD(secondData);
    MANAGED_FIELD(thirdData);
    MANAGED_FIELD(content);
    MANAGED_FIELD(isSpecial);
    MANAGED_FIELD(collectibleRequirements);
    MANAGED_FIELD(useOwnMusicFirst);
    MANAGED_FIELD(musicFirst);
    MANAGED_FIELD(useOwnMusicSecond);
    MANAGED_FIELD(musicSecond);
    MANAGED_FIELD(levelCount);
    MANAGED_FIELD(flag);
    MANAGED_FIELD(finishAchievement);
    MANAGED_FIELD(threeStarAchievement);
    MANAGED_FIELD(bonusAchievement);
    MANAGED_METHOD(get_Key);
    MANAGED_METHOD(get_LevelNamePrefix);
    MANAGED_METHOD(get_Label);
    MANAGED_METHOD(get_FirstData);
    MANAGED_METHOD(get_SecondData);
    MANAGED_METHOD(get_ThirdData);
    MANAGED_METHOD(get_UseOwnMusicFirst);
    MANAGED_METHOD(GetMusicFirst);
    MANAGED_METHOD(get_UseOwnMusicSecond);
    MANAGED_METHOD(GetMusicSecond);
    MANAGED_METHOD(get_Content);
    // Gives the same list as get_CollectibleRequirements, so a change made through one shows in
    // the other.
    MANAGED_METHOD(get_Blocks);
    MANAGED_METHOD(get_CollectibleRequirements);
    MANAGED_METHOD(get_LevelCount);
}

MANAGED_REGISTER(Game::EpisodeInfo, Game::kGameImage, "", "EpisodeInfo")
{
    // Stored in the game data asset.
    builder.Serializable().Sealed();
    MANAGED_FIELD(id);
    MANAGED_FIELD(name);
    MANAGED_FIELD(sceneName);
    MANAGED_FIELD(entries);
    MANAGED_FIELD(totalCount);
    MANAGED_FIELD(resourcePath);
    MANAGED_FIELD(displayName);
    MANAGED_METHOD(get_Key);
    MANAGED_METHOD(get_TotalCount);
    MANAGED_METHOD(GetDisplayName);
    MANAGED_METHOD(FindEntry);
}

MANAGED_REGISTER(Game::LevelSelectionScreen, Game::kGameImage, "", "LevelSelectionScreen")
{
    builder.Sealed();
    MANAGED_FIELD(episodeIndex);
    MANAGED_FIELD(introCutscene);
    MANAGED_FIELD(midCutscene);
    MANAGED_FIELD(endingCutscene);
    MANAGED_FIELD(levels);
    MANAGED_FIELD(thresholds);
    MANAGED_FIELD(extraStageA);
    MANAGED_FIELD(extraStageB);
    MANAGED_METHOD(LevelNumberText);
}

namespace Game
{
LevelInfo::LevelInfo() = default;
// An entry made this way has no path yet, so GetDisplayName gives this name until a path is set.
LevelInfo::LevelInfo(managed::Ref<managed::String> levelName) : name(std::move(levelName)) {}
LevelInfo::~LevelInfo() = default;
LevelList::LevelList() = default;
LevelList::~LevelList() = default;

namespace
{
const char* const kBonusLabel = "B";

// The path's last '/'-segment without the part from its last '_' on.
managed::Ref<managed::String> CatalogNameOfPath(const managed::Ref<managed::String>& path)
{
    // Without a '/' the search gives -1, so the substring starts at 0 and the whole path is the
    // segment.
    managed::Ref<managed::String> last = managed::Substring(path, managed::LastIndexOf(path, u'/') + 1);
    // Only the last '_' counts: "Levels/Cave_Night_01" gives the segment "Cave_Night_01", is cut
    // at 10 and becomes "Cave_Night".
    const int32_t cut = managed::LastIndexOf(last, u'_');
    return cut >= 0 ? managed::Substring(last, 0, cut) : last;
}
}  // namespace

managed::Ref<managed::String> LevelInfo::GetDisplayName()
{
    if (!managed::IsNullOrEmpty(displayName))
        return displayName;
    // The fallback name is not stored in displayName, so a path set later is still used.
    if (managed::IsNullOrEmpty(path))
        return name;
    // Once a name is kept, a later change of the path no longer alters it.
    displayName = CatalogNameOfPath(path);
    return displayName;
}

managed::Ref<managed::String> EpisodeInfo::GetDisplayName()
{
    if (!managed::IsNullOrEmpty(displayName))
        return displayName;
    if (managed::IsNullOrEmpty(resourcePath))
        return name;
    displayName = CatalogNameOfPath(resourcePath);
    return displayName;
}

// Goes through the entries in order and compares their name field, not the key or the display
// name; with duplicates the earliest wins. The list must hold no null entry up to the match.
managed::Ref<LevelInfo> EpisodeInfo::FindEntry(const managed::Ref<managed::String>& entryName)
{
    for (int32_t i = 0; i < entries->get_Count(); ++i)
        if (managed::StringEquals((*entries)[i]->name, entryName))
            return (*entries)[i];
    return nullptr;
}

managed::Ref<managed::String> LevelSelectionScreen::LevelNumberText(int32_t position)
{
    // Positions count from 0, so 4, 9 and 14 are the bonus places.
    if ((position + 1) % 5 == 0)
        return managed::String::FromUtf8(kBonusLabel);
    // The integer division counts the bonus places already passed: position 3 gives 4 - 0 = 4,
    // position 5 gives 6 - 1 = 5 and position 10 gives 11 - 2 = 9, so the numbers run on without a
    // gap across a bonus level.
    return managed::Int32::ToString(position + 1 - (position + 1) / 5);
}
}  // namespace Game
