#pragma once
// The service manager's implementation: the list of the services it made, in creation order,
// and the listener that destroys a service whose last holder let go. The identity, analytics and
// network-time services are the manager's own: a release never destroys them (the others' client
// objects hold the identity), it is logged instead.
#include <memory>
#include <vector>

#include "Bindings/native/Service.h"
#include "Bindings/native/ServiceManager.h"

namespace svc {

class Identity;

class ServiceManager::Impl final : public ServiceListener {
public:
    explicit Impl(const ServiceManager::Params& params);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    ServiceAds* getAds();
    ServiceAnalytics* getAnalytics() { return m_analytics; }
    ServiceAppTrack* getAppTrack(const AppTrack::Params& params);
    ServiceAssets* getAssets();
    ServiceFriends* getFriends(const std::vector<User::SocialNetwork>& networks);
    ServiceFriendsCache* getFriendsCache(Friends* friends);
    ServiceIdentity* getIdentity() { return m_identity; }
    ServiceLeaderboard* getLeaderboard();
    ServiceMailbox* getMailbox();
    ServiceMessaging* getMessaging(const std::string& serviceName);
    ServiceNetworkTime* getNetworkTime() { return m_networkTime; }
    ServiceNotifications* getNotifications(const std::string& messageToken);
    ServiceOfflineMatchmaker* getOfflineMatchmaker();
    ServiceOnlineMatchmaker* getOnlineMatchmaker();
    ServiceStorage* getStorage(int32_t scope);
    ServiceTime* getTime();

    // The first service of the list that is a T; null when none is.
    template <class T>
    T* findService() const {
        for (Service* service : m_services)
            if (T* found = dynamic_cast<T*>(service)) return found;
        return nullptr;
    }
    const std::vector<Service*>& getServices() const { return m_services; }

    void onServiceReleased(Service* service) override;

    // The binding shutdown is about to destroy every service: each live manager forgets its own.
    static void forgetAllServices();

private:
    std::weak_ptr<ServiceListener> listener() const { return m_self; }
    Identity* identity() const;
    template <class T>
    T* append(T* service);

    std::vector<Service*> m_services;
    ServiceAnalytics* m_analytics = nullptr;
    ServiceIdentity* m_identity = nullptr;
    ServiceNetworkTime* m_networkTime = nullptr;
    // The source of the services' weak listener references; its deleter does nothing, and its
    // end expires them all.
    std::shared_ptr<Impl> m_self;
};

}  // namespace svc
