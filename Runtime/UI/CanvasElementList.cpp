/*
 * Ties slots to elements by index and raises both dirty flags on adding or removing; a removal
 * blanks the slot's entry but leaves its element, so the indices held by other slots stay valid
 * until Clear empties both arrays.
 */
#include "Runtime/UI/CanvasElement.h"

void CanvasElementList::AddSlotElement(CanvasElementSlot& slot)
{
    slot.slotIndex = static_cast<int32_t>(slots.size());
    slot.elementIndex = static_cast<int32_t>(elements.size());
    slot.list = this;
    elements.emplace_back();
    slots.push_back(&slot);
    batchesDirty = true;
    hierarchyDirty = true;
}

void CanvasElementList::RemoveSlot(CanvasElementSlot& slot)
{
    if (slot.list != this)
        return;
    if (slot.slotIndex >= 0 && size_t(slot.slotIndex) < slots.size() && slots[size_t(slot.slotIndex)] == &slot)
        slots[size_t(slot.slotIndex)] = nullptr;
    slot.Detach();
    batchesDirty = true;
    hierarchyDirty = true;
}

void CanvasElementList::Clear()
{
    for (CanvasElementSlot* slot : slots)
        if (slot != nullptr && slot->list == this)
            slot->Detach();
    slots.clear();
    elements.clear();
}

void CanvasElementList::Release()
{
    Clear();
    std::vector<CanvasElementSlot*>().swap(slots);
    std::vector<CanvasElement>().swap(elements);
}

CanvasElement* CanvasElementList::ElementOf(const CanvasElementSlot& slot)
{
    // The result points into the vector, so a later AddSlotElement may leave it dangling.
    if (slot.list != this || slot.elementIndex < 0 || size_t(slot.elementIndex) >= elements.size())
        return nullptr;
    return &elements[size_t(slot.elementIndex)];
}
