#pragma once
// The one native object through which script code gets the client's services. It makes the
// identity, analytics and network-time services at once, the others on request (found again by
// type, by name or by friends object, or made anew on every request, as each getter says), and
// hands out their addresses. A service lives while the manager or a holder keeps it
// (ServiceKeeper.h); the binding shutdown frees what is left (BindingShutdown.h). Used on the
// thread of script-level code.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Client/apptrack/AppTrack.h"
#include "Client/identity/User.h"

namespace svc {

class Friends;
class ServiceAds;
class ServiceAnalytics;
class ServiceAppTrack;
class ServiceAssets;
class ServiceFriends;
class ServiceFriendsCache;
class ServiceIdentity;
class ServiceLeaderboard;
class ServiceMailbox;
class ServiceMessaging;
class ServiceNetworkTime;
class ServiceNotifications;
class ServiceOfflineMatchmaker;
class ServiceOnlineMatchmaker;
class ServiceStorage;
class ServiceTime;

class ServiceManager {
public:
    // What the identity is made from. The client secret also signs the network time's answers:
    // it is never logged or shown.
    struct Params {
        std::string serverUrl;
        std::string clientId;
        std::string clientVersion;
        std::string clientSecret;
        // Empty: the identity uses its default.
        std::string distributionChannel;
    };

    class Impl;

    explicit ServiceManager(const Params& params);
    // Destroys the services no one holds; the others go at their last release.
    ~ServiceManager();
    ServiceManager(const ServiceManager&) = delete;
    ServiceManager& operator=(const ServiceManager&) = delete;

    ServiceAds* getAds();
    ServiceAnalytics* getAnalytics();
    // A new service on every call.
    ServiceAppTrack* getAppTrack(const AppTrack::Params& params);
    ServiceAssets* getAssets();
    // A new service on every call.
    ServiceFriends* getFriends(const std::vector<User::SocialNetwork>& networks);
    // The cache already made for this friends service (null included), else a new one.
    ServiceFriendsCache* getFriendsCache(Friends* friends);
    ServiceIdentity* getIdentity();
    ServiceLeaderboard* getLeaderboard();
    ServiceMailbox* getMailbox();
    // The service made under an equal name (bytewise), else a new one.
    ServiceMessaging* getMessaging(const std::string& serviceName);
    ServiceNetworkTime* getNetworkTime();
    ServiceNotifications* getNotifications(const std::string& messageToken);
    ServiceOfflineMatchmaker* getOfflineMatchmaker();
    ServiceOnlineMatchmaker* getOnlineMatchmaker();
    // A new service on every call, with the storage's key scope (svc::Storage::KeyScope).
    ServiceStorage* getStorage(int32_t scope);
    ServiceTime* getTime();

    Impl& getImpl() { return *m_impl; }

private:
    std::unique_ptr<Impl> m_impl;
};

}  // namespace svc
