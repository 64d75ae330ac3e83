/*
 * Registers a marker component with no fields or methods of its own.
 */
#include "Game/MenusTwo/MenuFocusTarget.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::MenuFocusTarget, Game::kGameImage, "", "MenuFocusTarget") {}
