/*
 * Registers the item grid's callbacks by name and holds no logic.
 */
#include "Game/Utility/IItemGridOwner.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::IItemGridOwner, Game::kGameImage, "", "IItemGridOwner")
{
    MANAGED_METHOD(OnItemSelected);
    MANAGED_METHOD(OnItemTaken);
    MANAGED_METHOD(OnItemReleased);
}
