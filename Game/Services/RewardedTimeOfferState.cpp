/*
 * Defines and registers the static progress flags and seconds that the time offer shares across
 * showings and restarts.
 */
#include "Game/Services/RewardedTimeOfferState.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::RewardedTimeOfferState, Game::kGameImage, "", "RewardedTimeOfferState")
{
    // Abstract and sealed together mark a static class in managed metadata: no instances and no
    // subclasses.
    builder.Abstract().Sealed();
    MANAGED_STATIC_FIELD(GrantOnRestart);
    MANAGED_STATIC_FIELD(RewardEarned);
    MANAGED_STATIC_FIELD(ResultPending);
    MANAGED_STATIC_FIELD(RewardSeconds);
    MANAGED_STATIC_FIELD(RecorderPausedByOffer);
    MANAGED_METHOD(Reset);
}

namespace Game
{
bool RewardedTimeOfferState::GrantOnRestart = false;
bool RewardedTimeOfferState::RewardEarned = false;
bool RewardedTimeOfferState::ResultPending = false;
int32_t RewardedTimeOfferState::RewardSeconds = kDefaultRewardSeconds;
bool RewardedTimeOfferState::RecorderPausedByOffer = false;

// Restores the same values as the initialisers above; a new field needs both.
void RewardedTimeOfferState::Reset()
{
    GrantOnRestart = false;
    RewardEarned = false;
    ResultPending = false;
    RewardSeconds = kDefaultRewardSeconds;
    RecorderPausedByOffer = false;
}
}  // namespace Game
