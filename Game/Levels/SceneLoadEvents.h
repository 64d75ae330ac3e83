#pragma once
// SceneLoadEvents: the static event the scene loader raises with the scene's name just before it
// starts the engine's load. Null while nobody listens.
#include "Platform/Managed/Delegate.h"

namespace Game
{
class SceneLoadEvents final : public managed::Object
{
    MANAGED_CLASS(SceneLoadEvents, managed::Object)
public:
    using Handler = managed::Delegate<void(managed::Ref<managed::String>)>;

    static managed::Ref<Handler> LoadStarting;

    static void add_LoadStarting(managed::Ref<Handler> handler);
    static void remove_LoadStarting(managed::Ref<Handler> handler);
    // Tells the listeners, when there are any, that the named scene starts loading.
    static void RaiseLoadStarting(managed::Ref<managed::String> sceneName);
};
}  // namespace Game
