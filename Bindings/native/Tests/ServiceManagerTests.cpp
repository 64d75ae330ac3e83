#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Bindings/native/BindingShutdown.h"
#include "Bindings/native/CallbackRegistry.h"
#include "Bindings/native/ServiceManager.h"
#include "Bindings/native/ServiceManagerImpl.h"
#include "Bindings/native/ServiceRegistry.h"
#include "Bindings/generated/native/ServiceAds.h"
#include "Bindings/generated/native/ServiceAnalytics.h"
#include "Bindings/generated/native/ServiceAppTrack.h"
#include "Bindings/generated/native/ServiceFriends.h"
#include "Bindings/generated/native/ServiceFriendsCache.h"
#include "Bindings/generated/native/ServiceIdentity.h"
#include "Bindings/generated/native/ServiceLeaderboard.h"
#include "Bindings/generated/native/ServiceManager.h"
#include "Bindings/generated/native/ServiceMessaging.h"
#include "Bindings/generated/native/ServiceNetworkTime.h"
#include "Bindings/generated/native/ServiceStorage.h"
#include "Bindings/generated/native/ServiceTime.h"
#include "Client/social/SocialDirector.h"
#include "TestSupport/BindingProbe/RecordingCallbacks.h"
#include "TestSupport/CloudFake/CloudFakeTest.h"
#include "TestSupport/SocialFake/ScriptedSocial.h"
#include "Bindings/native/Tests/ManagerFixture.h"

using testsupport::RecordingCallbacks;

class ServiceManagerTest : public ManagerFixture {
protected:
    std::size_t serviceCount() { return impl().getServices().size(); }
};

TEST_F(ServiceManagerTest, ANewManagerListsIdentityAnalyticsAndNetworkTimeEachHeldOnce)
{
    const std::vector<svc::Service*>& services = impl().getServices();
    ASSERT_EQ(services.size(), 3u);
    EXPECT_EQ(services[0], static_cast<svc::Service*>(manager->getIdentity()));
    EXPECT_EQ(services[1], static_cast<svc::Service*>(manager->getAnalytics()));
    EXPECT_EQ(services[2], static_cast<svc::Service*>(manager->getNetworkTime()));
    for (svc::Service* service : services) EXPECT_EQ(service->getHolderCount(), 1) << service->getName();
    EXPECT_EQ(services[0]->getName(), "ServiceIdentity");
    EXPECT_EQ(services[1]->getName(), "ServiceAnalytics");
    EXPECT_EQ(services[2]->getName(), "ServiceNetworkTime");
}

TEST_F(ServiceManagerTest, FindOrCreateGettersGiveOneServiceAndAlwaysNewOnesGiveOneEach)
{
    svc::ServiceLeaderboard* leaderboard = manager->getLeaderboard();
    EXPECT_EQ(manager->getLeaderboard(), leaderboard);
    EXPECT_EQ(serviceCount(), 4u);
    EXPECT_EQ(leaderboard->getHolderCount(), 0) << "a getter does not retain";
    svc::ServiceStorage* first = manager->getStorage(1);
    svc::ServiceStorage* second = manager->getStorage(1);
    EXPECT_NE(first, second);
    EXPECT_EQ(serviceCount(), 6u);
    svc::AppTrack::Params tracking;
    EXPECT_NE(manager->getAppTrack(tracking), manager->getAppTrack(tracking));
    EXPECT_NE(manager->getFriends({}), manager->getFriends({}));
    EXPECT_EQ(manager->getAds(), manager->getAds());
}

TEST_F(ServiceManagerTest, MessagingIsFoundByNameAndTheFriendsCacheByItsFriendsService)
{
    svc::ServiceMessaging* a = manager->getMessaging("a");
    svc::ServiceMessaging* b = manager->getMessaging("b");
    EXPECT_NE(a, b);
    EXPECT_EQ(manager->getMessaging("a"), a);
    EXPECT_EQ(serviceCount(), 5u);

    svc::ServiceFriends* friends = manager->getFriends({});
    svc::ServiceFriends* others = manager->getFriends({});
    svc::ServiceFriendsCache* cache = manager->getFriendsCache(friends);
    EXPECT_EQ(manager->getFriendsCache(friends), cache);
    EXPECT_NE(manager->getFriendsCache(others), cache);
}

TEST_F(ServiceManagerTest, FindServiceFindsATimeServiceOnlyAfterOneIsMade)
{
    EXPECT_EQ(impl().findService<svc::ServiceTime>(), nullptr);
    svc::ServiceTime* time = manager->getTime();
    EXPECT_EQ(impl().findService<svc::ServiceTime>(), time);
    EXPECT_EQ(impl().findService<svc::ServiceIdentity>(), manager->getIdentity());
}

TEST_F(ServiceManagerTest, AServiceReleasedByAllItsHoldersIsDestroyedAndTheNextGetterMakesANewOne)
{
    svc::ServiceLeaderboard* leaderboard = manager->getLeaderboard();
    leaderboard->release();
    EXPECT_EQ(serviceCount(), 3u);
    EXPECT_EQ(svc::bind::ServiceRegistry::all().size(), 3u) << "destroyed, not only unlisted";
    EXPECT_NE(manager->getLeaderboard(), nullptr);
    EXPECT_EQ(serviceCount(), 4u);
}

TEST_F(ServiceManagerTest, AnUnbalancedReleaseNeverDestroysTheManagersOwnServices)
{
    svc::ServiceIdentity* identity = manager->getIdentity();
    identity->release();
    identity->release();
    static_cast<svc::Service*>(manager->getAnalytics())->release();
    static_cast<svc::Service*>(manager->getAnalytics())->release();
    EXPECT_EQ(serviceCount(), 3u);
    EXPECT_EQ(identity->getHolderCount(), 0);
    EXPECT_EQ(identity->getDistributionChannel(), "Apple") << "still a live identity";
    int kept = 0;
    for (const testsupport::LoggedRecord& record : log.records())
        kept += record.message.find("stays: the manager keeps its own services") != std::string::npos;
    EXPECT_EQ(kept, 4) << "one line for every release that reached zero";
}

// Holds stand for the script side's bridges; the ads are loading, so a worker of theirs runs.
TEST_F(ServiceManagerTest, OnceTheManagerIsGoneAServiceLivesWhileHeldAndTheIdentityGoesLast)
{
    svc::ServiceIdentity* identity = manager->getIdentity();
    manager->getLeaderboard();
    svc::ServiceAds* ads = manager->getAds();
    svc::ServiceStorage* storage = manager->getStorage(1);
    for (svc::Service* held : std::initializer_list<svc::Service*>{identity, ads, storage}) held->retain();
    ads->load("menu");
    using Alive = std::vector<svc::Service*>;

    manager.reset();
    EXPECT_EQ(svc::bind::ServiceRegistry::all(), (Alive{identity, ads, storage}))
        << "the leaderboard no one held, the analytics and the network time went with the manager";
    ads->release();
    EXPECT_EQ(svc::bind::ServiceRegistry::all(), (Alive{identity, storage})) << "the last release ended the ads and their worker";
    identity->release();
    EXPECT_EQ(svc::bind::ServiceRegistry::all(), (Alive{identity, storage})) << "the storage is made over the identity";
    storage->release();
    EXPECT_TRUE(svc::bind::ServiceRegistry::all().empty());
}

TEST_F(ServiceManagerTest, AnEmptyDistributionChannelReachesTheIdentityWhichUsesItsDefault)
{
    EXPECT_EQ(manager->getIdentity()->getDistributionChannel(), "Apple");
    svc::ServiceManager::Params withChannel = params();
    withChannel.distributionChannel = "store";
    svc::ServiceManager other(withChannel);
    EXPECT_EQ(other.getIdentity()->getDistributionChannel(), "store");
}

TEST_F(ServiceManagerTest, TheManagersWrappersCheckTheirArgumentsAndReachTheGetters)
{
    void* self = manager.get();
    EXPECT_EQ(svcbind_ServiceManager_getMessaging_withName(self, nullptr), nullptr);
    EXPECT_EQ(callbacks.single().message, "null string");
    EXPECT_EQ(serviceCount(), 3u) << "no service made";
    callbacks.clear();
    EXPECT_EQ(svcbind_ServiceManager_getMessaging_withName(self, "messaging"), svcbind_ServiceManager_getMessaging(self));
    EXPECT_NE(svcbind_ServiceManager_getStorage(self), svcbind_ServiceManager_getStorage(self));
    EXPECT_EQ(svcbind_ServiceManager_getTime(self), svcbind_ServiceManager_getTime(self));
    EXPECT_EQ(static_cast<svc::ServiceStorage*>(svcbind_ServiceManager_getStorage_withScope(self, 2))->getHolderCount(), 0);
    EXPECT_TRUE(callbacks.reports().empty());

    EXPECT_EQ(svcbind_ServiceManager_getAppTrack(self, nullptr), nullptr);
    EXPECT_EQ(callbacks.single().message, "svc::AppTrack::Params const & type is null");
    callbacks.clear();
    EXPECT_EQ(svcbind_ServiceManager_getFriends(self, nullptr), nullptr);
    EXPECT_EQ(callbacks.single().message, "std::vector< svc::User::SocialNetwork > const & type is null");
    callbacks.clear();
    EXPECT_EQ(svcbind_ServiceManager_getFriendsCache(self, nullptr), nullptr);
    EXPECT_EQ(callbacks.single().message, "svc::Friends & type is null");
    callbacks.clear();
    EXPECT_EQ(svcbind_ServiceManager_getIdentity(nullptr), nullptr);
    EXPECT_EQ(callbacks.single().message, "Attempt to dereference null svc::ServiceManager");
}

TEST_F(ServiceManagerTest, TheConstructorWrapperRefusesNullParametersAndMakesNothing)
{
    std::size_t alive = svc::bind::ServiceRegistry::all().size();
    EXPECT_EQ(svcbind_new_ServiceManager(nullptr), nullptr);
    testsupport::NativeReport report = callbacks.single();
    EXPECT_EQ(report.code, svc::bind::kArgumentNullException);
    EXPECT_EQ(report.message, "svc::ServiceManager::Params const & type is null");
    EXPECT_EQ(svc::bind::ServiceRegistry::all().size(), alive);
    svcbind_delete_ServiceManager(nullptr);

    svc::ServiceManager::Params filled = params();
    void* made = svcbind_new_ServiceManager(&filled);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(svc::bind::ServiceRegistry::all().size(), alive + 3);
    svcbind_delete_ServiceManager(made);
}

TEST_F(ServiceManagerTest, TheParameterRecordsWrappersKeepAFieldOnANullString)
{
    void* record = svcbind_new_ServiceManager_Params();
    for (auto get : {svcbind_ServiceManager_Params_serverUrl_get, svcbind_ServiceManager_Params_clientId_get,
                     svcbind_ServiceManager_Params_clientVersion_get, svcbind_ServiceManager_Params_clientSecret_get,
                     svcbind_ServiceManager_Params_distributionChannel_get})
        EXPECT_EQ(RecordingCallbacks::take(get(record)), std::optional<std::string>(""));
    svcbind_ServiceManager_Params_clientSecret_set(record, "test secret");
    svcbind_ServiceManager_Params_clientSecret_set(record, nullptr);
    EXPECT_EQ(callbacks.single().message, "null string");
    EXPECT_EQ(RecordingCallbacks::take(svcbind_ServiceManager_Params_clientSecret_get(record)), "test secret");
    callbacks.clear();
    svcbind_ServiceManager_Params_serverUrl_set(nullptr, "https://elsewhere");
    EXPECT_TRUE(callbacks.reports().empty());
    svcbind_delete_ServiceManager_Params(record);
    svcbind_delete_ServiceManager_Params(nullptr);
}

TEST_F(ServiceManagerTest, TheShutdownFreesEveryServiceAndLiveManagersForgetThem)
{
    manager->getLeaderboard();
    manager->getStorage(1);
    ASSERT_EQ(svc::bind::ServiceRegistry::all().size(), 5u);
    svc::bind::shutdown();
    EXPECT_TRUE(svc::bind::ServiceRegistry::all().empty());
    EXPECT_TRUE(impl().getServices().empty());
    EXPECT_EQ(manager->getIdentity(), nullptr);
}
