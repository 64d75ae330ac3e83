/*
 * Registers the event's code and three coordinates with the managed type system.
 */
#include "Game/Utility/InputEvent.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::InputEvent, Game::kGameImage, "", "InputEvent")
{
    MANAGED_FIELD(type);
    MANAGED_FIELD(x);
    MANAGED_FIELD(y);
    MANAGED_FIELD(z);
}
