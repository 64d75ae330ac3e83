#include "Game/Menus/HudPanel.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::HudPanel, Game::kGameImage, "", "HudPanel")
{
    MANAGED_FIELD(panel);
    MANAGED_METHOD(Show);
}
