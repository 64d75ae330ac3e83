#pragma once
// The daily reward calendar's data: the kinds of reward item, one item, one day's set of items,
// the state of a calendar day, and the calendar's state record.
#include <cstdint>

#include "Platform/Managed/List.h"
#include "Platform/Managed/Registration.h"

namespace Game
{
// The five stock items; each adds to one consumable counter of the progress store.
enum class RewardType : int32_t
{
    PowerUpA = 0,
    PowerUpB = 1,
    PowerUpC = 2,
    SolutionToken = 3,
    PowerUpD = 4,
};
MANAGED_ENUM_DECL(RewardType)

// Locked: a later day, or the current day before its window opens. Ready: the current day with its
// window open. Collected: an earlier day.
enum class DaySlotState : int32_t
{
    Locked = 0,
    Ready = 1,
    Collected = 2,
};
MANAGED_ENUM_DECL(DaySlotState)

struct RewardItem
{
    MANAGED_VALUE_TYPE(RewardItem)
    RewardType type = RewardType::PowerUpA;
    int32_t amount = 0;

    RewardItem() = default;
    RewardItem(RewardType itemType, int32_t itemAmount) : type(itemType), amount(itemAmount) {}
};

// One calendar day: every item (giveAll) or one of them, chosen by the day's seed.
class DayRewardSet final : public managed::Object
{
    MANAGED_CLASS(DayRewardSet, managed::Object)
public:
    using Items = managed::List<RewardItem>;

    bool giveAll = false;
    managed::Ref<Items> items;

    // With giveAll the list itself; otherwise a new list of the one item the day's seed picks
    // (empty when there are no items). Reseeds the engine's shared random generator.
    managed::Ref<Items> GetRewards(int32_t dayIndex);
};

// Times are seconds since 1970-01-01 00:00:00 UTC, kept 64-bit; -1 is "no window".
struct DailyRewardState
{
    MANAGED_VALUE_TYPE(DailyRewardState)
    int32_t mode = 0;
    int32_t day = 0;
    int32_t pendingDay = 0;
    int64_t windowStart = 0;
    int64_t windowEnd = 0;
    int64_t serverTime = 0;
    int32_t realtimeAtSync = 0;
    int32_t seed = 0;
};
}  // namespace Game
