/*
 * Registers the challenge under its script name, listing no members.
 */
#include "Game/Utility/AlwaysMetChallenge.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::AlwaysMetChallenge, Game::kGameImage, "", "AlwaysMetChallenge")
{
}
