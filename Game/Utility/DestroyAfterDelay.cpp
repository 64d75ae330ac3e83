/*
 * Start runs as a coroutine: it waits once on scaled time, then destroys the whole game object,
 * not just this component.
 */
#include "Game/Utility/DestroyAfterDelay.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/GameObject.h"

MANAGED_REGISTER(Game::DestroyAfterDelay, Game::kGameImage, "", "DestroyAfterDelay")
{
    MANAGED_FIELD(delay);
    MANAGED_METHOD(Start);
}

namespace Game
{
managed::IEnumerator DestroyAfterDelay::Start()
{
    co_yield managed::New<ZelvoEngine::WaitForSeconds>(delay);
    ZelvoEngine::Object::Destroy(get_gameObject().Get());
}
}  // namespace Game
