#include "Game/Contraption/PlainPartA.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::PlainPartA, Game::kGameImage, "", "PlainPartA") {}
