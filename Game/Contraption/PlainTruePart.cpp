#include "Game/Contraption/PlainTruePart.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::PlainTruePart, Game::kGameImage, "", "PlainTruePart") {}
