/*
 * Registers the entry's prefab and count with the script system.
 */
#include "Game/Menus/CollectedPartEntry.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::CollectedPartEntry, Game::kGameImage, "", "CollectedPartEntry")
{
    MANAGED_FIELD(prefab);
    MANAGED_FIELD(count);
}
