/*
 * Registers the number pair and its two fields with the runtime.
 */
#include "Game/Services/IntPair.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::IntPair, Game::kGameImage, "", "IntPair")
{
    MANAGED_FIELD(First);
    MANAGED_FIELD(Second);
}
