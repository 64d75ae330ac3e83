/*
 * Sends two fixed messages in order, the first to an object looked up by name at each call, the
 * second to this object's own hierarchy. The second goes out even when the lookup finds nothing.
 */
#include "Game/Services/MessageBroadcaster.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/GameObject.h"

MANAGED_REGISTER(Game::MessageBroadcaster, Game::kGameImage, "", "MessageBroadcaster")
{
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Broadcast);
}

namespace Game
{
void MessageBroadcaster::Broadcast()
{
    if (managed::Ref<ZelvoEngine::GameObject> target = ZelvoEngine::GameObject::Find(managed::String::FromUtf8(kTargetName)))
        target->BroadcastMessage(managed::String::FromUtf8(kTargetMessage));
    get_gameObject()->BroadcastMessage(managed::String::FromUtf8(kOwnMessage));
}
}  // namespace Game
