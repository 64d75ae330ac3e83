#pragma once
// TypedEventHub<T>: one static multicast handler per event type T. Handlers are called in the order
// they were added, each with its own copy of the value; one that throws ends that send and the
// exception goes to the sender. Handlers may add or remove handlers while a send runs: the send
// goes on with the list it started with.
#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
template <class T>
class TypedEventHub : public managed::Object
{
    MANAGED_GENERIC_CLASS(TypedEventHub, managed::Object, kGameImage, "", "TypedEventHub`1")
public:
    using Handler = managed::Delegate<void(T)>;

    static managed::Ref<Handler> handlers;

    // Appends the handler.
    static void AddListener(managed::Ref<Handler> handler) { handlers = Handler::Combine(handlers, handler); }
    // Removes the last equal (same target and method) entry; absent when nothing is left.
    static void RemoveListener(managed::Ref<Handler> handler) { handlers = Handler::Remove(handlers, handler); }
    static void Send(T value)
    {
        // Invoke keeps the delegate alive while a handler replaces the hub's list.
        if (Handler* current = handlers.Get())
            current->Invoke(value);
    }
    // Sends the value one frame later from a coroutine on the host, so not at all when the host is
    // deactivated or destroyed meanwhile. The coroutine's handle.
    static managed::Ref<ZelvoEngine::Coroutine> SendNextFrame(managed::Ref<ZelvoEngine::MonoBehaviour> host, T value)
    {
        return host->StartCoroutine(SendAfterOneFrame(value));
    }

private:
    static managed::IEnumerator SendAfterOneFrame(T value)
    {
        co_yield managed::Ref<managed::Object>();
        Send(value);
    }
};

template <class T>
managed::Ref<managed::Delegate<void(T)>> TypedEventHub<T>::handlers;

template <class T>
MANAGED_REGISTER_GENERIC(TypedEventHub<T>)
{
    builder.Abstract().Sealed();
    MANAGED_STATIC_FIELD(handlers);
    MANAGED_METHOD(AddListener);
    MANAGED_METHOD(RemoveListener);
    MANAGED_METHOD(Send);
    MANAGED_METHOD(SendNextFrame);
}
}  // namespace Game
