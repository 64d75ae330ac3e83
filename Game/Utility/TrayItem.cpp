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
        held = true;
        taken = false;
        if (grid)
            grid->ItemSelected(self);
        break;
    case InputEvent::kExit:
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
            held = false;
            if (grid)
                grid->ItemReleased(self);
            if (Action* action = pressed.Get())
                action->Invoke();
        }
        held = false;
        break;
    default: break;
    }
}

void TrayItem::RefreshState(ZelvoEngine::Vector4 placement)
{
    Ref<ZelvoEngine::Transform> transform = get_transform();
    transform->set_localPosition(ZelvoEngine::Vector3(placement.x, placement.y, placement.z));
    transform->set_localScale(ZelvoEngine::Vector3(placement.w, placement.w, placement.w));
}

void TrayItem::Deselect()
{
    held = false;
    taken = false;
}
}  // namespace Game
