/*
 * Registers a component with no fields or methods of its own.
 */
#include "Game/Levels/StartPoint.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::StartPoint, Game::kGameImage, "", "StartPoint") {}
