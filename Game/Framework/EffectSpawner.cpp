#include "Game/Framework/EffectSpawner.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::EffectSpawner, Game::kGameImage, "", "EffectSpawner") {}
