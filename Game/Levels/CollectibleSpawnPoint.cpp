/*
 * Registers the marker component, which exposes no fields or methods of its own.
 */
#include "Game/Levels/CollectibleSpawnPoint.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::CollectibleSpawnPoint, Game::kGameImage, "", "CollectibleSpawnPoint") {}
