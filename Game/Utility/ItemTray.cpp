/*
 * Holds a row of slots, knows which one is being dragged and relays drag events to its owner. A
 * pressed slot enters itself as the dragged one; Update then drives its FollowPointer, which calls
 * back into DragMoved or Dropped, while ResetSlots leads through ResetDrag to DragCancelled.
 * Without an owner the relays do nothing.
 */
#include "Game/Utility/ItemTray.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/ItemTraySlot.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::ItemTray, Game::kGameImage, "", "ItemTray")
{
    MANAGED_FIELD(owner).Private();
    MANAGED_FIELD(slots).Private();
    MANAGED_FIELD(dragged).Private();
    MANAGED_FIELD(spacing);
    MANAGED_FIELD(slotScale);
    MANAGED_METHOD(SetOwner);
    MANAGED_METHOD(get_Slots);
    MANAGED_METHOD(Add);
    MANAGED_METHOD(Remove);
    MANAGED_METHOD(ResetSlots);
    MANAGED_METHOD(Layout);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(DragBegan);
    MANAGED_METHOD(DragMoved);
    MANAGED_METHOD(DragCancelled);
    MANAGED_METHOD(Dropped);
}

namespace Game
{
using managed::Ref;

void ItemTray::Construct()
{
    MonoBehaviour::Construct();
    slots = managed::New<SlotList>();
}

void ItemTray::Add(Ref<ItemTraySlot> slot)
{
    if (!slot)
        return;
    // Replaces the slot's own scale instead of multiplying it, so adding a slot again does not
    // shrink or grow it further.
    slot->get_transform()->set_localScale(ZelvoEngine::Vector3{slotScale, slotScale, 1});
    slot->tray = Ref<ItemTray>(this);
    slots->Add(slot);
    Layout();
}

void ItemTray::Remove(Ref<ItemTraySlot> slot)
{
    if (!slot)
        return;
    // Let go before the object is destroyed, so that Update does not drive a slot that has left
    // the tray.
    if (dragged.Get() == slot.Get())
        dragged = nullptr;
    slot->tray = nullptr;
    slots->Remove(slot);
    ZelvoEngine::Object::Destroy(slot->get_gameObject().Get());
    Layout();
}

void ItemTray::ResetSlots()
{
    for (int32_t i = 0; i < slots->get_Count(); ++i)
        if (Ref<ItemTraySlot> slot = slots->get_Item(i))
            slot->ResetDrag();
}

void ItemTray::Layout()
{
    // With a spacing of 2 the slots stand at x 0, 2 and 4; a null element still uses up its index
    // and leaves a gap.
    for (int32_t i = 0; i < slots->get_Count(); ++i)
        if (Ref<ItemTraySlot> slot = slots->get_Item(i))
            slot->get_transform()->set_localPosition(ZelvoEngine::Vector3{static_cast<float>(i) * spacing, 0, 0});
}

void ItemTray::Update()
{
    // Works on a copy because FollowPointer can end the drag and clear the dragged field during
    // the call.
    if (Ref<ItemTraySlot> slot = dragged)
        slot->FollowPointer();
}

void ItemTray::DragBegan(Ref<ItemTraySlot> slot)
{
    if (owner)
        owner->OnDragBegan(slot);
}

void ItemTray::DragMoved(Ref<ItemTraySlot> slot)
{
    if (owner)
        owner->OnDragMoved(slot);
}

void ItemTray::DragCancelled(Ref<ItemTraySlot> slot)
{
    if (owner)
        owner->OnDragCancelled(slot);
}

void ItemTray::Dropped(Ref<ItemTraySlot> slot, float x, float y, float z)
{
    if (owner)
        owner->OnItemDropped(slot, x, y, z);
}
}  // namespace Game
