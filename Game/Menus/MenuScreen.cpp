/*
 * Registers the menu screen component and its two value fields.
 */
#include "Game/Menus/MenuScreen.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::MenuScreen, Game::kGameImage, "", "MenuScreen")
{
    MANAGED_FIELD(firstValue);
    MANAGED_FIELD(secondValue);
}
