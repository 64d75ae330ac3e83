#pragma once
// IItemGridOwner: what an item grid tells about its items, each with the item's entry: an item was
// pressed (selected), dragged off (taken) or let go on it (released).
#include "Platform/Managed/Registration.h"

namespace Game
{
class IItemGridOwner
{
    MANAGED_INTERFACE(IItemGridOwner)
public:
    virtual void OnItemSelected(managed::Ref<managed::Object> entry) = 0;
    virtual void OnItemTaken(managed::Ref<managed::Object> entry) = 0;
    virtual void OnItemReleased(managed::Ref<managed::Object> entry) = 0;
};
}  // namespace Game
