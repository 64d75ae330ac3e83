#include "Bindings/native/ServiceManagerImpl.h"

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

ServiceManager::Impl::Impl(const ServiceManager::Params& params) {
    auto* identity = new bind::Director_ServiceIdentity(identityParams(params), listener());
    auto* analytics = new ServiceAnalytics(identity, listener());
    auto* networkTime = new bind::Director_ServiceNetworkTime(identity->getIdentityBase(), params.clientSecret, listener());
    m_keeper->keepOwn(identity, analytics, networkTime);
}

ServiceManager::Impl::~Impl() { m_keeper->managerGone(); }

Identity* ServiceManager::Impl::identity() const { return m_keeper->getIdentity(); }

template <class T>
T* ServiceManager::Impl::append(T* service) {
    m_keeper->add(service);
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
    for (Service* service : getServices())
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
    for (Service* service : getServices())
        if (auto* messaging = dynamic_cast<ServiceMessaging*>(service);
            messaging != nullptr && messaging->getServiceName() == serviceName)
            return messaging;
    return append(new bind::Director_ServiceMessaging(identity(), serviceName, listener()));
}

ServiceNotifications* ServiceManager::Impl::getNotifications(const std::string& messageToken) {
    for (Service* service : getServices())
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

}  // namespace svc
