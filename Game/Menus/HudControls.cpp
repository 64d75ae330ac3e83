/*
 * Registers the control buttons' visibility flag and its accessors with the managed runtime.
 */
#include "Game/Menus/HudControls.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::HudControls, Game::kGameImage, "", "HudControls")
{
    MANAGED_FIELD(visible);
    MANAGED_METHOD(SetVisible);
    MANAGED_METHOD(get_Visible);
}
