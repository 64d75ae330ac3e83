#pragma once
// LevelProgress: the shape of the level catalogue and the player's standing in it. Every fifth
// level (4, 9, 14, ...) is a bonus level, opened by the collectibles of the four regular levels
// before it; a regular level opens when the regular level before it is completed. An index past a
// list raises ArgumentOutOfRangeException: callers check with IsValidEpisode and IsValidLevel.
#include "Game/Levels/LevelCatalog.h"

namespace Game
{
class LevelProgress final : public managed::Object
{
    MANAGED_CLASS(LevelProgress, managed::Object)
public:
    using Names = managed::List<managed::Ref<managed::String>>;

    static managed::Ref<LevelList> GetEpisode(int32_t episode);
    // A fresh list the caller may change.
    static managed::Ref<Names> GetLevelNames(int32_t episode);
    static bool IsValidEpisode(int32_t episode);
    static bool IsValidLevel(int32_t episode, int32_t level);
    static bool IsBonusLevel(int32_t episode, int32_t level);
    static int32_t GetPreviousRegularLevel(int32_t level);
    static int32_t GetLevelCollectibles(int32_t episode, int32_t level);
    static int32_t GetRequiredCollectibles(int32_t episode, int32_t level);
    static void GetBonusProgress(int32_t episode, int32_t level, int32_t& collected, int32_t& required);
    static bool IsLevelCompleted(int32_t episode, int32_t level);
    static bool IsLevelPlayable(int32_t episode, int32_t level);
    // In the progression mode, whether a level is still locked by the episode's progress; never for
    // the extra levels (episode -1) or outside that mode.
    static bool IsLevelLocked(int32_t episode, int32_t position);
    static bool AreAllRegularLevelsCompleted();
    static bool IsMainContentCompleted();
    static bool IsEverythingCompleted();

    // The names the level flow and the director use for the rules above.
    static bool IsLevelUnlocked(int32_t episode, int32_t level) { return IsLevelPlayable(episode, level); }
    static bool IsMilestone1Reached() { return AreAllRegularLevelsCompleted(); }
    static bool IsMilestone2Reached() { return IsMainContentCompleted(); }
    static bool IsMilestone3Reached() { return IsEverythingCompleted(); }

    // The level set that the main-content milestone does not ask for.
    static constexpr const char* kExemptLevelSetId = "bonus_sandbox";
};
}  // namespace Game
