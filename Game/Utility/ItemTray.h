#pragma once
// ItemTray: a row of draggable slots (one object each, laid out left to right from the tray's
// origin) whose drags it reports to its owner.
#include "Game/Utility/IItemTrayOwner.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class ItemTraySlot;

class ItemTray : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ItemTray, ZelvoEngine::MonoBehaviour)
public:
    using SlotList = managed::List<managed::Ref<ItemTraySlot>>;

    managed::Ref<IItemTrayOwner> owner;
    managed::Ref<SlotList> slots;
    // The slot being dragged: only it follows the pointer.
    managed::Ref<ItemTraySlot> dragged;
    float spacing = 2.0f;
    float slotScale = 1.0f;

    void Construct();
    void SetOwner(managed::Ref<IItemTrayOwner> value) { owner = std::move(value); }
    managed::Ref<SlotList> get_Slots() { return slots; }
    // Scales the slot, becomes its tray, lists it and lays the row out again.
    void Add(managed::Ref<ItemTraySlot> slot);
    // Forgets the slot, destroys its object and lays the row out again.
    void Remove(managed::Ref<ItemTraySlot> slot);
    // Every slot drops a drag in progress and returns to its place.
    void ResetSlots();
    void Layout();
    void Update();

    // From the slots.
    void DragBegan(managed::Ref<ItemTraySlot> slot);
    void DragMoved(managed::Ref<ItemTraySlot> slot);
    void DragCancelled(managed::Ref<ItemTraySlot> slot);
    void Dropped(managed::Ref<ItemTraySlot> slot, float x, float y, float z);
};
}  // namespace Game
