/*
 * Turns pointer events into select, take and release calls on the item's grid, with two flags
 * carrying the press from one event to the next. A press opens the sequence, and it ends either as
 * a take or as a click that also runs the item's callbacks. Placement and reset arrive separately
 * through the other two overrides.
 */
#include "Game/Utility/TrayItem.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/InputRouter.h"
#include "Game/Utility/ItemGrid.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::TrayItem, Game::kGameImage, "", "TrayItem")
{
    MANAGED_FIELD(pressed).Private();
    MANAGED_FIELD(entry).Private();
    MANAGED_FIELD(icon).Private();
    MANAGED_FIELD(sourceObject).Private();
    MANAGED_FIELD(iconScale);
    MANAGED_FIELD(grid).Private();
    MANAGED_FIELD(held).Private();
    MANAGED_FIELD(taken).Private();
    MANAGED_METHOD(get_Entry);
    MANAGED_METHOD(set_Entry);
    MANAGED_METHOD(get_Icon);
    MANAGED_METHOD(set_Icon);
    MANAGED_METHOD(set_SourceObject);
    MANAGED_METHOD(set_IconScale);
    MANAGED_METHOD(AddPressed);
    MANAGED_METHOD(OnInputEvent).Virtual();
    MANAGED_METHOD(RefreshState).Virtual();
    MANAGED_METHOD(Deselect).Virtual();
}

namespace Game
{
using managed::Ref;

void TrayItem::OnInputEvent(InputEvent event)
{
    const Ref<TrayItem> self(this);
    switch (event.type)
    {
    case InputEvent::kPress:
        // Clearing taken here lets a new press be taken even though the last one was.
        held = true;
        taken = false;
        if (grid)
            grid->ItemSelected(self);
        break;
    case InputEvent::kExit:
        // An exit without a press, or a second exit after the take, is dropped here.
        if (!held || taken)
            break;
        taken = true;
        if (grid)
            grid->ItemTaken(self);
        // The drag took the press over: the item under the pointer at the release must not fire.
        if (InputRouter::get_IsInstantiated())
            InputRouter::get_Instance()->CancelAllTouches();
        break;
    case InputEvent::kClick:
        if (held && !taken)
        {
            // Cleared before the calls out, so a click arriving during them does nothing.
            held = false;
            if (grid)
                grid->ItemReleased(self);
            if (Action* action = pressed.Get())
                action->Invoke();
        }
        // After press, exit, click, the branch above is skipped and only this reset happens.
        held = false;
        break;
    default: break;
    }
}

void TrayItem::RefreshState(ZelvoEngine::Vector4 placement)
{
    // Each change moves the item's collider in the physics world: only what differs is set.
    Ref<ZelvoEngine::Transform> transform = get_transform();
    // A placement of (1, 2, 0, 0.5) gives position (1, 2, 0) and scale (0.5, 0.5, 0.5).
    const ZelvoEngine::Vector3 position(placement.x, placement.y, placement.z);
    const ZelvoEngine::Vector3 scale(placement.w, placement.w, placement.w);
    if (transform->get_localPosition() != position)
        transform->set_localPosition(position);
    if (transform->get_localScale() != scale)
        transform->set_localScale(scale);
}

// The grid is not called back; a later exit or click finds held down and is ignored.
void TrayItem::Deselect()
{
    held = false;
    taken = false;
}
}  // namespace Game
