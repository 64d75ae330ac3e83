#include "Game/Contraption/Pilot.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::Pilot, Game::kGameImage, "", "Pilot")
{
    MANAGED_FIELD(checkBounds).Private();
    MANAGED_METHOD(IsBoundsCheckEnabled);
    MANAGED_METHOD(SetBoundsCheckEnabled);
}
