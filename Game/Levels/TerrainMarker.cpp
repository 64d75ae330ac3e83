/*
 * Registers a component type that has no members to expose.
 */
#include "Game/Levels/TerrainMarker.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::TerrainMarker, Game::kGameImage, "", "TerrainMarker") {}
