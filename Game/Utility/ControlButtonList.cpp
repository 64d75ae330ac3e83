/*
 * Translates a position among the buttons visible right now into a press of that button, so the
 * numbering closes up when a button is hidden.
 */
#include "Game/Utility/ControlButtonList.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::ControlButtonList, Game::kGameImage, "", "ControlButtonList")
{
    MANAGED_FIELD(entries);
    MANAGED_METHOD(PressVisible);
}

namespace Game
{
void ControlButtonList::Construct() { entries = managed::New<managed::List<managed::Ref<ControlButton>>>(); }

bool ControlButtonList::PressVisible(int32_t position)
{
    int32_t seen = 0;
    for (int32_t i = 0; entries && i < entries->get_Count(); ++i)
    {
        managed::Ref<ControlButton> entry = entries->get_Item(i);
        if (!entry || !entry->IsVisible())
            continue;
        // With A shown, B hidden and C shown, position 2 counts A as 1, skips B and presses C.
        // Zero or a negative position matches nothing, as seen is at least 1 here.
        if (++seen == position)
        {
            entry->Press();
            return true;
        }
    }
    return false;
}
}  // namespace Game
