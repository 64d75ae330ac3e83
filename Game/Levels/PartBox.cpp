#include "Game/Levels/PartBox.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::PartBox, Game::kGameImage, "", "PartBox") {}
