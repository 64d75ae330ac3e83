#pragma once
// IItemTrayOwner: what an item tray tells its owner about a drag of one of its slots: it began,
// moved, was cancelled, or ended in a drop at a world point (of the tray's camera).
#include "Platform/Managed/Registration.h"

namespace Game
{
class ItemTraySlot;

class IItemTrayOwner
{
    MANAGED_INTERFACE(IItemTrayOwner)
public:
    virtual void OnDragBegan(managed::Ref<ItemTraySlot> slot) = 0;
    virtual void OnDragMoved(managed::Ref<ItemTraySlot> slot) = 0;
    virtual void OnDragCancelled(managed::Ref<ItemTraySlot> slot) = 0;
    virtual void OnItemDropped(managed::Ref<ItemTraySlot> slot, float x, float y, float z) = 0;
};
}  // namespace Game
