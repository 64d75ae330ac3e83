/*
 * Keeps one static delegate through which listeners learn the name of the scene about to load.
 * Adding and removing replace it with the combined or reduced delegate, and RaiseLoadStarting
 * invokes whatever it holds at that moment.
 */
#include "Game/Levels/SceneLoadEvents.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::SceneLoadEvents, Game::kGameImage, "", "SceneLoadEvents")
{
    builder.Abstract().Sealed();
    MANAGED_STATIC_FIELD(LoadStarting);
    MANAGED_METHOD(add_LoadStarting);
    MANAGED_METHOD(remove_LoadStarting);
    MANAGED_METHOD(RaiseLoadStarting);
}

namespace Game
{
managed::Ref<SceneLoadEvents::Handler> SceneLoadEvents::LoadStarting;

void SceneLoadEvents::add_LoadStarting(managed::Ref<Handler> handler) { LoadStarting = Handler::Combine(LoadStarting, handler); }

void SceneLoadEvents::remove_LoadStarting(managed::Ref<Handler> handler) { LoadStarting = Handler::Remove(LoadStarting, handler); }

void SceneLoadEvents::RaiseLoadStarting(managed::Ref<managed::String> sceneName)
{
    // The local reference keeps the delegate alive if a listener changes LoadStarting during the
    // call.
    if (managed::Ref<Handler> handlers = LoadStarting)
        handlers->Invoke(sceneName);
}
}  // namespace Game
