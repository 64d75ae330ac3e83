#pragma once
// System.AppDomain: the one application domain and its last-chance exception event. The runtime
// raises UnhandledException on the thread whose exception no script code caught, and the
// handlers run there (the engine's catcher subscribes at start-up).
#include <mutex>

#include "Platform/Managed/Delegate.h"

namespace managed {

class UnhandledExceptionEventArgs final : public Object {
    MANAGED_CLASS(UnhandledExceptionEventArgs, Object)
public:
    UnhandledExceptionEventArgs() = default;
    UnhandledExceptionEventArgs(Ref<Object> exception, bool isTerminating)
        : m_ExceptionObject(std::move(exception)), m_IsTerminating(isTerminating) {}

    // What was thrown: an exception, or (for other throwables) any object; may be null.
    Ref<Object> get_ExceptionObject() { return m_ExceptionObject; }
    bool get_IsTerminating() const { return m_IsTerminating; }

    Ref<Object> m_ExceptionObject;
    bool m_IsTerminating = false;
};

using UnhandledExceptionEventHandler = Delegate<void(Ref<Object> sender, Ref<UnhandledExceptionEventArgs> e)>;

class AppDomain final : public Object {
    MANAGED_CLASS(AppDomain, Object)
public:
    static Ref<AppDomain> get_CurrentDomain();

    // The event's add and remove, by the delegate rules; any thread.
    void add_UnhandledException(Ref<UnhandledExceptionEventHandler> handler);
    void remove_UnhandledException(Ref<UnhandledExceptionEventHandler> handler);
    // Calls the subscribed handlers on the calling thread, with this domain as the sender. What a
    // handler throws leaves here.
    void RaiseUnhandledException(Ref<Object> exception, bool isTerminating);

    Ref<UnhandledExceptionEventHandler> m_UnhandledException;

private:
    std::mutex m_Mutex;
    static Ref<AppDomain> s_CurrentDomain;
};

}  // namespace managed
