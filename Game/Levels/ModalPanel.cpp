/*
 * Registers the panel's showing flag and its two accessors.
 */
#include "Game/Levels/ModalPanel.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::ModalPanel, Game::kGameImage, "", "ModalPanel")
{
    MANAGED_FIELD(showing);
    MANAGED_METHOD(IsShowing);
    MANAGED_METHOD(SetShowing);
}
