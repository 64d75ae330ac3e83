#include "Bindings/native/ServiceManager.h"

#include "Bindings/native/ServiceManagerImpl.h"

namespace svc {

ServiceManager::ServiceManager(const Params& params) : m_impl(std::make_unique<Impl>(params)) {}

ServiceManager::~ServiceManager() = default;

ServiceAds* ServiceManager::getAds() { return m_impl->getAds(); }
ServiceAnalytics* ServiceManager::getAnalytics() { return m_impl->getAnalytics(); }
ServiceAppTrack* ServiceManager::getAppTrack(const AppTrack::Params& params) { return m_impl->getAppTrack(params); }
ServiceAssets* ServiceManager::getAssets() { return m_impl->getAssets(); }
ServiceFriends* ServiceManager::getFriends(const std::vector<User::SocialNetwork>& networks) {
    return m_impl->getFriends(networks);
}
ServiceFriendsCache* ServiceManager::getFriendsCache(Friends* friends) { return m_impl->getFriendsCache(friends); }
ServiceIdentity* ServiceManager::getIdentity() { return m_impl->getIdentity(); }
ServiceLeaderboard* ServiceManager::getLeaderboard() { return m_impl->getLeaderboard(); }
ServiceMailbox* ServiceManager::getMailbox() { return m_impl->getMailbox(); }
ServiceMessaging* ServiceManager::getMessaging(const std::string& serviceName) { return m_impl->getMessaging(serviceName); }
ServiceNetworkTime* ServiceManager::getNetworkTime() { return m_impl->getNetworkTime(); }
ServiceNotifications* ServiceManager::getNotifications(const std::string& messageToken) {
    return m_impl->getNotifications(messageToken);
}
ServiceOfflineMatchmaker* ServiceManager::getOfflineMatchmaker() { return m_impl->getOfflineMatchmaker(); }
ServiceOnlineMatchmaker* ServiceManager::getOnlineMatchmaker() { return m_impl->getOnlineMatchmaker(); }
ServiceStorage* ServiceManager::getStorage(int32_t scope) { return m_impl->getStorage(scope); }
ServiceTime* ServiceManager::getTime() { return m_impl->getTime(); }

}  // namespace svc
