/*
 * Registers a sealed, serializable data class and its three fields with the managed runtime.
 */
#include "Game/Framework/ConsumableItem.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::ConsumableItem, Game::kGameImage, "", "ConsumableItem")
{
    builder.Serializable().Sealed();
    MANAGED_FIELD(name);
    MANAGED_FIELD(stockKey);
    MANAGED_FIELD(visualPrefab);
}
