// LevelContext's level progression: the next level, cut-scenes due, the group's bonus level.
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/LevelCatalog.h"
#include "Game/Levels/LevelObjectVisibility.h"
#include "Game/Levels/LevelProgress.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Utility/SaveFileStoreHost.h"
#include "Platform/Managed/Text/Numbers.h"
#include "Platform/Managed/Text/StringFunctions.h"

namespace Game
{
using managed::Ref;
using managed::String;

namespace
{
const char* const kNoNextLevel = "";
const char* const kPageKeySuffix = "_page";
const char* const kLockedNoticeKey = "locked_notice";
const char* const kLeaderboardPrefix = "level_time_";
constexpr int32_t kLeaveLevelEvent = 3;
constexpr int32_t kPositionsPerPage = 15;
constexpr int32_t kGroupSize = 5;

void LeaveLevel() { TypedEventHub<UiEvent>::Send(UiEvent(kLeaveLevelEvent)); }

bool IsSource(int32_t source, LevelSource expected) { return source == static_cast<int32_t>(expected); }
}  // namespace

// An episode of fewer than five levels has no bonus level and gives null. Otherwise the group's
// fifth entry is taken: position 7 lies in the group starting at 5, so the entry at 9 is returned.
Ref<LevelInfo> LevelContext::BonusEntryOfGroup()
{
    if (episodeLevels->get_Count() < 5)
        return nullptr;
    return episodeLevels->get_Item(BonusPositionOfGroup());
}

// Steps to the next regular level, passing over the group's bonus level. With 15 levels, position
// 3 goes to 5 because entry 4 is the bonus, position 5 goes to 6, and the last position, 14, stays
// where it is.
int32_t LevelContext::NextLevelPosition()
{
    const int32_t count = episodeLevels->get_Count();
    int32_t next = levelPosition;
    // Entries are compared by object, not by name. In an episode of fewer than five levels the
    // bonus entry is null, matches no level, and nothing is skipped.
    if (levelPosition < count - 1 && (*episodeLevels)[levelPosition + 1].Get() == BonusEntryOfGroup().Get())
        ++next;
    if (levelPosition < count - 1)
        ++next;
    return next;
}

bool LevelContext::IsLastRegularLevel()
{
    if (IsSource(levelSource, LevelSource::ExtraLevel))
    {
        Ref<GameDataRegistry::ExtraLevels> extra = gameData->get_ExtraLevels();
        // The count is tested first, so an empty extra list answers false and is not indexed at
        // -1.
        return extra->get_Count() > 0 && managed::StringEquals(extraLevelName, extra->get_Item(extra->get_Count() - 1)->name);
    }
    if (IsSource(levelSource, LevelSource::EpisodeLevel))
    {
        // A list of whole groups of five ends on its last group's bonus level, after the last
        // regular one; a shorter last group has no bonus level, and its last level is the last.
        const int32_t count = episodeLevels->get_Count();
        // With 10 levels the last regular one is position 8, since 9 is a bonus level; with 7
        // levels it is position 6.
        return count % kGroupSize == 0 ? count == levelPosition + 2 : count == levelPosition + 1;
    }
    return false;
}

// Positions 13 and 28 are the fourth levels of the third and sixth groups, so they are the last
// regular levels before 15 and 30, where the grid's extra stages begin.
bool LevelContext::HasExtraStageAt()
{
    if (levelPosition == 28)
        return extraStageCount >= 2;
    if (levelPosition == 13)
        return extraStageCount >= 1;
    return false;
}

bool LevelContext::CanOfferNextLevel()
{
    if (IsSource(levelSource, LevelSource::ExtraLevel))
        return !IsLastRegularLevel();
    if (!IsSource(levelSource, LevelSource::EpisodeLevel))
        return false;
    // Three places end the offer early: a bonus level (positions 4, 9, 14), position 28 when a
    // second extra stage exists, and position 13 when a first one does. The last regular level is
    // refused below.
    if ((levelPosition + 1) % 5 == 0 || (levelPosition == 28 && extraStageCount > 1) ||
        (levelPosition == 13 && extraStageCount > 0))
        return false;
    return !IsLastRegularLevel();
}

// A cut-scene is due only if its scene name is set: the ending one after the last regular level,
// the middle one at the spot that PlayEndingCutscene also tests.
bool LevelContext::HasCutsceneAfterLevel()
{
    if (!IsSource(levelSource, LevelSource::EpisodeLevel))
        return false;
    if (IsLastRegularLevel() && !managed::IsNullOrEmpty(endingCutscene))
        return true;
    return IsMidCutsceneSpot() && !managed::IsNullOrEmpty(midCutscene);
}

bool LevelContext::IsGroupBonusOpen()
{
    if (episodeLevels->get_Count() < 5)
        return false;
    // Position 7 gives start 5: the stars of levels 5 to 8 are summed and compared with threshold
    // 1. The bonus level at 9 does not count towards its own opening. The group's four regular
    // levels and its threshold must be in the lists.
    const int32_t start = levelPosition - levelPosition % 5;
    int32_t sum = 0;
    for (int32_t i = start; i < start + 4; ++i)
        sum += ProgressStore::GetLevelRating(episodeLevels->get_Item(i)->name);
    return sum >= groupThresholds->get_Item(start / 5);
}

Ref<String> LevelContext::GetLeaderboardId()
{
    Ref<String> level = GetLevelNameOrLoaded();
    if (managed::IsNullOrEmpty(level))
        return String::Empty();
    return String::FromUtf8(kLeaderboardPrefix) + level;
}

bool LevelContext::IsEpisodeThreeStarred()
{
    for (int32_t i = 0; i < episodeLevels->get_Count(); ++i)
        if (ProgressStore::GetLevelRating(episodeLevels->get_Item(i)->name) != 3)
            return false;
    return episodeLevels->get_Count() > 0;
}

bool LevelContext::AllBonusLevelsThreeStars()
{
    // Bonus levels sit at 4, 9, 14 and so on; an episode of 12 levels has two to check, 4 and 9.
    for (int32_t i = 4; i < episodeLevels->get_Count(); i += 5)
        if (ProgressStore::GetLevelRating(episodeLevels->get_Item(i)->name) != 3)
            return false;
    return episodeLevels->get_Count() > 4;
}

Ref<String> LevelContext::GetLevelUnlockKey()
{
    Ref<LevelInfo> entry = SelectedEntry();
    return entry && entry->unlockKey ? entry->unlockKey : String::Empty();
}

Ref<String> LevelContext::NextExtraLevelName()
{
    Ref<GameDataRegistry::ExtraLevels> extra = gameData->get_ExtraLevels();
    // Stops one entry short, because the last one has no successor. The last level, a name that is
    // not in the list and an empty list all end in kNoNextLevel.
    for (int32_t i = 0; i < extra->get_Count() - 1; ++i)
        if (managed::StringEquals((*extra)[i]->name, extraLevelName))
            return (*extra)[i + 1]->name;
    return String::FromUtf8(kNoNextLevel);
}

// An extra level just moves along its list and stores no page. For the other sources the lock
// state, marks and rating are gathered first, as PlayEpisodeLevel overwrites levelPosition and
// levelName. The tests then run in order: a closed group, a locked level with too few stars, play,
// leave.
void LevelContext::AdvanceToNextLevel()
{
    if (IsSource(levelSource, LevelSource::ExtraLevel))
    {
        PlayExtraLevelNamed(NextExtraLevelName());
        return;
    }
    const int32_t next = NextLevelPosition();
    const bool open = LevelProgress::IsLevelPlayable(episodeIndex, next);
    Ref<LevelProgress::Names> names = LevelProgress::GetLevelNames(episodeIndex);
    const bool marked = ProgressStore::IsLevelUnlocked(names->get_Item(next));
    const bool locked = LevelProgress::IsLevelLocked(episodeIndex, next);
    const bool allowed = !locked || !GameConfig::get_FlagA();
    const int32_t groupStart = next - next % 5;
    const bool groupMarked = ProgressStore::IsLevelUnlocked(names->get_Item(groupStart));
    const bool groupOpen = LevelProgress::IsLevelPlayable(episodeIndex, groupStart);
    const int32_t rating = ProgressStore::GetLevelRating(GetLevelNameOrLoaded());
    // Here the next level opens a new group, as when position 3 goes to 5; without a mark or a
    // playable state for it, the level is left.
    if (next % 5 == 0 && !groupMarked && !groupOpen)
    {
        LeaveLevel();
    }
    else if (LevelProgress::IsLevelLocked(episodeIndex, next) && GameConfig::get_FlagC() && rating != 3 && rating != 0)
    {
        LevelObjectVisibility::ShowWhenSingletonReady();
        ProgressStore::SetBool(String::FromUtf8(kLockedNoticeKey), true, ProgressStore::LocalStore);
        LeaveLevel();
    }
    else if (marked || allowed || !open)
    {
        const int32_t progress = ProgressStore::GetEpisodeProgress(episodeIndex);
        // Must run while levelPosition is still the finished level. With progress 6, three stars
        // at position 5 raise it to 7, while at position 4 they change nothing, since 5 is below
        // 6.
        if (GameConfig::get_FlagC() && rating == 3 && levelPosition + 1 >= progress)
            ProgressStore::SetEpisodeProgress(episodeIndex, progress + 1);
        levelPosition = next;
        PlayEpisodeLevel(next);
    }
    else
    {
        LeaveLevel();
    }
    if (managed::IsNullOrEmpty(returnScene))
        return;
    // Uses the position after any advance above. A page holds 15 positions, so 13 is on page 0 and
    // 28 on page 1.
    int32_t page = levelPosition / kPositionsPerPage;
    // Matches the last regular level of a page, such as 13 or 28. If the next level was not marked
    // as unlocked, the following page is stored: 1 for position 13, 2 for position 28.
    if ((levelPosition / 5) % 3 == 2 && levelPosition % 5 == 3)
        page += marked ? 0 : 1;
    // The return scene's name is part of the key, so each selection scene keeps its own page.
    SaveFileStoreHost::SetInt(returnScene + String::FromUtf8(kPageKeySuffix), page);
}
}  // namespace Game
