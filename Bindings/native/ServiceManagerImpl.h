#pragma once
// The service manager's implementation: it makes the services, which its keeper lists and
// destroys (ServiceKeeper.h). The identity, analytics and network-time services are the manager's
// own: while it lives a release never destroys them (the others' client objects hold the
// identity), it is logged instead.
#include <memory>
#include <vector>

#include "Bindings/native/ServiceKeeper.h"
#include "Bindings/native/ServiceManager.h"

namespace svc {

class Identity;

class ServiceManager::Impl final {
public:
    explicit Impl(const ServiceManager::Params& params);
    // The keeper stays behind while any service does.
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    ServiceAds* getAds();
    ServiceAnalytics* getAnalytics() { return m_keeper->getAnalytics(); }
    ServiceAppTrack* getAppTrack(const AppTrack::Params& params);
    ServiceAssets* getAssets();
    ServiceFriends* getFriends(const std::vector<User::SocialNetwork>& networks);
    ServiceFriendsCache* getFriendsCache(Friends* friends);
    ServiceIdentity* getIdentity() { return m_keeper->getIdentity(); }
    ServiceLeaderboard* getLeaderboard();
    ServiceMailbox* getMailbox();
    ServiceMessaging* getMessaging(const std::string& serviceName);
    ServiceNetworkTime* getNetworkTime() { return m_keeper->getNetworkTime(); }
    ServiceNotifications* getNotifications(const std::string& messageToken);
    ServiceOfflineMatchmaker* getOfflineMatchmaker();
    ServiceOnlineMatchmaker* getOnlineMatchmaker();
    ServiceStorage* getStorage(int32_t scope);
    ServiceTime* getTime();

    // The first service of the list that is a T; null when none is.
    template <class T>
    T* findService() const {
        for (Service* service : getServices())
            if (T* found = dynamic_cast<T*>(service)) return found;
        return nullptr;
    }
    const std::vector<Service*>& getServices() const { return m_keeper->getServices(); }

private:
    std::weak_ptr<ServiceListener> listener() const { return m_keeper->listener(); }
    Identity* identity() const;
    template <class T>
    T* append(T* service);

    std::shared_ptr<ServiceKeeper> m_keeper = ServiceKeeper::create();
};

}  // namespace svc
