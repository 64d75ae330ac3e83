#pragma once
// RewardedTimeOfferState: the reward of the rewarded time offer and the progress of one offer.
// Static, so it outlives the offer's pop-up and a restarted level.
#include "Platform/Managed/Managed.h"

namespace Game
{
class RewardedTimeOfferState final : public managed::Object
{
    MANAGED_CLASS(RewardedTimeOfferState, managed::Object)
public:
    static constexpr int32_t kDefaultRewardSeconds = 2;

    // A video was completed while the level had ended: grant it at the next start.
    static bool GrantOnRestart;
    // A video was completed for the current offer.
    static bool RewardEarned;
    // The extra-time countdown is to show when the level runs again.
    static bool ResultPending;
    // Extra seconds per completed video.
    static int32_t RewardSeconds;
    static bool RecorderPausedByOffer;

    static void Reset();
};
}  // namespace Game
