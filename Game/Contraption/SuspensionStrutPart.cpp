#include "Game/Contraption/SuspensionStrutPart.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::SuspensionStrutPart, Game::kGameImage, "", "SuspensionStrutPart")
{
    MANAGED_METHOD(CreateAnchor);
}

