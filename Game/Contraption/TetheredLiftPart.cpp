#include "Game/Contraption/TetheredLiftPart.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::TetheredLiftPart, Game::kGameImage, "", "TetheredLiftPart")
{
    MANAGED_FIELD(shareLimit).Private();
    MANAGED_METHOD(SetShareLimit);
}

