#include "Game/Framework/GameDataRegistry.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::GameDataRegistry, Game::kGameImage, "", "GameDataRegistry") {}
