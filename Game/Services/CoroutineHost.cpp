/*
 * Keeps the current host in a static reference: Get builds one when the reference is empty, and
 * OnDestroy empties it so that a later Get builds another.
 */
#include "Game/Services/CoroutineHost.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/GameObject.h"

MANAGED_REGISTER(Game::CoroutineHost, Game::kGameImage, "", "CoroutineHost")
{
    MANAGED_STATIC_FIELD(shared);
    MANAGED_METHOD(Get);
    MANAGED_METHOD(OnDestroy);
}

namespace Game
{
managed::Ref<CoroutineHost> CoroutineHost::shared;

managed::Ref<CoroutineHost> CoroutineHost::Get()
{
    if (!shared)
    {
        managed::Ref<ZelvoEngine::GameObject> object = ZelvoEngine::GameObject::Create(managed::String::FromUtf8(kObjectName));
        ZelvoEngine::Object::DontDestroyOnLoad(object.Get());
        shared = object->AddComponent<CoroutineHost>();
    }
    return shared;
}

void CoroutineHost::OnDestroy()
{
    // Another instance being destroyed must not drop the host in use.
    if (shared.Get() == this)
        shared = nullptr;
}
}  // namespace Game
