/*
 * Registers the ads service's calls under their script names; setListener is left to C++ callers,
 * as it has no entry here.
 */
#include "Game/Services/AdsService.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::AdsService, Game::kGameImage, "", "AdsService")
{
    MANAGED_METHOD(startSession);
    MANAGED_METHOD(createAd);
    MANAGED_METHOD(createAdWithRenderer);
    MANAGED_METHOD(createAdInArea);
    MANAGED_METHOD(show);
    MANAGED_METHOD(hide);
    MANAGED_METHOD(refresh);
    MANAGED_METHOD(handleClick);
    MANAGED_METHOD(trackEvent);
}
