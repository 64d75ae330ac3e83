/*
 * Registers PropellerLite with the script runtime, adding no fields or methods.
 */
#include "Game/Contraption/PropellerLite.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::PropellerLite, Game::kGameImage, "", "PropellerLite") {}
