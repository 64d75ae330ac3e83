/*
 * Registers the layer entry as a serializable value type with both its fields.
 */
#include "Game/Contraption/LevelObjects/ParallaxLayerObject.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::ParallaxLayerObject, Game::kGameImage, "", "ParallaxLayerObject")
{
    builder.Serializable();
    MANAGED_FIELD(layerObject);
    MANAGED_FIELD(factor);
}
