#include "Game/Contraption/DecouplerPart.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::DecouplerPart, Game::kGameImage, "", "DecouplerPart")
{
}

