#pragma once
// GameAnalytics: gains and uses of items as analytics events, each followed by one snapshot of the
// player's progress counters. Nothing is sent while the configuration disables analytics.
#include "Game/Services/AnalyticsReporter.h"

namespace Game
{
class GameAnalytics final : public managed::Object
{
    MANAGED_CLASS(GameAnalytics, managed::Object)
public:
    using Parameters = AnalyticsReporter::Parameters;

    static constexpr const char* kItemsGainedEvent = "items_gained";
    static constexpr const char* kItemsUsedEvent = "items_used";
    static constexpr const char* kProgressEvent = "progress_snapshot";
    static constexpr const char* kItemKey = "item";
    static constexpr const char* kCategoryKey = "category";
    static constexpr const char* kAmountKey = "amount";
    static constexpr const char* kSourceKey = "source";
    static constexpr const char* kSceneKey = "scene";
    static constexpr const char* kLevelKey = "level";
    static constexpr const char* kNoLevelText = "no_level";
    static constexpr const char* kItemCategory = "item";
    static constexpr const char* kCounterKeys[7] = {"coins", "power_up_c", "power_up_a", "power_up_b",
                                                    "power_up_d", "solution_tokens", "items_used"};

    static void ReportItemsGained(managed::Ref<Parameters> parameters);
    static void ReportItemsUsed(managed::Ref<Parameters> parameters);
    static void ReportProgressSnapshot();
    static void ReportItemGained(managed::Ref<managed::String> item, managed::Ref<managed::String> source, int32_t amount);

    // The numbers of every report, in one format.
    static managed::Ref<managed::String> FormatNumber(int32_t value);
    // The current scene kind's name and the level text (the no-level text outside a level).
    static managed::Ref<managed::String> SceneKindName();
    static managed::Ref<managed::String> LevelText();
};
}  // namespace Game
