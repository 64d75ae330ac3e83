#include "Game/Contraption/LevelObjects/NoiseCritter.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::NoiseCritter, Game::kGameImage, "", "NoiseCritter") {}
