/*
 * Registers a behaviour whose Start and Update have empty bodies.
 */
#include "Game/Services/EmptyBehaviour.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::EmptyBehaviour, Game::kGameImage, "", "EmptyBehaviour")
{
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
}
