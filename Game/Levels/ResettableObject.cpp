/*
 * Registers the object's number and its two accessors with the managed runtime.
 */
#include "Game/Levels/ResettableObject.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::ResettableObject, Game::kGameImage, "", "ResettableObject")
{
    MANAGED_FIELD(number);
    MANAGED_METHOD(get_Number);
    MANAGED_METHOD(set_Number);
}
