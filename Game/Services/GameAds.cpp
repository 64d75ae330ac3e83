/*
 * Settles which ads service is in use and hands it to AdsState before the ad placements are
 * initialised.
 */
#include "Game/Services/GameAds.h"

#include "Game/Framework/AdsState.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Services/AdPlacements.h"
#include "Game/Services/OfflineAds.h"
#include "Game/Services/OnlineServices.h"

MANAGED_REGISTER(Game::GameAds, Game::kGameImage, "", "GameAds")
{
    builder.Abstract().Sealed();
    MANAGED_METHOD(Setup);
}

namespace Game
{
void GameAds::Setup()
{
    // A service that is already set is kept; the offline one only fills the gap.
    if (!OnlineServices::get_Ads())
        OnlineServices::ads = managed::New<OfflineAds>();
    AdsState::service = OnlineServices::get_Ads();
    AdPlacements::Init();
}
}  // namespace Game
