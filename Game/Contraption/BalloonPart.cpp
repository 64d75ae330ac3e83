#include "Game/Contraption/BalloonPart.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::BalloonPart, Game::kGameImage, "", "BalloonPart")
{
    MANAGED_FIELD(released).Private();
    MANAGED_METHOD(IsReleased);
}

