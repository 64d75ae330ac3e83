#pragma once
// The key texts of the progress records, in one place so that no two families share a literal.
// Changing one loses the players' stored progress under it.
#include <unordered_map>

#include "Platform/Managed/String.h"

namespace Game::ProgressKeys
{
// The key literal as a script string, made once per literal (main thread only, as the store is).
inline managed::Ref<managed::String> KeyText(const char* text)
{
    static std::unordered_map<const char*, managed::Ref<managed::String>> s_Texts;
    managed::Ref<managed::String>& slot = s_Texts[text];
    if (slot.IsNull())
        slot = managed::String::FromUtf8(text);
    return slot;
}

inline constexpr const char* kSaveFileName = "/progress.dat";
inline constexpr const char* kMissingMarker = "<deleted>";

// Level records: level + suffix, or level + separator + a number or id.
inline constexpr const char* kCompletedSuffix = "_completed";
inline constexpr const char* kUnlockedSuffix = "_unlocked";
inline constexpr const char* kObjectiveSeparator = "_objective";
inline constexpr const char* kBestTimeSuffix = "_besttime";
inline constexpr const char* kLevelFlagSuffix = "_screenshown";
inline constexpr const char* kCollectibleSeparator = "_collectible_";
inline constexpr const char* kCollectibleCountSuffix = "_collectibles";
inline constexpr const char* kPartSeparator = "_part_";
inline constexpr const char* kPartBoxCountSuffix = "_partboxes";
inline constexpr const char* kLevelNewPartsSeparator = "_newpart_";
inline constexpr const char* kRatingSuffix = "_rating";

// Part-kind and level-set records: prefix + name.
inline constexpr const char* kPartsEarnedPrefix = "parts_";
inline constexpr const char* kNewPartsPrefix = "newparts_";
inline constexpr const char* kSetOpenPrefix = "setopen_";
inline constexpr const char* kSetAvailablePrefix = "setavailable_";
inline constexpr const char* kNoticePrefix = "notice_";
inline constexpr const char* kPairPrefix = "group_";
inline constexpr const char* kPairSeparator = "_";
inline constexpr const char* kNamePairPrefix = "shownpair_";
inline constexpr const char* kNamePairSeparator = "_";
inline constexpr const char* kEpisodeProgressPrefix = "episodeprogress_";
inline constexpr const char* kConfigCounterPrefix = "configcounter_";

// Global records.
inline constexpr const char* kFirstRunKey = "firstrun_done";
inline constexpr const char* kDataVersionKey = "data_version";
inline constexpr const char* kConfigCopyKey = "config_copy";
inline constexpr const char* kConfigCopyDefault = "";
inline constexpr const char* kTimerKey = "bonus_timer_start";
inline constexpr const char* kEventCountKey = "event_count";
inline constexpr const char* kHighValueKey = "high_value";
inline constexpr const char* kLowValueKey = "low_value";
inline constexpr const char* kCounterAKey = "counter_a";
inline constexpr const char* kCounterBKey = "counter_b";
inline constexpr const char* kCounterCKey = "counter_c";
// Secrets: a level's flags (prefix + level, and prefix + level + suffix for its second secret) and
// the game-wide counts of both.
inline constexpr const char* kSecretFlagPrefix = "secret_";
inline constexpr const char* kSecondSecretSuffix = "_second";
inline constexpr const char* kSecretCountKey = "secrets_found";
inline constexpr const char* kSecondSecretCountKey = "second_secrets_found";
inline constexpr const char* kConsumableKeys[5] = {"consumable_1", "consumable_2", "consumable_3", "consumable_4",
                                                    "consumable_5"};
inline constexpr const char* kCoinsKey = "coins";
inline constexpr const char* kItemTotalKey = "items_total";
inline constexpr const char* kItemsUsedKey = "items_used";
inline constexpr const char* kBonusCountKey = "bonus_collectibles";
inline constexpr const char* kFlagEKey = "dev_switch";
inline constexpr const char* kNamedFlagPrefix = "flag_";
inline constexpr const char* kVideoRecordingKey = "video_recording";
inline constexpr const char* kBirthDateKey = "birth_date";

// First-run defaults and the upgrade of older data.
inline constexpr const char* kDefaultSetName = "episode_1";
inline constexpr const char* kDefaultSetNoticeName = "episode_1";
inline constexpr const char* kStartSetName = "sandbox_1";
inline constexpr const char* kStartSetNoticeName = "sandbox_1";
inline constexpr const char* kMovedOpenPrefix = "episodeopen_";
inline constexpr const char* kLegacyNoticeName = "oldepisode_";
inline constexpr const char* kCurrentNoticeName = "episode_";
inline constexpr const char* kLegacyNoticeKey = "oldnotice_";
inline constexpr const char* kSettingsResetKey = "settings_reset";
}  // namespace Game::ProgressKeys
