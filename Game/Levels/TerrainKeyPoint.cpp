/*
 * Registers a sealed, serializable pair of coordinates with the managed type system.
 */
#include "Game/Levels/TerrainKeyPoint.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::TerrainKeyPoint, Game::kGameImage, "", "TerrainKeyPoint")
{
    builder.Serializable().Sealed();
    MANAGED_FIELD(x);
    MANAGED_FIELD(y);
}
