#include "Game/Levels/OverlayDialog.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::OverlayDialog, Game::kGameImage, "", "OverlayDialog")
{
    MANAGED_FIELD(open);
    MANAGED_METHOD(get_IsOpen);
    MANAGED_METHOD(Open);
    MANAGED_METHOD(Close);
}
