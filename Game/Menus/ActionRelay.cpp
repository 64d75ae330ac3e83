/*
 * Registers the relay's two callbacks and the two messages that invoke them with the script
 * runtime.
 */
#include "Game/Menus/ActionRelay.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::ActionRelay, Game::kGameImage, "", "ActionRelay")
{
    MANAGED_FIELD(first);
    MANAGED_FIELD(second);
    MANAGED_METHOD(OnFirst);
    MANAGED_METHOD(OnSecond);
}
