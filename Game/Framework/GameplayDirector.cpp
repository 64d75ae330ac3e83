#include "Game/Framework/GameplayDirector.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::GameplayDirector, Game::kGameImage, "", "GameplayDirector")
{
    MANAGED_FIELD(isSandbox);
}
