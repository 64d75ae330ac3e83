#include "Game/Contraption/LooseOrnament.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::LooseOrnament, Game::kGameImage, "", "LooseOrnament") {}
