/*
 * Registers the component and passes the fixed argument 1 to its controller when applied.
 */
#include "Game/Levels/ScreenSwitcher.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::ScreenSwitcher, Game::kGameImage, "", "ScreenSwitcher")
{
    MANAGED_FIELD(controller);
    MANAGED_METHOD(Apply);
}

namespace Game
{
void ScreenSwitcher::Apply() { controller->Switch(1); }
}  // namespace Game
