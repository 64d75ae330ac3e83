/*
 * Keeps the event names, parameter keys and achievement ids in one place and declares static
 * senders for them, so the class is used without an instance. Text values come in as managed
 * strings, counts as 32-bit integers that the senders write out as text. The one piece of shared
 * state is persistent, which LevelComplete fills and ForgetPersistent clears.
 */
#pragma once
// LevelCompleteReports: the analytics events that the end of a level sends, each gated by the
// configuration's analytics switch, and the achievement ids it reports.
#include "Game/Services/AnalyticsReporter.h"

namespace Game
{
class LevelCompleteReports final
{
public:
    static constexpr const char* kLevelCompleteEvent = "level_complete";
    static constexpr const char* kStarRewardEvent = "star_reward_unlocked";
    static constexpr const char* kBonusLevelEvent = "bonus_level_unlocked";
    static constexpr const char* kFirstCompletionEvent = "level_first_complete";
    static constexpr const char* kLevelChosenEvent = "level_chosen";
    // Logged by CurrencyEarned, so it goes out for whatever source is passed there, not only for
    // the end of a level.
    static constexpr const char* kCoinsEarnedEvent = "coins_earned";
    static constexpr const char* kItemGrantedEvent = "item_granted";
    static constexpr const char* kItemKey = "item";
    static constexpr const char* kLevelKey = "level";
    // LevelComplete uses this key and the next one twice, in the logged event and in the
    // persistent map, so a rename changes both.
    static constexpr const char* kPreviousPatternKey = "stars_before";
    static constexpr const char* kNewPatternKey = "stars_now";
    static constexpr const char* kTimeKey = "time";
    static constexpr const char* kContraptionKey = "contraption";
    static constexpr const char* kGroupKey = "reward_group";
    static constexpr const char* kRewardKey = "reward";
    static constexpr const char* kBonusKey = "bonus_level";
    static constexpr const char* kChosenKey = "chosen";
    static constexpr const char* kCurrentKey = "current";
    static constexpr const char* kTotalStarsKey = "total_stars";
    static constexpr const char* kAmountKey = "amount";
    static constexpr const char* kSourceKey = "source";
    // A value for kSourceKey, not an event name, although its text equals kLevelCompleteEvent.
    static constexpr const char* kLevelCompleteSource = "level_complete";
    static constexpr const char* kLevelSelectChoice = "level_select";
    static constexpr const char* kNextLevelChoice = "next_level";
    static constexpr const char* kAllCollectiblesAchievement = "all_collectibles";
    static constexpr const char* kCollectiblesBoostAchievement = "all_collectibles_boosted";

    // The two star patterns of the last level-complete event, kept while the screen lives.
    static managed::Ref<AnalyticsReporter::Parameters> persistent;

    // The caller builds the patterns: previousPattern covers the stars held before the run,
    // newPattern those the run added.
    static void LevelComplete(managed::Ref<managed::String> level, managed::Ref<managed::String> previousPattern,
                              managed::Ref<managed::String> newPattern, managed::Ref<managed::String> time,
                              managed::Ref<managed::String> contraption);
    static void StarRewardUnlocked(managed::Ref<managed::String> level, managed::Ref<managed::String> group,
                                   managed::Ref<managed::String> reward);
    static void BonusLevelUnlocked(managed::Ref<managed::String> level, managed::Ref<managed::String> bonus);
    static void FirstCompletion(managed::Ref<managed::String> level);
    static void LevelChosen(managed::Ref<managed::String> chosen, managed::Ref<managed::String> current, int32_t totalStars);
    static void CoinsEarned(int32_t amount);
    static void CurrencyEarned(managed::Ref<managed::String> key, int32_t amount);
    static void ItemGranted(managed::Ref<managed::String> item, managed::Ref<managed::String> source, int32_t amount);
    // Releases the kept patterns; calling it when none are kept changes nothing.
    static void ForgetPersistent();
};
}  // namespace Game
