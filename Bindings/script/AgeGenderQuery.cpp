/*
 * Script-side proxy for a native age and gender query: calls go down through SvcNative, and
 * answers come back up through two static entry functions. After a native call the proxy raises
 * whatever exception that call left pending. Connecting the listener hands the entry functions to
 * the native object, and show passes a handle for each handler. The native side gives the handle
 * back with its answer, which is how the right handler is found again.
 */
#include "Bindings/script/AgeGenderQuery.h"

#include "Bindings/script/BridgeSupport.h"
#include "Bindings/script/NativeThreadScope.h"

namespace Svc {

void AgeGenderQuery::Construct() {
    m_NativePtr = SvcNative::new_AgeGenderQuery();
    m_OwnsNative = true;
    // A failed creation surfaces here, before the listener is connected.
    RaisePendingException();
    ListenerConnect();
}

AgeGenderQuery::AgeGenderQuery(bool cancellable) : Proxy(SvcNative::new_AgeGenderQuery_withCancellable(cancellable), true) {
    RaisePendingException();
    ListenerConnect();
}

AgeGenderQuery::AgeGenderQuery(bool cancellable, const managed::Ref<managed::String>& title)
    : Proxy(SvcNative::new_AgeGenderQuery_withTitle(cancellable, title), true) {
    RaisePendingException();
    ListenerConnect();
}

// Wraps an existing native object; nothing is created, so there is no pending exception to raise,
// but the listener is still connected.
AgeGenderQuery::AgeGenderQuery(void* native, bool owns) : Proxy(native, owns) { ListenerConnect(); }

void AgeGenderQuery::setRequiresGender(bool required) {
    SvcNative::AgeGenderQuery_setRequiresGender(RequireNative(), required);
    RaisePendingException();
}

void AgeGenderQuery::show(const managed::Ref<CompletedHandler>& completed, const managed::Ref<CancelledHandler>& cancelled) {
    void* self = RequireNative();
    // A statement of its own, because C++ leaves the order of argument evaluation open: the
    // completed handle is made before the cancelled one, and both after the native pointer has
    // been checked.
    void* completedHandle = NewCallbackHandle(completed);
    SvcNative::AgeGenderQuery_show(self, completedHandle, NewCallbackHandle(cancelled));
    RaisePendingException();
}

void AgeGenderQuery::setTextColor(const managed::Ref<AgeGenderQuery_Color>& color) {
    // The color goes through a static function, so the reference is not dereferenced here.
    SvcNative::AgeGenderQuery_setTextColor(RequireNative(), AgeGenderQuery_Color::getNativePtr(color));
    RaisePendingException();
}

void AgeGenderQuery::setButtonTextColor(const managed::Ref<AgeGenderQuery_Color>& color) {
    SvcNative::AgeGenderQuery_setButtonTextColor(RequireNative(), AgeGenderQuery_Color::getNativePtr(color));
    RaisePendingException();
}

void AgeGenderQuery::setHighlightColor(const managed::Ref<AgeGenderQuery_Color>& color) {
    SvcNative::AgeGenderQuery_setHighlightColor(RequireNative(), AgeGenderQuery_Color::getNativePtr(color));
    RaisePendingException();
}

void AgeGenderQuery::DeleteNative(void* native) { SvcNative::delete_AgeGenderQuery(native); }

void AgeGenderQuery::ListenerConnect() {
    if (m_NativePtr == nullptr) return;
    // The native side receives bare function addresses that keep nothing alive. Holding the
    // delegates in fields keeps them reachable for as long as this proxy is.
    m_CancelledEntry = managed::Delegate<void(void*)>::FromFunction(&EntryCancelled);
    m_CompletedEntry = managed::Delegate<void(void*, int32_t, const char*, const char*)>::FromFunction(&EntryCompleted);
    SvcNative::AgeGenderQuery_director_connect(m_NativePtr, EntryAddress(m_CancelledEntry->GetFunctionPointer()),
                                               EntryAddress(m_CompletedEntry->GetFunctionPointer()));
}

void AgeGenderQuery::EntryCancelled(void* handle) {
    // Has to come before any managed work and lasts until the handler has returned.
    NativeThreadScope thread;
    OnCancelled(handle);
}

void AgeGenderQuery::EntryCompleted(void* handle, int32_t age, const char* dateOfBirth, const char* gender) {
    NativeThreadScope thread;
    // The native texts become managed strings inside the thread scope, before the handler is
    // looked up.
    OnCompleted(handle, age, managed::String::FromUtf8(dateOfBirth), managed::String::FromUtf8(gender));
}

void AgeGenderQuery::OnCancelled(void* handle) {
    managed::Ref<CancelledHandler> handler = HandlerOfCallbackHandle<CancelledHandler>(handle);
    RequireHandler(handler);
    handler->Invoke();
}

void AgeGenderQuery::OnCompleted(void* handle, int32_t age, managed::Ref<managed::String> dateOfBirth,
                                 managed::Ref<managed::String> gender) {
    // Raised first, so an exception already pending surfaces before the handler runs.
    RaisePendingException();
    managed::Ref<CompletedHandler> handler = HandlerOfCallbackHandle<CompletedHandler>(handle);
    RequireHandler(handler);
    handler->Invoke(age, dateOfBirth, gender);
}

}  // namespace Svc

// Describes the class to the managed runtime. The two On methods are registered as private; the
// raw entry functions and ListenerConnect are not listed.
MANAGED_REGISTER(Svc::AgeGenderQuery, Svc::kSvcImage, "Svc", "AgeGenderQuery")
{
    builder.Sealed();
    MANAGED_FIELD(m_CancelledEntry).Private();
    MANAGED_FIELD(m_CompletedEntry).Private();
    MANAGED_METHOD(getNativePtr);
    MANAGED_METHOD(setRequiresGender);
    MANAGED_METHOD(show);
    MANAGED_METHOD(setTextColor);
    MANAGED_METHOD(setButtonTextColor);
    MANAGED_METHOD(setHighlightColor);
    MANAGED_METHOD(OnCancelled).Private();
    MANAGED_METHOD(OnCompleted).Private();
}
