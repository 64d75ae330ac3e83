#pragma once
// ItemTraySlot: the drag part of one item tray slot. A press on the slot starts a drag of its
// item's visual, which follows the pointer (through the tray's camera) while it is held; letting
// go drops the item at the pointer, a reset of the tray cancels the drag. Either way the visual
// goes back into the slot.
#include "Game/Framework/ConsumableItem.h"
#include "Game/Utility/InputReceiver.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class ItemTray;

class ItemTraySlot : public InputReceiver
{
    MANAGED_CLASS(ItemTraySlot, InputReceiver)
public:
    managed::Ref<ZelvoEngine::GameObject> visual;
    managed::Ref<ConsumableItem> item;
    float visualScale = 1.0f;
    // The owner hears when the last unit of the item was used.
    bool notifyWhenUsedUp = false;
    managed::Ref<ItemTray> tray;
    bool dragging = false;
    ZelvoEngine::Vector3 visualHome;

    void SetItem(managed::Ref<ZelvoEngine::GameObject> itemVisual, managed::Ref<ConsumableItem> itemRecord, float scale);
    managed::Ref<ConsumableItem> get_Item() { return item; }
    void OnInputEvent(InputEvent event) override;
    // The tray calls it every frame while this slot is dragged.
    void FollowPointer();
    void ResetDrag();

private:
    ZelvoEngine::Vector3 PointerWorldPoint(float x, float y);
    void EndDrag();
};
}  // namespace Game
