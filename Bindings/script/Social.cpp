/*
 * Carries social calls from script objects down to the native facade and brings the answers back
 * up. A downward call passes native pointers of its arguments, plus a callback handle when it
 * takes a handler; most then raise whatever exception the native side left pending. An answer
 * returns through a static Entry function, which opens a thread scope, turns raw arguments into
 * script values and calls the matching On function. That one finds the delegate by its handle and
 * invokes it. The constructor that takes a native pointer hands the entry addresses to the
 * director, so this return path depends on it.
 */
#include "Bindings/script/Social.h"

#include "Bindings/script/BridgeSupport.h"
#include "Bindings/script/NativeThreadScope.h"
#include "Bindings/script/SdkGlobals.h"

namespace Svc {

namespace {

// Finds the game's delegate of a callback handle and calls it; a record argument is lent for the call.
template <class Handler, class... A>
void InvokeSocialHandler(void* handle, bool checkPending, A... args) {
    // A pending exception is raised before the handler is looked up, so in that case the handler
    // does not run.
    if (checkPending) RaisePendingException();
    managed::Ref<Handler> handler = HandlerOfCallbackHandle<Handler>(handle);
    // The lookup result is dereferenced on the next line, so the check has to stand between the
    // two.
    RequireHandler(handler);
    handler->Invoke(args...);
}

}  // namespace

Social::Social(void* native, bool owns) : Proxy(native, owns) { ListenerConnect(); }

managed::Ref<Social> Social::getSocialDirector() {
    EnsureBindingRegistered();
    void* native = SvcNative::Social_getInstance();
    // Without a facade the caller gets a null reference, not a wrapper around nothing, and must
    // test for it.
    if (native == nullptr) return {};
    return managed::New<Social>(native, false);
}

// No pending check follows: a number outside the known range is answered with an empty name, not
// with an error.
managed::Ref<managed::String> Social::serviceName(int32_t service) { return SvcNative::Social_serviceToString(service); }

int32_t Social::serviceFromName(const managed::Ref<managed::String>& name) {
    int32_t service = SvcNative::Social_stringToService(name);
    // The stub itself checks nothing, so the number is held back until this has run. Otherwise a
    // failed call would look like 0, the answer for an unknown name.
    RaisePendingException();
    return service;
}

void Social::setClientSecret(int32_t service, const managed::Ref<managed::String>& secret) {
    SvcNative::Social_setClientSecret(service, secret);
    RaisePendingException();
}

void Social::configure(const managed::Ref<SocialServices>& services) {
    SvcNative::Social_configure(RequireNative(), SocialServices::getNativePtr(services));
    RaisePendingException();
}

// This method, logout, isLoggedIn, unregister and onActivate pass only plain values and make no
// pending check. If one of them gains a text or object argument it needs RaisePendingException
// after the call, because the stub does not do that.
int32_t Social::getNumOfServices() { return SvcNative::Social_getNumOfServices(RequireNative()); }

managed::Ref<SocialServices> Social::getServices() {
    void* list = SvcNative::Social_getServices(RequireNative());
    // Checked before the null test, so that a failed call raises instead of passing for a missing
    // list.
    RaisePendingException();
    if (list == nullptr) return {};
    // True makes the new proxy the owner of the list, unlike the facade wrapper, which is made
    // with false.
    return managed::New<SocialServices>(list, true);
}

void Social::login(int32_t service, const managed::Ref<LoginResultHandler>& handler) {
    // Fetched in a statement of its own because C++ leaves the order of call arguments open. An
    // object without a native pointer is thus refused before a callback handle exists; a handle
    // made first would have no native function object to free it.
    void* self = RequireNative();
    SvcNative::Social_login(self, service, NewCallbackHandle(handler));
    RaisePendingException();
}

void Social::logout(int32_t service) { SvcNative::Social_logout(RequireNative(), service); }

bool Social::isLoggedIn(int32_t service) { return SvcNative::Social_isLoggedIn(RequireNative(), service); }

void Social::unregister(int32_t service) { SvcNative::Social_unregister(RequireNative(), service); }

// Both native pointers are taken before NewCallbackHandle, for the same reason as in login. The
// answer comes back through EntryShareResult and OnShareResult.
void Social::share(const managed::Ref<Social_SharingRequest>& request, int32_t service,
                   const managed::Ref<ShareResultHandler>& handler) {
    void* self = RequireNative();
    void* native = Social_SharingRequest::getNativePtr(request);
    SvcNative::Social_share(self, native, service, NewCallbackHandle(handler));
    RaisePendingException();
}

// The handler type here must be the one that OnGetUserProfileResult names in its lookup, since the
// handle itself is only a void pointer and the compiler cannot compare the two ends.
void Social::getUserProfile(int32_t service, const managed::Ref<GetUserProfileResultHandler>& handler) {
    void* self = RequireNative();
    SvcNative::Social_getUserProfile(self, service, NewCallbackHandle(handler));
    RaisePendingException();
}

void Social::getFriends(const managed::Ref<Social_GetFriendsRequest>& request, int32_t service,
                        const managed::Ref<GetFriendsResultHandler>& handler) {
    void* self = RequireNative();
    void* native = Social_GetFriendsRequest::getNativePtr(request);
    SvcNative::Social_getFriends(self, native, service, NewCallbackHandle(handler));
    RaisePendingException();
}

// App requests and app invites both answer through EntryRequestResult and RequestResultHandler;
// only the handle tells the two apart when a response arrives.
void Social::sendAppRequest(const managed::Ref<Social_AppRequest>& request, int32_t service,
                            const managed::Ref<RequestResultHandler>& handler) {
    void* self = RequireNative();
    void* native = Social_AppRequest::getNativePtr(request);
    SvcNative::Social_sendAppRequest(self, native, service, NewCallbackHandle(handler));
    RaisePendingException();
}

void Social::sendAppInviteRequest(const managed::Ref<Social_AppInviteRequest>& request, int32_t service,
                                  const managed::Ref<RequestResultHandler>& handler) {
    void* self = RequireNative();
    void* native = Social_AppInviteRequest::getNativePtr(request);
    SvcNative::Social_sendAppInviteRequest(self, native, service, NewCallbackHandle(handler));
    RaisePendingException();
}

bool Social::onOpenUrl(const managed::Ref<managed::String>& url, const managed::Ref<Social_AppLinkData>& linkData,
                       const managed::Ref<managed::String>& sourceApplication) {
    bool handled = SvcNative::Social_onOpenUrl(RequireNative(), url, Social_AppLinkData::getNativePtr(linkData), sourceApplication);
    // The native side may have written into the link data by now; the flag is kept in a local so
    // that a pending exception wins over it.
    RaisePendingException();
    return handled;
}

bool Social::onOpenUrl(const managed::Ref<managed::String>& url, const managed::Ref<Social_AppLinkData>& linkData) {
    // The shorter overload has its own stub, so a missing source application is not the same call
    // as a null one.
    bool handled = SvcNative::Social_onOpenUrl_noSource(RequireNative(), url, Social_AppLinkData::getNativePtr(linkData));
    RaisePendingException();
    return handled;
}

void Social::onActivate(bool active) { SvcNative::Social_onActivate(RequireNative(), active); }

managed::Ref<StringDict> Social::getSocialNetworkParameters() {
    void* map = SvcNative::Social_getSocialNetworkParameters(RequireNative());
    RaisePendingException();
    if (map == nullptr) return {};
    // The map is a copy owned by the new proxy. Changing it does not alter the facade until it is
    // handed to setSocialNetworkParameters.
    return managed::New<StringDict>(map, true);
}

void Social::setSocialNetworkParameters(const managed::Ref<StringDict>& parameters) {
    SvcNative::Social_setSocialNetworkParameters(RequireNative(), StringDict::getNativePtr(parameters));
    RaisePendingException();
}

// Makes one delegate per static entry and gives their addresses to the director. With a null
// native pointer it leaves all the entry fields null.
void Social::ListenerConnect() {
    if (m_NativePtr == nullptr) return;
    // The delegates go into fields, not locals, because the native side keeps using their function
    // pointers after this method returns.
    m_LoginResultEntry = managed::Delegate<void(void*, int32_t, const char*)>::FromFunction(&EntryLoginResult);
    m_RequestResultEntry = managed::Delegate<void(void*, void*)>::FromFunction(&EntryRequestResult);
    m_NotifiedEntry = managed::Delegate<void(void*)>::FromFunction(&EntryNotified);
    m_GetFriendsResultEntry = managed::Delegate<void(void*, void*)>::FromFunction(&EntryGetFriendsResult);
    m_ShareResultEntry = managed::Delegate<void(void*, void*)>::FromFunction(&EntryShareResult);
    m_SharingResponsesReceivedEntry = managed::Delegate<void(void*, void*)>::FromFunction(&EntrySharingResponsesReceived);
    m_GetUserProfileResultEntry = managed::Delegate<void(void*, void*)>::FromFunction(&EntryGetUserProfileResult);
    // The addresses are told apart by position alone. Five of the delegates have the same (void*,
    // void*) signature, so swapping two of them would compile and send answers to the wrong On
    // function.
    SvcNative::Social_director_connect(m_NativePtr, EntryAddress(m_LoginResultEntry->GetFunctionPointer()),
                                       EntryAddress(m_RequestResultEntry->GetFunctionPointer()),
                                       EntryAddress(m_NotifiedEntry->GetFunctionPointer()),
                                       EntryAddress(m_GetFriendsResultEntry->GetFunctionPointer()),
                                       EntryAddress(m_ShareResultEntry->GetFunctionPointer()),
                                       EntryAddress(m_SharingResponsesReceivedEntry->GetFunctionPointer()),
                                       EntryAddress(m_GetUserProfileResultEntry->GetFunctionPointer()));
}

// Success crosses the boundary as an integer: 0 becomes false and any other value, such as 1 or
// -1, becomes true.
void Social::EntryLoginResult(void* handle, int32_t success, const char* message) {
    // Opened before EntryString makes a script string and closed only after the handler has
    // returned, so all script-level work of the answer lies inside the scope. The other entries
    // keep this order too.
    NativeThreadScope thread;
    OnLoginResult(handle, success != 0, EntryString(message));
}

void Social::EntryRequestResult(void* handle, void* response) {
    NativeThreadScope thread;
    // The proxy made here only borrows the native response; OnRequestResult ends the loan.
    OnRequestResult(handle, LendForCall<Social_Response>(response));
}

void Social::EntryNotified(void* handle) {
    NativeThreadScope thread;
    OnNotified(handle);
}

void Social::EntryGetFriendsResult(void* handle, void* response) {
    NativeThreadScope thread;
    OnGetFriendsResult(handle, LendForCall<Social_GetFriendsResponse>(response));
}

void Social::EntryShareResult(void* handle, void* response) {
    NativeThreadScope thread;
    OnShareResult(handle, LendForCall<Social_SharingResponse>(response));
}

void Social::EntrySharingResponsesReceived(void* handle, void* responses) {
    NativeThreadScope thread;
    OnSharingResponsesReceived(handle, LendForCall<SocialSharingResponses>(responses));
}

void Social::EntryGetUserProfileResult(void* handle, void* response) {
    NativeThreadScope thread;
    OnGetUserProfileResult(handle, LendForCall<Social_GetUserProfileResponse>(response));
}

// The message is a script string, not a borrowed record, so there is no loan to end here.
void Social::OnLoginResult(void* handle, bool success, managed::Ref<managed::String> message) {
    InvokeSocialHandler<LoginResultHandler>(handle, true, success, message);
}

void Social::OnRequestResult(void* handle, managed::Ref<Social_Response> response) {
    // Declared before the handler is called, so the loan ends on every way out, including an
    // exception from the pending check or from the handler. A handler that wants to keep data must
    // copy it out of the response during the call.
    EndOfLoan loan(response);
    InvokeSocialHandler<RequestResultHandler>(handle, true, response);
}

// The one event that passes false, so a pending exception is not raised ahead of this handler.
// With no further arguments the pack is empty and Invoke gets none.
void Social::OnNotified(void* handle) { InvokeSocialHandler<NotifiedHandler>(handle, false); }

void Social::OnGetFriendsResult(void* handle, managed::Ref<Social_GetFriendsResponse> response) {
    EndOfLoan loan(response);
    InvokeSocialHandler<GetFriendsResultHandler>(handle, true, response);
}

void Social::OnShareResult(void* handle, managed::Ref<Social_SharingResponse> response) {
    EndOfLoan loan(response);
    InvokeSocialHandler<ShareResultHandler>(handle, true, response);
}

void Social::OnSharingResponsesReceived(void* handle, managed::Ref<SocialSharingResponses> responses) {
    EndOfLoan loan(responses);
    InvokeSocialHandler<SharingResponsesReceivedHandler>(handle, true, responses);
}

// The response is borrowed, so a profile the handler reads from it should not be used after the
// handler returns unless it was copied.
void Social::OnGetUserProfileResult(void* handle, managed::Ref<Social_GetUserProfileResponse> response) {
    EndOfLoan loan(response);
    InvokeSocialHandler<GetUserProfileResultHandler>(handle, true, response);
}

}  // namespace Svc

// Describes the class to the script runtime under its image, namespace and name. The Entry
// functions are not listed, because native code reaches them by address and not by name.
MANAGED_REGISTER(Svc::Social, Svc::kSvcImage, "Svc", "Social")
{
    builder.Sealed();
    MANAGED_FIELD(m_LoginResultEntry).Private();
    MANAGED_FIELD(m_RequestResultEntry).Private();
    MANAGED_FIELD(m_NotifiedEntry).Private();
    MANAGED_FIELD(m_GetFriendsResultEntry).Private();
    MANAGED_FIELD(m_ShareResultEntry).Private();
    MANAGED_FIELD(m_SharingResponsesReceivedEntry).Private();
    MANAGED_FIELD(m_GetUserProfileResultEntry).Private();
    MANAGED_METHOD(getSocialDirector);
    MANAGED_METHOD(getNativePtr);
    MANAGED_METHOD(serviceName);
    MANAGED_METHOD(serviceFromName);
    MANAGED_METHOD(setClientSecret);
    MANAGED_METHOD(configure);
    MANAGED_METHOD(getNumOfServices);
    MANAGED_METHOD(getServices);
    MANAGED_METHOD(login);
    MANAGED_METHOD(logout);
    MANAGED_METHOD(isLoggedIn);
    MANAGED_METHOD(unregister);
    MANAGED_METHOD(share);
    MANAGED_METHOD(getUserProfile);
    MANAGED_METHOD(getFriends);
    MANAGED_METHOD(sendAppRequest);
    MANAGED_METHOD(sendAppInviteRequest);
    // The name onOpenUrl alone is ambiguous, so each overload is picked by its full member
    // function type; a changed parameter list must be repeated here.
    MANAGED_METHOD_OVERLOAD(onOpenUrl, bool (Self::*)(const managed::Ref<managed::String>&, const managed::Ref<Svc::Social_AppLinkData>&,
                                                      const managed::Ref<managed::String>&));
    MANAGED_METHOD_OVERLOAD(onOpenUrl, bool (Self::*)(const managed::Ref<managed::String>&, const managed::Ref<Svc::Social_AppLinkData>&));
    MANAGED_METHOD(onActivate);
    MANAGED_METHOD(getSocialNetworkParameters);
    MANAGED_METHOD(setSocialNetworkParameters);
    MANAGED_METHOD(OnLoginResult).Private();
    MANAGED_METHOD(OnRequestResult).Private();
    MANAGED_METHOD(OnNotified).Private();
    MANAGED_METHOD(OnGetFriendsResult).Private();
    MANAGED_METHOD(OnShareResult).Private();
    MANAGED_METHOD(OnSharingResponsesReceived).Private();
    MANAGED_METHOD(OnGetUserProfileResult).Private();
}
