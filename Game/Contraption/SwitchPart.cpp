#include "Game/Contraption/SwitchPart.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::SwitchPart, Game::kGameImage, "", "SwitchPart")
{
    MANAGED_FIELD(on).Private();
}
