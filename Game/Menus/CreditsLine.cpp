/*
 * Registers two credits classes by name, without fields or methods.
 */
#include "Game/Menus/CreditsLine.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::CreditsLine, Game::kGameImage, "", "CreditsLine") {}
MANAGED_REGISTER(Game::CreditsTitle, Game::kGameImage, "", "CreditsTitle") {}
