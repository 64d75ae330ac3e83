/*
 * Turns a press on the slot into a drag of its visual, ended by a drop or a cancel. OnInputEvent
 * enters the slot in its tray, whose Update then calls FollowPointer: while the pointer is held
 * the visual moves, otherwise the drop is reported. Both endings pass through EndDrag before the
 * tray is told, so the owner hears of them when the slot is already at rest.
 */
#include "Game/Utility/ItemTraySlot.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/CameraUtil.h"
#include "Game/Utility/InputRouter.h"
#include "Game/Utility/InputState.h"
#include "Game/Utility/ItemTray.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::ItemTraySlot, Game::kGameImage, "", "ItemTraySlot")
{
    MANAGED_FIELD(visual).Private();
    MANAGED_FIELD(item).Private();
    MANAGED_FIELD(visualScale);
    MANAGED_FIELD(notifyWhenUsedUp);
    MANAGED_FIELD(tray).Private();
    MANAGED_FIELD(dragging).Private();
    MANAGED_FIELD(visualHome).Private();
    MANAGED_METHOD(SetItem);
    MANAGED_METHOD(get_Item);
    MANAGED_METHOD(OnInputEvent).Virtual();
    MANAGED_METHOD(FollowPointer);
    MANAGED_METHOD(ResetDrag);
}

namespace Game
{
using managed::Ref;

void ItemTraySlot::SetItem(Ref<ZelvoEngine::GameObject> itemVisual, Ref<ConsumableItem> itemRecord, float scale)
{
    visual = std::move(itemVisual);
    item = std::move(itemRecord);
    visualScale = scale;
    // The resting place is read here, so the visual must already sit where it belongs in the slot
    // when it is handed over.
    if (visual)
        visualHome = visual->get_transform()->get_localPosition();
}

void ItemTraySlot::OnInputEvent(InputEvent event)
{
    // A further press during a drag is ignored, so the owner hears of one beginning per drag.
    if (event.type != InputEvent::kPress || dragging)
        return;
    dragging = true;
    if (tray)
    {
        tray->dragged = Ref<ItemTraySlot>(this);
        tray->DragBegan(Ref<ItemTraySlot>(this));
    }
}

ZelvoEngine::Vector3 ItemTraySlot::PointerWorldPoint(float x, float y)
{
    Ref<ZelvoEngine::Camera> camera = CameraUtil::FindTaggedCamera();
    if (!camera)
        return ZelvoEngine::Vector3{x, y, 0};
    return camera->ScreenToWorldPoint(ZelvoEngine::Vector3{x, y, 0});
}

void ItemTraySlot::FollowPointer()
{
    if (!dragging)
        return;
    Ref<InputState> input = InputRouter::GetActiveInput();
    // Without an active input the drag stays open and is decided in a later frame.
    if (!input)
        return;
    const ZelvoEngine::Vector3 point = PointerWorldPoint(input->x, input->y);
    if (input->held)
    {
        // Only x and y follow the pointer; the visual keeps its own depth.
        if (visual)
            visual->get_transform()->set_position(ZelvoEngine::Vector3{point.x, point.y, visual->get_transform()->get_position().z});
        if (tray)
            tray->DragMoved(Ref<ItemTraySlot>(this));
        return;
    }
    // The drop point was taken from the pointer beforehand, since this call puts the visual back
    // home.
    EndDrag();
    if (tray)
        tray->Dropped(Ref<ItemTraySlot>(this), point.x, point.y, point.z);
}

void ItemTraySlot::ResetDrag()
{
    if (!dragging)
        return;
    EndDrag();
    if (tray)
        tray->DragCancelled(Ref<ItemTraySlot>(this));
}

void ItemTraySlot::EndDrag()
{
    dragging = false;
    // Clears the tray's reference only if it is still this slot; another slot may have taken it
    // over meanwhile.
    if (tray && tray->dragged.Get() == this)
        tray->dragged = nullptr;
    if (visual)
        visual->get_transform()->set_localPosition(visualHome);
}
}  // namespace Game
