/*
 * Registers the base without members and defines its constructor and destructor once.
 */
#include "Game/Framework/BaseBehaviour.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::BaseBehaviour, Game::kGameImage, "", "BaseBehaviour") {}

namespace Game
{
BaseBehaviour::BaseBehaviour() = default;
BaseBehaviour::~BaseBehaviour() = default;
}  // namespace Game
