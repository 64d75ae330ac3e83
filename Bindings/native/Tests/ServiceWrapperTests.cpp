/*
 * Drives the flat svcbind_ functions of the generated services the way a script would, with plain
 * void pointers, and compares the results with the typed objects the manager hands out. Upcasts
 * are checked by address, retain and release by holder count, and the director slots by their
 * neutral answers. Failures do not come back as C++ exceptions: they appear as reports in the
 * fixture's callbacks, so a test reads those after the call and clears them before provoking the
 * next one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Bindings/native/BindingShutdown.h"
#include "Bindings/native/ServiceManager.h"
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
#include "Client/social/SocialDirector.h"
#include "TestSupport/BindingProbe/RecordingCallbacks.h"
#include "TestSupport/CloudFake/CloudFakeTest.h"
#include "TestSupport/SocialFake/ScriptedSocial.h"
#include "Bindings/native/Tests/ManagerFixture.h"

using testsupport::RecordingCallbacks;

class ServiceWrappers : public ManagerFixture {
protected:
    // Signed distance in bytes from one address to the other, taken through integers because the
    // two pointers are untyped and pointer arithmetic on void is not allowed.
    static std::intptr_t offset(void* from, void* to) {
        return reinterpret_cast<std::intptr_t>(to) - reinterpret_cast<std::intptr_t>(from);
    }
};

TEST_F(ServiceWrappers, EveryUpcastOfNullIsNull)
{
    // The functions share one signature, which lets a single braced list hold them all. A null
    // must come back as null even where the upcast normally adds an offset; otherwise the script
    // side would receive a small non-null address.
    for (auto upcast : {svcbind_ServiceAds_upcast, svcbind_ServiceAnalytics_upcast, svcbind_ServiceAppTrack_upcast,
                        svcbind_ServiceAssets_upcast, svcbind_ServiceFriends_upcast, svcbind_ServiceFriendsCache_upcast,
                        svcbind_ServiceIdentity_upcast, svcbind_ServiceLeaderboard_upcast, svcbind_ServiceMailbox_upcast,
                        svcbind_ServiceMessaging_upcast, svcbind_ServiceNetworkTime_upcast, svcbind_ServiceNotifications_upcast,
                        svcbind_ServiceOfflineMatchmaker_upcast, svcbind_ServiceOnlineMatchmaker_upcast,
                        svcbind_ServiceStorage_upcast, svcbind_ServiceTime_upcast})
        EXPECT_EQ(upcast(nullptr), nullptr);
    EXPECT_TRUE(callbacks.reports().empty()) << "an upcast checks nothing";
}

TEST_F(ServiceWrappers, UpcastsMoveByOneFixedAmountWhereTheClientPartComesSecondAndReachTheClient)
{
    svc::AppTrack::Params tracking;
    tracking.sdkName = "Tracker";
    // Each pair holds a service address and the upcast for its type. The conversion to void* keeps
    // the address of the service object, which is what the upcast expects; passing an address
    // already upcast would shift it twice.
    std::vector<std::pair<void*, void* (*)(void*)>> serviceFirst = {
        {manager->getAds(), svcbind_ServiceAds_upcast},
        {manager->getAppTrack(tracking), svcbind_ServiceAppTrack_upcast},
        {manager->getAssets(), svcbind_ServiceAssets_upcast},
        {manager->getIdentity(), svcbind_ServiceIdentity_upcast},
        {manager->getLeaderboard(), svcbind_ServiceLeaderboard_upcast},
        {manager->getMailbox(), svcbind_ServiceMailbox_upcast},
        {manager->getMessaging("chat"), svcbind_ServiceMessaging_upcast},
        {manager->getNotifications("token"), svcbind_ServiceNotifications_upcast},
        {manager->getOfflineMatchmaker(), svcbind_ServiceOfflineMatchmaker_upcast},
        {manager->getOnlineMatchmaker(), svcbind_ServiceOnlineMatchmaker_upcast},
        {manager->getStorage(1), svcbind_ServiceStorage_upcast},
        {manager->getTime(), svcbind_ServiceTime_upcast},
    };
    // Equal distances collapse in the set, so a size of 1 means that all twelve upcasts move by
    // the same amount.
    std::set<std::intptr_t> offsets;
    for (const auto& [service, upcast] : serviceFirst) offsets.insert(offset(service, upcast(service)));
    ASSERT_EQ(offsets.size(), 1u);
    // The distance is at least the size of svc::Service, so the client part begins after the whole
    // service part and does not overlap it.
    EXPECT_GE(*offsets.begin(), static_cast<std::intptr_t>(sizeof(svc::Service)));

    // The same address alone would not prove the upcast right. Reading a value through the client
    // type, here the name given to getMessaging, shows that a real client object lies at the
    // result.
    auto* messaging = static_cast<svc::Messaging*>(svcbind_ServiceMessaging_upcast(manager->getMessaging("chat")));
    EXPECT_EQ(messaging->getServiceName(), "chat");
    auto* notifications = static_cast<svc::Notifications*>(svcbind_ServiceNotifications_upcast(manager->getNotifications("token")));
    EXPECT_EQ(notifications->getMessageToken(), "token");
    auto* appTrack = static_cast<svc::AppTrack*>(svcbind_ServiceAppTrack_upcast(manager->getAppTrack(tracking)));
    EXPECT_EQ(appTrack->getParams().sdkName, "Tracker");

    svc::ServiceFriends* friends = manager->getFriends({});
    // For these four types the upcast leaves the address as it is, which is why they are kept out
    // of the list above: their distance of 0 would add a second entry to the set.
    EXPECT_EQ(svcbind_ServiceAnalytics_upcast(manager->getAnalytics()), static_cast<void*>(manager->getAnalytics()));
    EXPECT_EQ(svcbind_ServiceNetworkTime_upcast(manager->getNetworkTime()), static_cast<void*>(manager->getNetworkTime()));
    EXPECT_EQ(svcbind_ServiceFriends_upcast(friends), static_cast<void*>(friends));
    svc::ServiceFriendsCache* cache = manager->getFriendsCache(friends);
    EXPECT_EQ(svcbind_ServiceFriendsCache_upcast(cache), static_cast<void*>(cache));
    // The result is void*, so it has to be cast to the exact client type the upcast yields. The
    // friends pointer is converted to its client type as well, so that like is compared with like.
    EXPECT_EQ(static_cast<svc::FriendsCache*>(svcbind_ServiceFriendsCache_upcast(cache))->getFriendsService(),
              static_cast<svc::Friends*>(friends));
}

TEST_F(ServiceWrappers, RetainAndReleaseTakeTheServicesOwnAddress)
{
    void* leaderboard = manager->getLeaderboard();
    svcbind_ServiceLeaderboard_retain(leaderboard);
    EXPECT_EQ(manager->getLeaderboard()->getHolderCount(), 1);
    // One holder becomes two and the release takes it back to one, so both functions reached the
    // same object as the typed getter.
    svcbind_ServiceLeaderboard_retain(leaderboard);
    svcbind_ServiceLeaderboard_release(leaderboard);
    EXPECT_EQ(manager->getLeaderboard()->getHolderCount(), 1);
    // The network time's use count only grows.
    void* networkTime = manager->getNetworkTime();
    // Two releases still leave a count of 1, and the retain that follows raises it to 2, so a
    // release takes nothing away here.
    svcbind_ServiceNetworkTime_release(networkTime);
    svcbind_ServiceNetworkTime_release(networkTime);
    EXPECT_EQ(manager->getNetworkTime()->getHolderCount(), 1);
    svcbind_ServiceNetworkTime_retain(networkTime);
    EXPECT_EQ(manager->getNetworkTime()->getHolderCount(), 2);
    EXPECT_TRUE(callbacks.reports().empty());
    // The null call comes last, after the check that nothing was reported so far, so the one
    // report found belongs to it. The message names the service type, not the client type.
    svcbind_ServiceLeaderboard_retain(nullptr);
    EXPECT_EQ(callbacks.single().message, "Attempt to dereference null svc::ServiceLeaderboard");
}

TEST_F(ServiceWrappers, TheSlotsOfAServiceThatIsNoDirectorDoNothingAndThoseWithAnAnswerAnswerFalseOrEmpty)
{
    void* ads = manager->getAds();
    std::vector<uint8_t> bytes = {1, 2, 3};
    // Plain slots and their _base twins are both called, since each is a separate exported
    // function. The null second argument is accepted: no report follows it.
    EXPECT_EQ(svcbind_ServiceAds_onLinkAction(ads, nullptr, "placement", "link"), 0);
    EXPECT_EQ(svcbind_ServiceAds_onLinkAction_base(ads, nullptr, "placement", "link"), 0);
    EXPECT_EQ(svcbind_ServiceAds_onRenderContent(ads, nullptr, "placement", "text", &bytes), 0);
    EXPECT_EQ(svcbind_ServiceAds_onRenderContent_base(ads, nullptr, "placement", "text", &bytes), 0);
    svcbind_ServiceAds_onStateChanged(ads, nullptr, "placement", svc::Ads::Shown);
    svcbind_ServiceAds_onViewEvent_base(ads, nullptr, "placement", 1, 2);
    void* storage = manager->getStorage(1);
    // The answer is an empty text, not a missing one: a null result would not equal an optional
    // that holds "". A failed check in the same slot does return null, as the next test shows.
    EXPECT_EQ(RecordingCallbacks::take(svcbind_ServiceStorage_resolveConflictCallback(storage, nullptr, "k", "a", "b")),
              std::optional<std::string>(""));
    EXPECT_TRUE(callbacks.reports().empty());
}

TEST_F(ServiceWrappers, SlotWrappersCheckTheirStringsAndReferencesInOrder)
{
    void* ads = manager->getAds();
    // Both the text and the byte vector are null, yet only the text is reported, which shows that
    // checking stops at the first failure and goes from left to right.
    EXPECT_EQ(svcbind_ServiceAds_onRenderContent(ads, nullptr, "placement", nullptr, nullptr), 0);
    EXPECT_EQ(callbacks.single().message, "null string");
    callbacks.clear();
    // With every string present the check gets as far as the vector, and the report carries the
    // C++ type text of that parameter.
    EXPECT_EQ(svcbind_ServiceAds_onRenderContent_base(ads, nullptr, "placement", "text", nullptr), 0);
    EXPECT_EQ(callbacks.single().message, "std::vector< unsigned char > const & type is null");
    callbacks.clear();
    // A text slot has null as its neutral result when an argument fails its check.
    EXPECT_EQ(svcbind_ServiceStorage_resolveConflictCallback_base(manager->getStorage(1), nullptr, "k", nullptr, "b"), nullptr);
    EXPECT_EQ(callbacks.single().message, "null string");
    callbacks.clear();
    // Two nulls are passed but only the map is reported, so the first of them is not treated as an
    // error.
    svcbind_ServiceAssets_onAssetsLoaded(manager->getAssets(), nullptr, nullptr);
    EXPECT_EQ(callbacks.single().message, "std::map< std::string,std::string,std::less< std::string > > const & type is null");
    callbacks.clear();
    svcbind_ServiceOfflineMatchmaker_onGetAttributes(manager->getOfflineMatchmaker(), nullptr, 0, nullptr);
    EXPECT_EQ(callbacks.single().message, "svc::VariantMap const & type is null");
}
