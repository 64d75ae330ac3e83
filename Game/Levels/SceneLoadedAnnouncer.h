#pragma once
// SceneLoadedAnnouncer: made on an object of its own by the scene loader after every scene load; on
// its start it tells the listeners of SceneLoaded that a scene has finished loading, then destroys
// its object. SceneLoaded always holds at least an empty handler, so invoking it never fails.
#include "Platform/Managed/Delegate.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class SceneLoadedAnnouncer final : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(SceneLoadedAnnouncer, ZelvoEngine::MonoBehaviour)
public:
    using Callback = managed::Delegate<void()>;
    static constexpr const char* kObjectName = "SceneLoadedAnnouncer";

    // Null until first used; use get_SceneLoaded.
    static managed::Ref<Callback> SceneLoaded;
    static managed::Ref<Callback> emptyHandler;

    static managed::Ref<Callback> get_SceneLoaded();

    static void add_SceneLoaded(managed::Ref<Callback> handler);
    static void remove_SceneLoaded(managed::Ref<Callback> handler);
    // Back to the empty handler alone.
    static void ClearListeners();
    void Start();
};
}  // namespace Game
