// Svc.ServiceManager and Svc.ServiceManager/Params at the script level: each getter gives a new
// bridge over the service the native manager finds or makes, with one use per bridge; the
// parameters are copied at construction; null arguments and dead managers raise.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Bindings/generated/native/ServiceIdentity.h"
#include "Bindings/generated/script/ServiceAds.h"
#include "Bindings/generated/script/ServiceAnalytics.h"
#include "Bindings/generated/script/ServiceAppTrack.h"
#include "Bindings/generated/script/ServiceAssets.h"
#include "Bindings/generated/script/ServiceFriends.h"
#include "Bindings/generated/script/ServiceFriendsCache.h"
#include "Bindings/generated/script/ServiceLeaderboard.h"
#include "Bindings/generated/script/ServiceMailbox.h"
#include "Bindings/generated/script/ServiceMessaging.h"
#include "Bindings/generated/script/ServiceNetworkTime.h"
#include "Bindings/generated/script/ServiceNotifications.h"
#include "Bindings/generated/script/ServiceOfflineMatchmaker.h"
#include "Bindings/generated/script/ServiceOnlineMatchmaker.h"
#include "Bindings/generated/script/ServiceStorage.h"
#include "Bindings/generated/script/ServiceTime.h"
#include "Bindings/generated/script/UserSocialNetworks.h"
#include "Bindings/script/Tests/AccountGameFixture.h"
#include "Bindings/script/Tests/ContainerTestSupport.h"
#include "TestSupport/CloudFake/FakeStorageService.h"

namespace servicemanagerproxytests {

using accounttest::Text;
using accounttest::Utf8;
using containertest::IsNullArgument;
using containertest::Thrown;
using managed::New;
using managed::Ref;

class ServiceManagerProxy : public accounttest::AccountGame {
protected:
    ServiceManagerProxy() { Start(); }
};

TEST_F(ServiceManagerProxy, EachIdentityBridgeIsANewObjectOverTheOneIdentityAndTakesOneUse) {
    Ref<Svc::ServiceIdentity> first = manager->getIdentity();
    Ref<Svc::ServiceIdentity> second = manager->getIdentity();
    EXPECT_NE(first.Get(), second.Get());
    void* native = Svc::ServiceIdentity::getNativePtr(first);
    EXPECT_EQ(native, Svc::ServiceIdentity::getNativePtr(second));
    EXPECT_EQ(native, Svc::ServiceIdentity::getNativePtr(identity));
    // One use from the manager's construction, one for each of the three bridges.
    EXPECT_EQ(static_cast<svc::ServiceIdentity*>(native)->getHolderCount(), 4);
    EXPECT_FALSE(first->OwnsNative());
}

TEST_F(ServiceManagerProxy, GettersFindOneServiceByTypeOrNameAndTheAlwaysNewOnesMakeOneEach) {
    EXPECT_EQ(Svc::ServiceLeaderboard::getNativePtr(manager->getLeaderboard()),
              Svc::ServiceLeaderboard::getNativePtr(manager->getLeaderboard()));
    EXPECT_EQ(Svc::ServiceMessaging::getNativePtr(manager->getMessaging()),
              Svc::ServiceMessaging::getNativePtr(manager->getMessaging(Text("messaging"))));
    EXPECT_NE(Svc::ServiceMessaging::getNativePtr(manager->getMessaging()),
              Svc::ServiceMessaging::getNativePtr(manager->getMessaging(Text("other"))));
    Ref<Svc::AppTrack_Params> params = New<Svc::AppTrack_Params>();
    EXPECT_NE(Svc::ServiceAppTrack::getNativePtr(manager->getAppTrack(params)),
              Svc::ServiceAppTrack::getNativePtr(manager->getAppTrack(params)));
    EXPECT_NE(Svc::ServiceStorage::getNativePtr(manager->getStorage()),
              Svc::ServiceStorage::getNativePtr(manager->getStorage()));
    params->Dispose();
    // Every other getter gives its bridge; one ads service lies under every ads bridge.
    EXPECT_EQ(Svc::ServiceAds::getNativePtr(manager->getAds()), Svc::ServiceAds::getNativePtr(manager->getAds()));
    EXPECT_FALSE(manager->getAnalytics().IsNull());
    EXPECT_FALSE(manager->getAssets().IsNull());
    EXPECT_FALSE(manager->getMailbox().IsNull());
    EXPECT_FALSE(manager->getNetworkTime().IsNull());
    EXPECT_FALSE(manager->getNotifications(Text("token")).IsNull());
    EXPECT_FALSE(manager->getOfflineMatchmaker().IsNull());
    EXPECT_FALSE(manager->getOnlineMatchmaker().IsNull());
    EXPECT_FALSE(manager->getTime().IsNull());
    Ref<Svc::UserSocialNetworks> networks = New<Svc::UserSocialNetworks>();
    Ref<Svc::ServiceFriends> friends = manager->getFriends(networks);
    EXPECT_EQ(Svc::ServiceFriendsCache::getNativePtr(manager->getFriendsCache(friends)),
              Svc::ServiceFriendsCache::getNativePtr(manager->getFriendsCache(friends)));
    networks->Dispose();
}

TEST_F(ServiceManagerProxy, TheStorageWithoutScopeIsTheClientScope) {
    LogIn();
    testsupport::FakeStorageService hosted{fake};
    struct Case {
        Ref<Svc::ServiceStorage> storage;
        std::string sentKey;
    };
    std::vector<Case> cases = {{manager->getStorage(), "%5Bmy%5D%2F%5Bclient%5D%2Fk"},
                               {manager->getStorage(1), "%5Bmy%5D%2F%5Bclient%5D%2Fk"},
                               {manager->getStorage(0), "k"}};
    for (Case& c : cases) {
        bool done = false;
        c.storage->set(Text("k"), Text("v"), Svc::ServiceStorage::SetSucceededHandler::FromCallable(this, [&](Ref<managed::String>) { done = true; }),
                       Svc::ServiceStorage::SetFailedWithValuesHandler::FromCallable(
                           this, [&](Ref<managed::String>, Svc::Storage_ErrorCode, Ref<managed::String>, Ref<managed::String>) { done = true; }));
        ASSERT_TRUE(Frames([&] { return done; }));
        const std::string body = fake.requestsTo(testsupport::FakeStorageService::StatePath).back().body;
        EXPECT_EQ(body.rfind("key=" + c.sentKey + "&", 0), 0u) << body;
    }
}

TEST_F(ServiceManagerProxy, ParametersAreCopiedAtConstructionAndAnUnfilledRecordGivesTheDefaults) {
    Ref<Svc::ServiceManager_Params> params = New<Svc::ServiceManager_Params>();
    for (auto get : {&Svc::ServiceManager_Params::get_serverUrl, &Svc::ServiceManager_Params::get_clientId,
                     &Svc::ServiceManager_Params::get_clientVersion, &Svc::ServiceManager_Params::get_clientSecret,
                     &Svc::ServiceManager_Params::get_distributionChannel})
        EXPECT_EQ(Utf8(((*params).*get)()), "");
    Ref<Svc::ServiceManager> unfilled = New<Svc::ServiceManager>(params);
    EXPECT_EQ(Utf8(unfilled->getIdentity()->getDistributionChannel()), "Apple");

    params->set_serverUrl(Text("http://127.0.0.1:1"));
    EXPECT_NE(params->get_serverUrl().Get(), params->get_serverUrl().Get()) << "a new string on every read";
    EXPECT_EQ(Utf8(unfilled->getIdentity()->getServerUrl()), "") << "the manager kept its own copy";
    EXPECT_TRUE(IsNullArgument(Thrown([&] { params->set_clientId({}); }), "null string"));
    params->Dispose();
    unfilled->Dispose();
}

TEST_F(ServiceManagerProxy, NullArgumentsRaiseTheirTextsAndMakeNoBridge) {
    EXPECT_TRUE(IsNullArgument(Thrown([&] { New<Svc::ServiceManager>(Ref<Svc::ServiceManager_Params>()); }),
                               "svc::ServiceManager::Params const & type is null"));
    struct Case {
        const char* text;
        std::function<Ref<managed::Object>()> get;
    };
    const std::vector<Case> cases = {
        {"svc::AppTrack::Params const & type is null", [&] { return Ref<managed::Object>(manager->getAppTrack({})); }},
        {"std::vector< svc::User::SocialNetwork > const & type is null", [&] { return Ref<managed::Object>(manager->getFriends({})); }},
        {"svc::Friends & type is null", [&] { return Ref<managed::Object>(manager->getFriendsCache({})); }},
        {"null string", [&] { return Ref<managed::Object>(manager->getMessaging(Ref<managed::String>())); }},
        {"null string", [&] { return Ref<managed::Object>(manager->getNotifications({})); }},
    };
    for (const Case& c : cases) {
        Ref<managed::Object> made;
        EXPECT_TRUE(IsNullArgument(Thrown([&] { made = c.get(); }), c.text)) << c.text;
        EXPECT_TRUE(made.IsNull()) << c.text;
    }
}

TEST_F(ServiceManagerProxy, GettersOfADisposedManagerRaiseObjectDisposed) {
    Ref<Svc::ServiceManager_Params> params = New<Svc::ServiceManager_Params>();
    Ref<Svc::ServiceManager> other = New<Svc::ServiceManager>(params);
    other->Dispose();
    EXPECT_TRUE(containertest::IsExactly<managed::ObjectDisposedException>(Thrown([&] { other->getIdentity(); })));
    EXPECT_TRUE(containertest::IsExactly<managed::ObjectDisposedException>(Thrown([&] { other->getStorage(); })));
    params->Dispose();
}

}  // namespace servicemanagerproxytests
