/*
 * Makes the class and its videoReady flag, false at start, reachable by name from scripts.
 */
#include "Game/Services/AdsManager.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::AdsManager, Game::kGameImage, "", "AdsManager")
{
    MANAGED_STATIC_FIELD(videoReady);
    MANAGED_METHOD(IsVideoReady);
}

namespace Game
{
bool AdsManager::videoReady = false;
}  // namespace Game
