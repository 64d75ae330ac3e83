#pragma once
// Svc.Social: the script-level face of the one process-wide social facade, and its listener
// bridge at once. Written by hand over the generated stubs (Bindings/declarations/Social.decl):
// getSocialDirector wraps the facade without owning it and connects the director's seven entries
// again; every object over it works, and disposing one changes neither the facade nor the
// entries. Each operation with a handler makes one callback handle for it, freed when the
// facade's function object goes; the handler runs on the main thread (also when the network
// answered on another), with borrowed proxies of the answer that are valid during the call.
#include <cstdint>

#include "Bindings/generated/script/Social.h"
#include "Bindings/generated/script/SocialServices.h"
#include "Bindings/generated/script/SocialSharingResponses.h"
#include "Bindings/generated/script/SocialValues.h"
#include "Bindings/generated/script/StringDict.h"
#include "Bindings/script/Proxy.h"
#include "Platform/Managed/Delegate.h"
#include "Platform/Managed/String.h"

namespace Svc {

#define SVC_SOCIAL_HANDLER_NAME(Event)                                   \
    struct Social_##Event##HandlerName {                                 \
        static constexpr const char* kImage = kSvcImage;                 \
        static constexpr const char* kNamespace = "Svc";                 \
        static constexpr const char* kName = "Social/" #Event "Handler"; \
    };
SVC_SOCIAL_HANDLER_NAME(LoginResult)
SVC_SOCIAL_HANDLER_NAME(RequestResult)
SVC_SOCIAL_HANDLER_NAME(Notified)
SVC_SOCIAL_HANDLER_NAME(GetFriendsResult)
SVC_SOCIAL_HANDLER_NAME(ShareResult)
SVC_SOCIAL_HANDLER_NAME(SharingResponsesReceived)
SVC_SOCIAL_HANDLER_NAME(GetUserProfileResult)
#undef SVC_SOCIAL_HANDLER_NAME

// What the game passes: a login's success and the network's message (or account); the answers of
// app requests and invites, friends pages, shares and profiles. Notified and
// SharingResponsesReceived are connected, but no operation makes a handle for them.
using Social_LoginResultHandler =
    managed::Delegate<void(bool, managed::Ref<managed::String>), Social_LoginResultHandlerName>;
using Social_RequestResultHandler = managed::Delegate<void(managed::Ref<Social_Response>), Social_RequestResultHandlerName>;
using Social_NotifiedHandler = managed::Delegate<void(), Social_NotifiedHandlerName>;
using Social_GetFriendsResultHandler =
    managed::Delegate<void(managed::Ref<Social_GetFriendsResponse>), Social_GetFriendsResultHandlerName>;
using Social_ShareResultHandler = managed::Delegate<void(managed::Ref<Social_SharingResponse>), Social_ShareResultHandlerName>;
using Social_SharingResponsesReceivedHandler =
    managed::Delegate<void(managed::Ref<SocialSharingResponses>), Social_SharingResponsesReceivedHandlerName>;
using Social_GetUserProfileResultHandler =
    managed::Delegate<void(managed::Ref<Social_GetUserProfileResponse>), Social_GetUserProfileResultHandlerName>;

class Social final : public Proxy {
    MANAGED_CLASS(Social, Proxy)
public:
    using LoginResultHandler = Social_LoginResultHandler;
    using RequestResultHandler = Social_RequestResultHandler;
    using NotifiedHandler = Social_NotifiedHandler;
    using GetFriendsResultHandler = Social_GetFriendsResultHandler;
    using ShareResultHandler = Social_ShareResultHandler;
    using SharingResponsesReceivedHandler = Social_SharingResponsesReceivedHandler;
    using GetUserProfileResultHandler = Social_GetUserProfileResultHandler;

    Social() = default;
    // Wraps a facade and connects its director (an object of another class connects nothing).
    Social(void* native, bool owns);
    // A new object over the process-wide facade, never owning it; null when there is none.
    static managed::Ref<Social> getSocialDirector();
    static void* getNativePtr(const managed::Ref<Social>& proxy) { return NativePtrOf(proxy.Get()); }

    // The network's name ("Twitter" for 3; "" outside 1 to 6) and back (exact; 0 for any other).
    static managed::Ref<managed::String> serviceName(int32_t service);
    static int32_t serviceFromName(const managed::Ref<managed::String>& name);
    static void setClientSecret(int32_t service, const managed::Ref<managed::String>& secret);

    void configure(const managed::Ref<SocialServices>& services);
    int32_t getNumOfServices();
    // A new list, owned by the caller.
    managed::Ref<SocialServices> getServices();
    void login(int32_t service, const managed::Ref<LoginResultHandler>& handler);
    void logout(int32_t service);
    bool isLoggedIn(int32_t service);
    void unregister(int32_t service);
    void share(const managed::Ref<Social_SharingRequest>& request, int32_t service, const managed::Ref<ShareResultHandler>& handler);
    void getUserProfile(int32_t service, const managed::Ref<GetUserProfileResultHandler>& handler);
    void getFriends(const managed::Ref<Social_GetFriendsRequest>& request, int32_t service,
                    const managed::Ref<GetFriendsResultHandler>& handler);
    void sendAppRequest(const managed::Ref<Social_AppRequest>& request, int32_t service,
                        const managed::Ref<RequestResultHandler>& handler);
    void sendAppInviteRequest(const managed::Ref<Social_AppInviteRequest>& request, int32_t service,
                              const managed::Ref<RequestResultHandler>& handler);
    // True when a network took the URL; it may fill the link data (which may be null).
    bool onOpenUrl(const managed::Ref<managed::String>& url, const managed::Ref<Social_AppLinkData>& linkData,
                   const managed::Ref<managed::String>& sourceApplication);
    bool onOpenUrl(const managed::Ref<managed::String>& url, const managed::Ref<Social_AppLinkData>& linkData);
    void onActivate(bool active);
    // A new copy, owned by the caller.
    managed::Ref<StringDict> getSocialNetworkParameters();
    void setSocialNetworkParameters(const managed::Ref<StringDict>& parameters);

private:
    void ListenerConnect();
    static void EntryLoginResult(void* handle, int32_t success, const char* message);
    static void EntryRequestResult(void* handle, void* response);
    static void EntryNotified(void* handle);
    static void EntryGetFriendsResult(void* handle, void* response);
    static void EntryShareResult(void* handle, void* response);
    static void EntrySharingResponsesReceived(void* handle, void* responses);
    static void EntryGetUserProfileResult(void* handle, void* response);
    static void OnLoginResult(void* handle, bool success, managed::Ref<managed::String> message);
    static void OnRequestResult(void* handle, managed::Ref<Social_Response> response);
    static void OnNotified(void* handle);
    static void OnGetFriendsResult(void* handle, managed::Ref<Social_GetFriendsResponse> response);
    static void OnShareResult(void* handle, managed::Ref<Social_SharingResponse> response);
    static void OnSharingResponsesReceived(void* handle, managed::Ref<SocialSharingResponses> responses);
    static void OnGetUserProfileResult(void* handle, managed::Ref<Social_GetUserProfileResponse> response);

    // The director's entries, kept as long as this object.
    managed::Ref<managed::Delegate<void(void*, int32_t, const char*)>> m_LoginResultEntry;
    managed::Ref<managed::Delegate<void(void*, void*)>> m_RequestResultEntry;
    managed::Ref<managed::Delegate<void(void*)>> m_NotifiedEntry;
    managed::Ref<managed::Delegate<void(void*, void*)>> m_GetFriendsResultEntry;
    managed::Ref<managed::Delegate<void(void*, void*)>> m_ShareResultEntry;
    managed::Ref<managed::Delegate<void(void*, void*)>> m_SharingResponsesReceivedEntry;
    managed::Ref<managed::Delegate<void(void*, void*)>> m_GetUserProfileResultEntry;
};

}  // namespace Svc
