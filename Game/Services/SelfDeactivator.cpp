/*
 * Switches off the game object the component sits on without destroying it, so other code can
 * activate it again.
 */
#include "Game/Services/SelfDeactivator.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/GameObject.h"

MANAGED_REGISTER(Game::SelfDeactivator, Game::kGameImage, "", "SelfDeactivator")
{
    MANAGED_METHOD(Deactivate);
}

namespace Game
{
void SelfDeactivator::Deactivate() { get_gameObject()->SetActive(false); }
}  // namespace Game
