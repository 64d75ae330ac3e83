#include "Game/Contraption/HolderPart.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::HolderPart, Game::kGameImage, "", "HolderPart")
{
}

