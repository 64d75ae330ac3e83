/*
 * Announces a loaded scene from a short-lived object whose Start invokes the handlers and then
 * destroys it. The handlers are static and outlast each announcer, so a listener stays subscribed
 * across scenes until it is removed. Every change goes through get_SceneLoaded, which puts
 * emptyHandler in place of null.
 */
#include "Game/Levels/SceneLoadedAnnouncer.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/GameObject.h"

MANAGED_REGISTER(Game::SceneLoadedAnnouncer, Game::kGameImage, "", "SceneLoadedAnnouncer")
{
    MANAGED_STATIC_FIELD(SceneLoaded);
    MANAGED_STATIC_FIELD(emptyHandler);
    MANAGED_METHOD(get_SceneLoaded);
    MANAGED_METHOD(add_SceneLoaded);
    MANAGED_METHOD(remove_SceneLoaded);
    MANAGED_METHOD(Start);
}

namespace Game
{
managed::Ref<SceneLoadedAnnouncer::Callback> SceneLoadedAnnouncer::SceneLoaded;
managed::Ref<SceneLoadedAnnouncer::Callback> SceneLoadedAnnouncer::emptyHandler;

// As a static constructor would: the empty handler is made once, on first use, and kept.
managed::Ref<SceneLoadedAnnouncer::Callback> SceneLoadedAnnouncer::get_SceneLoaded()
{
    if (!emptyHandler)
    {
        // The address of this static gives the handler a key of its own that stays valid for the
        // whole program.
        static int s_Key = 0;
        emptyHandler = Callback::FromCallable(&s_Key, [] {});
    }
    if (!SceneLoaded)
        SceneLoaded = emptyHandler;
    return SceneLoaded;
}

void SceneLoadedAnnouncer::add_SceneLoaded(managed::Ref<Callback> handler)
{
    SceneLoaded = Callback::Combine(get_SceneLoaded(), handler);
}

// Removing the last listener leaves the empty handler.
void SceneLoadedAnnouncer::remove_SceneLoaded(managed::Ref<Callback> handler)
{
    SceneLoaded = Callback::Remove(get_SceneLoaded(), handler);
    // Called for its side effect: it refills SceneLoaded when the removal has left null.
    get_SceneLoaded();
}

void SceneLoadedAnnouncer::ClearListeners()
{
    SceneLoaded = nullptr;
    // Refills the field at once, so code that reads SceneLoaded directly does not meet null.
    get_SceneLoaded();
}

void SceneLoadedAnnouncer::Start()
{
    get_SceneLoaded()->Invoke();
    ZelvoEngine::Object::Destroy(get_gameObject().Get());
}
}  // namespace Game
