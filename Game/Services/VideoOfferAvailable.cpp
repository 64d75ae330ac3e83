/*
 * Checks the placement's ad state first and the run afterwards. No result is stored, so each call
 * judges anew, and both statics apply to all callers.
 */
#include "Game/Services/VideoOfferAvailable.h"

#include "Game/Framework/GameplayDirector.h"
#include "Game/Menus/LevelResultStore.h"
#include "Game/Services/AdPlacements.h"

namespace Game
{
bool VideoOfferAvailable::offersOff = false;
managed::Ref<VideoOfferAvailable::StateQuery> VideoOfferAvailable::stateQuery;

int32_t VideoOfferAvailable::PlacementState(const managed::Ref<managed::String>& placement)
{
    // A set query replaces the ad placements entirely, so it must answer 3 for ready; the other
    // path gives 3 or -1.
    if (stateQuery)
        return stateQuery->Invoke(placement);
    // The placements keep the states the ads service reported.
    return AdPlacements::IsPlacementReady(placement) ? kAdReady : -1;
}

managed::Ref<managed::String> VideoOfferAvailable::Placement() { return AdPlacements::get_TimeOfferPlacement(); }

bool VideoOfferAvailable::IsAvailable(const managed::Ref<GameplayDirector>& director)
{
    if (PlacementState(Placement()) != kAdReady)
        return false;
    return director && director->get_RunTime() > 0 && !LevelResultStore::IsTimedLevel(director) && !offersOff;
}
}  // namespace Game
