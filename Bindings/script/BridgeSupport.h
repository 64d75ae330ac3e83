#pragma once
// What the listener bridges (Svc.Service<Name>, written by tools/BindingGenerator) use on the way
// from a director's entry to the game's delegate, and what their proxies use on the way out.
//
//   - A proxy operation that takes a delegate passes a callback handle: a strong GC handle of the
//     delegate (null included), whose pointer-sized value the native side keeps in the function
//     object it hands to the service. That function object frees the handle when it goes.
//   - An entry (called by the director, on any thread) attaches an unknown thread for the call
//     (NativeThreadScope), turns texts into script strings and records into borrowed proxies that
//     are disposed when the call ends, and calls the static handler.
//   - The static handler turns the handle back into the delegate: zero is an argument error, a
//     delegate of any other class than the callback's own type an invalid cast.
//   - The invoker raises what is pending on the thread (callbacks with a text or record only),
//     refuses a null delegate (argument-null "callback") and invokes it.
#include <cstdint>

#include "Bindings/script/Proxy.h"
#include "Platform/Managed/Exception.h"
#include "Platform/Managed/String.h"
#include "Bindings/script/NativeThreadScope.h"

namespace Svc {

// A new strong handle of the delegate (which may be null) as a callback handle.
void* NewCallbackHandle(const managed::Ref<managed::Object>& handler);
// Frees a callback handle; the native side calls it when the last function object holding it goes,
// on whichever thread that is. It waits while a collection or reachability walk runs.
void ReleaseCallbackHandle(void* handle);
// The handle's target; ArgumentException for a zero handle.
managed::Ref<managed::Object> TargetOfCallbackHandle(void* handle);

template <class Handler>
managed::Ref<Handler> HandlerOfCallbackHandle(void* handle) {
    managed::Ref<managed::Object> target = TargetOfCallbackHandle(handle);
    if (target.IsNull()) return {};
    // Exactly the callback's type: a delegate type with the same signature is not accepted.
    if (target->GetClass() != Handler::StaticClass()) managed::ThrowInvalidCast(target.Get(), Handler::StaticClass());
    return managed::Ref<Handler>(static_cast<Handler*>(target.Get()));
}

// ArgumentNullException with the parameter name "callback" when the game registered none.
void ThrowNullHandler();
template <class Handler>
void RequireHandler(const managed::Ref<Handler>& handler) {
    if (handler.IsNull()) ThrowNullHandler();
}

// An entry's text argument as a script string; null stays null.
managed::Ref<managed::String> EntryString(const char* text);
// A string answer for the director: a marshalling copy it frees; null stays null.
char* EntryResultText(const managed::Ref<managed::String>& text);

// A record argument as a borrowed proxy of its class.
template <class P>
managed::Ref<P> LendForCall(void* native) {
    if (native == nullptr) return {};
    return managed::New<P>(native, false);
}

// Disposes a borrowed proxy when the callback ends: the record belongs to the native caller.
class EndOfLoan {
public:
    explicit EndOfLoan(managed::Ref<Proxy> proxy) : m_Proxy(std::move(proxy)) {}
    ~EndOfLoan() {
        if (!m_Proxy.IsNull()) m_Proxy->Dispose();
    }
    EndOfLoan(const EndOfLoan&) = delete;
    EndOfLoan& operator=(const EndOfLoan&) = delete;

private:
    managed::Ref<Proxy> m_Proxy;
};

// An entry's address for a director's connect wrapper.
template <class F>
void* EntryAddress(F* function) {
    return reinterpret_cast<void*>(function);
}

// Logs an error that left an entry, in the director's catch block (installed with the callbacks).
void ReportDirectorError(const char* slot);

}  // namespace Svc
