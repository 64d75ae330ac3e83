#include "Game/Contraption/PlainPartB.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::PlainPartB, Game::kGameImage, "", "PlainPartB") {}
