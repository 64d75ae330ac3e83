/*
 * Registers the drag callbacks by name; the slot's header completes the type the interface only
 * forward-declares.
 */
#include "Game/Utility/IItemTrayOwner.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/ItemTraySlot.h"

MANAGED_REGISTER(Game::IItemTrayOwner, Game::kGameImage, "", "IItemTrayOwner")
{
    MANAGED_METHOD(OnDragBegan);
    MANAGED_METHOD(OnDragMoved);
    MANAGED_METHOD(OnDragCancelled);
    MANAGED_METHOD(OnItemDropped);
}
