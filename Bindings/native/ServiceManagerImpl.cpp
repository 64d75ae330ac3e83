#include "Bindings/native/ServiceManagerImpl.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "Bindings/generated/native/ServiceAds.h"
#include "Bindings/generated/native/ServiceAnalytics.h"
#include "Bindings/generated/native/ServiceAppTrack.h"
#include "Bindings/generated/native/ServiceAssets.h"
#include "Bindings/generated/native/ServiceFriends.h"
#include "Bindings/generated/native/ServiceFriendsCache.h"
#include "Bindings/generated/native/ServiceIdentity.h"
#include "Bindings/generated/native/ServiceLeaderboard.h"
#include "Bindings/generated/native/ServiceMailbox.h"
#include "Bindings/generated/native/ServiceMessaging.h"
#include "Bindings/generated/native/ServiceNetworkTime.h"
#include "Bindings/generated/native/ServiceNotifications.h"
#include "Bindings/generated/native/ServiceOfflineMatchmaker.h"
#include "Bindings/generated/native/ServiceOnlineMatchmaker.h"
#include "Bindings/generated/native/ServiceStorage.h"
#include "Bindings/generated/native/ServiceTime.h"
#include "Quillon/source/lang/Log.h"

namespace svc {

namespace {

// The managers alive, for the binding shutdown.
std::mutex& managersMutex() {
    static std::mutex s_Mutex;
    return s_Mutex;
}
std::set<ServiceManager::Impl*>& managers() {
    static std::set<ServiceManager::Impl*> s_Managers;
    return s_Managers;
}

Identity::Params identityParams(const ServiceManager::Params& params) {
    Identity::Params identity;
    identity.serverUrl = params.serverUrl;
    identity.clientId = params.clientId;
    identity.clientVersion = params.clientVersion;
    identity.clientSecret = params.clientSecret;
    identity.distributionChannel = params.distributionChannel;
    return identity;
}

}  // namespace

ServiceManager::Impl::Impl(const ServiceManager::Params& params) : m_self(this, [](Impl*) {}) {
    m_identity = append(new bind::Director_ServiceIdentity(identityParams(params), listener()));
    m_identity->retain();
    m_analytics = append(new ServiceAnalytics(identity(), listener()));
    m_analytics->retain();
    m_networkTime = append(new bind::Director_ServiceNetworkTime(identity()->getIdentityBase(), params.clientSecret, listener()));
    m_networkTime->retain();
    std::lock_guard<std::mutex> lock(managersMutex());
    managers().insert(this);
}

ServiceManager::Impl::~Impl() {
    std::lock_guard<std::mutex> lock(managersMutex());
    managers().erase(this);
}

void ServiceManager::Impl::forgetAllServices() {
    std::lock_guard<std::mutex> lock(managersMutex());
    for (Impl* manager : managers()) {
        manager->m_services.clear();
        manager->m_identity = nullptr;
        manager->m_analytics = nullptr;
        manager->m_networkTime = nullptr;
    }
}

Identity* ServiceManager::Impl::identity() const { return m_identity; }

template <class T>
T* ServiceManager::Impl::append(T* service) {
    m_services.push_back(service);
    return service;
}

ServiceAds* ServiceManager::Impl::getAds() {
    if (ServiceAds* found = findService<ServiceAds>()) return found;
    return append(new bind::Director_ServiceAds(identity(), listener()));
}

ServiceAppTrack* ServiceManager::Impl::getAppTrack(const AppTrack::Params& params) {
    return append(new ServiceAppTrack(identity(), params, listener()));
}

ServiceAssets* ServiceManager::Impl::getAssets() {
    if (ServiceAssets* found = findService<ServiceAssets>()) return found;
    return append(new bind::Director_ServiceAssets(identity(), listener()));
}

ServiceFriends* ServiceManager::Impl::getFriends(const std::vector<User::SocialNetwork>& networks) {
    return append(new bind::Director_ServiceFriends(identity(), networks, listener()));
}

ServiceFriendsCache* ServiceManager::Impl::getFriendsCache(Friends* friends) {
    for (Service* service : m_services)
        if (auto* cache = dynamic_cast<ServiceFriendsCache*>(service); cache != nullptr && cache->getFriendsService() == friends)
            return cache;
    return append(new bind::Director_ServiceFriendsCache(friends, listener()));
}

ServiceLeaderboard* ServiceManager::Impl::getLeaderboard() {
    if (ServiceLeaderboard* found = findService<ServiceLeaderboard>()) return found;
    return append(new bind::Director_ServiceLeaderboard(identity(), listener()));
}

ServiceMailbox* ServiceManager::Impl::getMailbox() {
    if (ServiceMailbox* found = findService<ServiceMailbox>()) return found;
    return append(new bind::Director_ServiceMailbox(identity(), listener()));
}

ServiceMessaging* ServiceManager::Impl::getMessaging(const std::string& serviceName) {
    for (Service* service : m_services)
        if (auto* messaging = dynamic_cast<ServiceMessaging*>(service);
            messaging != nullptr && messaging->getServiceName() == serviceName)
            return messaging;
    return append(new bind::Director_ServiceMessaging(identity(), serviceName, listener()));
}

ServiceNotifications* ServiceManager::Impl::getNotifications(const std::string& messageToken) {
    for (Service* service : m_services)
        if (auto* notifications = dynamic_cast<ServiceNotifications*>(service);
            notifications != nullptr && notifications->getMessageToken() == messageToken)
            return notifications;
    return append(new bind::Director_ServiceNotifications(identity(), messageToken, listener()));
}

ServiceOfflineMatchmaker* ServiceManager::Impl::getOfflineMatchmaker() {
    if (ServiceOfflineMatchmaker* found = findService<ServiceOfflineMatchmaker>()) return found;
    return append(new bind::Director_ServiceOfflineMatchmaker(identity() ? identity()->getIdentityBase() : nullptr, listener()));
}

ServiceOnlineMatchmaker* ServiceManager::Impl::getOnlineMatchmaker() {
    if (ServiceOnlineMatchmaker* found = findService<ServiceOnlineMatchmaker>()) return found;
    return append(new bind::Director_ServiceOnlineMatchmaker(identity() ? identity()->getIdentityBase() : nullptr, listener()));
}

ServiceStorage* ServiceManager::Impl::getStorage(int32_t scope) {
    return append(new bind::Director_ServiceStorage(identity(), static_cast<Storage::KeyScope>(scope), listener()));
}

ServiceTime* ServiceManager::Impl::getTime() {
    if (ServiceTime* found = findService<ServiceTime>()) return found;
    return append(new bind::Director_ServiceTime(identity(), listener()));
}

void ServiceManager::Impl::onServiceReleased(Service* service) {
    if (service == m_identity || service == m_analytics || service == m_networkTime) {
        lang::log::write("Bindings", lang::log::Warning,
                         "%s was released by all its holders but stays: the manager keeps its own services",
                         service->getName().c_str());
        return;
    }
    auto found = std::find(m_services.begin(), m_services.end(), service);
    if (found == m_services.end()) return;
    m_services.erase(found);
    delete service;
}

}  // namespace svc
