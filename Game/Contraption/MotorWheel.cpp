#include "Game/Contraption/MotorWheel.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::MotorWheel, Game::kGameImage, "", "MotorWheel")
{
    MANAGED_FIELD(grounded).Private();
    MANAGED_METHOD(IsGrounded);
}

