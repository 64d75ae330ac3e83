/*
 * Registers the two prefab references as fields of the LevelSettings script.
 */
#include "Game/Levels/LevelSettings.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::LevelSettings, Game::kGameImage, "", "LevelSettings")
{
    MANAGED_FIELD(startupPrefab);
    MANAGED_FIELD(levelPrefab);
}
