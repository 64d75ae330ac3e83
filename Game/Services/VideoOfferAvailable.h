#pragma once
// VideoOfferAvailable: whether the level-complete bar offers its video: the ads service has an ad
// ready for the offer's placement, the run took time, the level is not timed and offers are not
// switched off. The screen asks only when no time challenge is held, before or now.
#include "Platform/Managed/Delegate.h"
#include "Platform/Managed/String.h"

namespace Game
{
class GameplayDirector;

class VideoOfferAvailable final
{
public:
    // The placement of the level-complete video offer: the third of the game's six, which the ad
    // placements load at start and follow.
    static managed::Ref<managed::String> Placement();
    // The ads service's state of a placement with an ad ready.
    static constexpr int32_t kAdReady = 3;
    using StateQuery = managed::Delegate<int32_t(managed::Ref<managed::String>)>;

    // Offers switched off for the whole game (nothing in the game sets it yet).
    static bool offersOff;
    // Answers a placement's ad state in place of the online services' ads service when set.
    static managed::Ref<StateQuery> stateQuery;

    static int32_t PlacementState(const managed::Ref<managed::String>& placement);

    static bool IsAvailable(const managed::Ref<GameplayDirector>& director);
};
}  // namespace Game
