/*
 * Registers the layer's four fields with the managed runtime as a sealed, serializable class,
 * adding no behaviour.
 */
#include "Game/Levels/TerrainTextureLayer.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::TerrainTextureLayer, Game::kGameImage, "", "TerrainTextureLayer")
{
    builder.Serializable().Sealed();
    MANAGED_FIELD(texture);
    MANAGED_FIELD(size);
    MANAGED_FIELD(shaderFlag);
    MANAGED_FIELD(shaderValue);
}
