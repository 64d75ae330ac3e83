/*
 * Registers the size value and its accessors with the script system.
 */
#include "Game/Menus/CalendarViewSize.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::CalendarViewSize, Game::kGameImage, "", "CalendarViewSize")
{
    builder.Sealed();
    MANAGED_FIELD(size);
    MANAGED_METHOD(get_size);
    MANAGED_METHOD(set_size);
}
