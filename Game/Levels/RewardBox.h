#pragma once
// RewardBox: a saved part box that pays the level's box reward without unlocking a part. The
// reward itself (PayReward) is shared with the part-unlock box.
#include "Game/Levels/PartBox.h"
#include "Platform/Managed/Delegate.h"

namespace Game
{
class RewardBox : public PartBox
{
    MANAGED_CLASS(RewardBox, PartBox)
public:
    using CollectedEvent = managed::Delegate<void(managed::Ref<PartBox>)>;
    // The level data that sets the reward: a row and a column of the keyed value table.
    static constexpr const char* kRewardSection = "PartBoxReward";
    static constexpr const char* kRewardKey = "count";
    static constexpr const char* kRewardCounterName = "PartBoxRewards";
    static constexpr const char* kRewardEventName = "PartBoxRewardEarned";
    // More tokens than this would only stall the game; the rest of a larger count is still paid.
    static constexpr int32_t kMaxRewardTokens = 100;
    // Reward counts above this are taken as damaged level data.
    static constexpr int32_t kMaxRewardCount = 100000;
    static constexpr const char* kHierarchyMarker = "BoxId";
    static constexpr const char* kContainerName = "Boxes";

    managed::Ref<CollectedEvent> Collected;

    void add_Collected(managed::Ref<CollectedEvent> handler) { Collected = CollectedEvent::Combine(Collected, handler); }
    void remove_Collected(managed::Ref<CollectedEvent> handler) { Collected = CollectedEvent::Remove(Collected, handler); }

    void OnCollected() override;
    managed::Ref<managed::String> GetBoxKey() override;

    // Pays the reward of a saved box unless it was paid in an earlier play; records the find.
    static void PayReward(PartBox& box);
    // The box's identity from its place in the scene; a box in neither place hides and has none.
    static managed::Ref<managed::String> KeyFromHierarchy(PartBox& box);
    // The configured reward count, bounded; 0 without a table or entry.
    static int32_t ConfiguredCount();
};
}  // namespace Game
