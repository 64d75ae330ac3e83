/*
 * Makes a named game object that is kept across scene changes and puts the runner on it, so
 * coroutines started there go on while scenes are swapped.
 */
#include "Game/Levels/SceneLoadRunner.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/GameObject.h"

MANAGED_REGISTER(Game::SceneLoadRunner, Game::kGameImage, "", "SceneLoadRunner")
{
    MANAGED_METHOD(Create);
}

namespace Game
{
managed::Ref<SceneLoadRunner> SceneLoadRunner::Create()
{
    managed::Ref<ZelvoEngine::GameObject> host = ZelvoEngine::GameObject::Create(managed::String::FromUtf8(kObjectName));
    ZelvoEngine::Object::DontDestroyOnLoad(host.Get());
    return host->AddComponent<SceneLoadRunner>();
}
}  // namespace Game
