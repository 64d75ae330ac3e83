/*
 * Registers a pure marker component, which has no members to list.
 */
#include "Game/Levels/RespawnedObject.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::RespawnedObject, Game::kGameImage, "", "RespawnedObject") {}
