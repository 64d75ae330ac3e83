#include "Game/Contraption/MagnetAttractor.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::MagnetAttractor, Game::kGameImage, "", "MagnetAttractor")
{
}

