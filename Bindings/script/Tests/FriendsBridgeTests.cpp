// The friends and the friends cache at the script level, end to end: the bridges over the
// manager's services, their operations and their results, against the loopback fake and a
// scripted social network.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Bindings/generated/native/ServiceFriends.h"
#include "Bindings/generated/script/ServiceFriends.h"
#include "Bindings/generated/script/ServiceFriendsCache.h"
#include "Bindings/generated/script/User.h"
#include "Bindings/generated/script/UserSocialNetworkProfiles.h"
#include "Bindings/generated/script/UserSocialNetworks.h"
#include "Bindings/generated/script/Users.h"
#include "Bindings/native/Service.h"
#include "Bindings/script/BridgeSupport.h"
#include "Bindings/script/Tests/AccountGameFixture.h"
#include "Bindings/script/Tests/ContainerTestSupport.h"
#include "Client/identity/AccountUUID.h"
#include "Client/identity/FriendsImpl.h"
#include "Client/identity/User.h"
#include "Client/social/Social.h"
#include "TestSupport/CloudFake/FakeFriendsService.h"
#include "TestSupport/CloudFake/FakeLoginService.h"

namespace {

using managed::New;
using managed::Ref;
using managed::String;
using FriendsNetwork = Svc::User_SocialNetwork;
using FriendsProfile = Ref<Svc::User_SocialNetworkProfile>;

class FriendsBridge : public accounttest::AccountGame {
protected:
    FriendsBridge() : links(fake) {}
    ~FriendsBridge() override {
        EXPECT_TRUE(Frames([] { return svc::friends::FriendsImpl::runningWorkers() == 0; }));
        social.waitForAnswers();
        cache.Reset();
        friends.Reset();
    }

    // Logs in and takes a friends bridge over a new friends service for Facebook.
    void StartFriends() {
        Start();
        LogIn();
        friends = NewFriendsBridge();
    }
    Ref<Svc::ServiceFriends> NewFriendsBridge() {
        std::vector<svc::User::SocialNetwork> networks = {svc::User::Facebook};
        return New<Svc::ServiceFriends>(SvcNative::ServiceManager_getFriends(NativeManager(), &networks), false);
    }
    // The player is "fb-1" on Facebook there, with these friends.
    void OnFacebook(const std::vector<std::string>& friendIds) {
        social.setLoggedIn(svc::Social::FACEBOOK, true);
        svc::Social::GetUserProfileResponse profile;
        profile.result = svc::Social::Response::SUCCESS;
        profile.service = svc::Social::FACEBOOK;
        profile.user.userId = "fb-1";
        profile.user.name = "Player fb-1";
        profile.accessToken = "fb-token";
        social.setUserProfile(svc::Social::FACEBOOK, profile);
        svc::Social::GetFriendsResponse list;
        list.result = svc::Social::Response::SUCCESS;
        list.service = svc::Social::FACEBOOK;
        for (const std::string& id : friendIds) {
            svc::Social::User user;
            user.userId = id;
            user.userName = "user " + id;
            list.friends.push_back(user);
        }
        social.setFriends(svc::Social::FACEBOOK, list);
    }
    void Connect() {
        friends->connect(static_cast<int32_t>(FriendsNetwork::Facebook), Connected(), ConnectFailed());
        ASSERT_TRUE(Frames([&] { return !outcomes.calls.empty(); }));
    }
    Ref<Svc::ServiceFriends::ConnectedHandler> Connected() {
        return Svc::ServiceFriends::ConnectedHandler::FromCallable(this, [this](FriendsNetwork network, FriendsProfile profile) {
            outcomes.add("connected " + std::to_string(static_cast<int>(network)) + " " + accounttest::Utf8(profile->get_id()));
        });
    }
    Ref<Svc::ServiceFriends::ConnectFailedHandler> ConnectFailed() {
        return Svc::ServiceFriends::ConnectFailedHandler::FromCallable(this, [this](FriendsNetwork, Svc::Friends_ConnectError error) {
            outcomes.add("connect failed " + std::to_string(static_cast<int>(error)));
        });
    }

    testsupport::FakeFriendsService links;
    Ref<Svc::ServiceFriends> friends;
    Ref<Svc::ServiceFriendsCache> cache;
};

TEST_F(FriendsBridge, ConnectFriendsAndDisconnectArriveOnTheMainThreadAndFreeTheirHandles) {
    StartFriends();
    links.link("pal", "facebook", "f2", "Pal");
    OnFacebook({"f2"});
    const int32_t handles = managed::GCHandles::GetCount();

    FriendsProfile keptProfile;
    friends->connect(1, Svc::ServiceFriends::ConnectedHandler::FromCallable(this, [&](FriendsNetwork network, FriendsProfile profile) {
                         outcomes.add("connected " + std::to_string(static_cast<int>(network)) + " " +
                                      accounttest::Utf8(profile->get_id()));
                         keptProfile = profile;
                     }),
                     ConnectFailed());
    ASSERT_TRUE(Frames([&] { return !outcomes.calls.empty(); }));
    EXPECT_EQ(outcomes.calls, std::vector<std::string>{"connected 1 fb-1"});
    EXPECT_TRUE(containertest::IsExactly<managed::ObjectDisposedException>(containertest::Thrown([&] { keptProfile->get_id(); })));

    friends->isConnected(1,
                         Svc::ServiceFriends::IsConnectedResultHandler::FromCallable(
                             this, [this](FriendsNetwork, FriendsProfile account, FriendsProfile social) {
                                 outcomes.add("linked " + accounttest::Utf8(account->get_id()) + " " +
                                              accounttest::Utf8(social->get_id()));
                             }),
                         Svc::ServiceFriends::IsConnectedFailedHandler::FromCallable(
                             this, [this](FriendsNetwork, FriendsProfile, FriendsProfile, Svc::Friends_IsConnectedError error) {
                                 outcomes.add("not linked " + std::to_string(static_cast<int>(error)));
                             }));
    ASSERT_TRUE(Frames([&] { return outcomes.calls.size() == 2; }));
    EXPECT_EQ(outcomes.calls[1], "linked fb-1 fb-1");

    Ref<Svc::Users> keptList;
    Ref<Svc::User> keptFriend;
    friends->getFriends(Svc::ServiceFriends::FriendsReceivedHandler::FromCallable(this,
                                                                                   [&](Ref<Svc::Users> users) {
                                                                                       keptList = users;
                                                                                       keptFriend = users->get_Item(0);
                                                                                       outcomes.add("friend " + accounttest::Utf8(keptFriend->getAccountId()));
                                                                                   }),
                        Svc::ServiceFriends::GetFriendsFailedHandler::FromCallable(
                            this, [this](Svc::Friends_GetFriendsError) { outcomes.add("no friends"); }));
    ASSERT_TRUE(Frames([&] { return outcomes.calls.size() == 3; }));
    EXPECT_EQ(outcomes.calls[2], "friend pal");
    // The service's own list is out of reach once the delegate returned.
    EXPECT_TRUE(containertest::IsExactly<managed::ObjectDisposedException>(containertest::Thrown([&] { keptList->get_Count(); })));
    EXPECT_TRUE(containertest::IsExactly<managed::InvalidOperationException>(containertest::Thrown([&] { keptFriend->getAccountId(); })));

    friends->disconnect(1,
                        Svc::ServiceFriends::DisconnectedHandler::FromCallable(
                            this, [this](FriendsNetwork network) { outcomes.add("disconnected " + std::to_string(static_cast<int>(network))); }),
                        Svc::ServiceFriends::DisconnectFailedHandler::FromCallable(this, [this](FriendsNetwork) { outcomes.add("still connected"); }));
    ASSERT_TRUE(Frames([&] { return outcomes.calls.size() == 4; }));
    MoreFrames();
    EXPECT_EQ(outcomes.calls.size(), 4u);
    EXPECT_EQ(outcomes.calls[3], "disconnected 1");
    EXPECT_EQ(links.linkedUser(fake.logins().guestAccountOf(svc::getAccountUUID()), "facebook"), "");
    EXPECT_TRUE(outcomes.allOn(mainThread));
    EXPECT_TRUE(Frames([&] { return managed::GCHandles::GetCount() == handles; }));
}

TEST_F(FriendsBridge, FailuresArriveWithTheirCodes) {
    StartFriends();
    friends->connect(0, Connected(), ConnectFailed());
    ASSERT_TRUE(Frames([&] { return !outcomes.calls.empty(); }));
    EXPECT_EQ(outcomes.calls, std::vector<std::string>{"connect failed 1"});

    outcomes.calls.clear();
    fake.queueAnswer("GET", testsupport::FakeFriendsService::FriendsPath, testsupport::FakeAnswer::withStatus(500));
    friends->getFriends(Svc::ServiceFriends::FriendsReceivedHandler::FromCallable(this, [this](Ref<Svc::Users>) { outcomes.add("friends"); }),
                        Svc::ServiceFriends::GetFriendsFailedHandler::FromCallable(this, [this](Svc::Friends_GetFriendsError error) {
                            outcomes.add("no friends " + std::to_string(static_cast<int>(error)));
                        }));
    ASSERT_TRUE(Frames([&] { return !outcomes.calls.empty(); }));
    EXPECT_EQ(outcomes.calls, std::vector<std::string>{"no friends 2"});
}

TEST_F(FriendsBridge, WithAnExceptionPendingDisconnectedRunsAndConnectedRaisesIt) {
    StartFriends();
    auto pend = [](const char* text) {
        Svc::PendingExceptionStore::PendingExceptionSet(
            Ref<managed::Exception>(New<managed::InvalidOperationException>(accounttest::Text(text))));
    };
    friends->disconnect(1,
                        Svc::ServiceFriends::DisconnectedHandler::FromCallable(this, [this](FriendsNetwork) { outcomes.add("disconnected"); }),
                        Svc::ServiceFriends::DisconnectFailedHandler::FromCallable(this, [this](FriendsNetwork) { outcomes.add("not disconnected"); }));
    ASSERT_TRUE(fake.waitForRequests(testsupport::FakeFriendsService::DisconnectPath, 1, 20000));
    pend("pending before the disconnect");
    // The client's own pump: Svc.Cloud::update would raise what is pending itself.
    ASSERT_TRUE(pumpUntil([&] { return !outcomes.calls.empty(); }));
    EXPECT_EQ(outcomes.calls, std::vector<std::string>{"disconnected"});
    EXPECT_EQ(containertest::MessageOf(Svc::PendingExceptionStore::PendingExceptionRetrieve()), "pending before the disconnect");

    outcomes.calls.clear();
    OnFacebook({});
    // The connect's answer comes late enough for the exception to be pending before it.
    fake.queueAnswer("POST", testsupport::FakeFriendsService::ConnectPath, testsupport::FakeAnswer::delayed(400, 200, "{}"));
    friends->connect(1, Connected(), ConnectFailed());
    ASSERT_TRUE(Frames([&] { return fake.requestCount(testsupport::FakeFriendsService::ConnectPath) == 1; }));
    pend("pending before the connect");
    EXPECT_TRUE(pumpUntil([&] { return log.contains("pending before the connect"); }));
    EXPECT_TRUE(outcomes.calls.empty()) << "the connect raised the pending exception instead";
    EXPECT_FALSE(Svc::PendingExceptionStore::PendingExceptionCheck());
}

TEST_F(FriendsBridge, TwoBridgesOverTwoServicesEachDeliverTheirOwnAndTakeOneUse) {
    StartFriends();
    Ref<Svc::ServiceFriends> other = NewFriendsBridge();
    auto* first = static_cast<svc::Service*>(static_cast<svc::ServiceFriends*>(Svc::ServiceFriends::getNativePtr(friends)));
    auto* second = static_cast<svc::Service*>(static_cast<svc::ServiceFriends*>(Svc::ServiceFriends::getNativePtr(other)));
    ASSERT_NE(first, second);
    EXPECT_EQ(first->getHolderCount(), 1);
    EXPECT_EQ(second->getHolderCount(), 1);
    auto failedAs = [this](const char* name) {
        return Svc::ServiceFriends::ConnectFailedHandler::FromCallable(this, [this, name](FriendsNetwork, Svc::Friends_ConnectError) {
            outcomes.add(name);
        });
    };
    friends->connect(0, Connected(), failedAs("first"));
    other->connect(0, Connected(), failedAs("second"));
    ASSERT_TRUE(Frames([&] { return outcomes.calls.size() == 2; }));
    EXPECT_EQ(outcomes.calls, (std::vector<std::string>{"first", "second"}));
}

TEST_F(FriendsBridge, AvatarAddressesAndTheNetworkListIsAnOwningCopy) {
    StartFriends();
    const struct {
        int32_t network;
        const char* ending;
    } avatars[] = {{1, "u7/picture?type=normal"}, {2, "u7/180/0/1"}, {0, ""}, {3, ""}, {4, ""}};
    for (const auto& avatar : avatars) {
        const std::string url = accounttest::Utf8(Svc::Friends::getAvatarUrl(avatar.network, accounttest::Text("u7")));
        const std::string ending = avatar.ending;
        EXPECT_TRUE(url.size() >= ending.size() && url.compare(url.size() - ending.size(), ending.size(), ending) == 0) << url;
        if (ending.empty()) {
            EXPECT_EQ(url, "");
        }
    }
    EXPECT_TRUE(containertest::IsNullArgument(containertest::Thrown([] { Svc::Friends::getAvatarUrl(1, Ref<String>()); }), "null string"));

    Ref<Svc::UserSocialNetworks> networks = friends->getSocialNetworks();
    Ref<Svc::UserSocialNetworks> again = friends->getSocialNetworks();
    ASSERT_EQ(networks->get_Count(), 1);
    EXPECT_EQ(networks->get_Item(0), FriendsNetwork::Facebook);
    networks->Add(FriendsNetwork::Weibo);
    EXPECT_EQ(again->get_Count(), 1);
    networks->Dispose();
    EXPECT_EQ(friends->getSocialNetworks()->get_Count(), 1);
}

TEST_F(FriendsBridge, TheCacheIsToldAfterARefreshAndReadsItsFriends) {
    StartFriends();
    links.link("pal", "facebook", "f2", "Pal");
    OnFacebook({"f3", "f2", "f1"});
    Connect();
    // The connect's own refresh event goes by before the cache listens: else it starts a second pass that can
    // empty the network's list again just after the first update (see the test below).
    MoreFrames(1);
    void* friendsService = Svc::ServiceFriends::getNativePtr(friends);
    EXPECT_EQ(SvcNative::ServiceManager_getFriendsCache(NativeManager(), nullptr), nullptr);
    EXPECT_TRUE(containertest::IsNullArgument(Svc::PendingExceptionStore::PendingExceptionRetrieve(), "svc::Friends & type is null"));
    cache = New<Svc::ServiceFriendsCache>(SvcNative::ServiceManager_getFriendsCache(NativeManager(), friendsService), false);

    int updates = 0;
    cache->initialize(Svc::ServiceFriendsCache::UpdatedHandler::FromCallable(this, [&] { ++updates; }));
    ASSERT_TRUE(Frames([&] { return updates > 0; }));
    EXPECT_EQ(cache->getSocialNetworkFriends(1)->get_Count(), 3);
    EXPECT_EQ(cache->getSocialNetworkFriends(1, 0)->get_Count(), 3);
    Ref<Svc::UserSocialNetworkProfiles> first = cache->getSocialNetworkFriends(1, 1);
    ASSERT_EQ(first->get_Count(), 1);
    EXPECT_EQ(accounttest::Utf8(first->get_Item(0)->get_id()), "f1");
    EXPECT_EQ(cache->getSocialNetworkFriends(2)->get_Count(), 0);

    Ref<Svc::Users> all = cache->getFriends();
    ASSERT_EQ(all->get_Count(), 1);
    all->Clear();
    EXPECT_EQ(cache->getFriends()->get_Count(), 1);
    Ref<Svc::User> pal = cache->getFriend(accounttest::Text("pal"));
    ASSERT_FALSE(pal.IsNull());
    EXPECT_EQ(accounttest::Utf8(pal->getAccountId()), "pal");
    EXPECT_TRUE(cache->getFriend(accounttest::Text("nobody")).IsNull());
    EXPECT_FALSE(Svc::PendingExceptionStore::PendingExceptionCheck());
    EXPECT_TRUE(containertest::IsNullArgument(containertest::Thrown([&] { cache->getFriend(Ref<String>()); }), "null string"));
    EXPECT_EQ(Svc::Friends::getNativePtr(cache->getFriendsService()), friendsService);
}

TEST_F(FriendsBridge, ACacheListeningWhenTheConnectLandsTellsAgainAfterThatNetworksPass) {
    StartFriends();
    OnFacebook({"f3", "f2", "f1"});
    Connect();
    // The second account-friends answer, the connect pass's, is held until the first pass has told.
    // Shared with the route, which outlives this body when an assertion ends it early.
    const auto asked = std::make_shared<std::atomic<int>>(0);
    fake.route("GET", testsupport::FakeFriendsService::FriendsPath, [asked](const testsupport::RecordedRequest&) {
        testsupport::LoopbackReply reply = testsupport::LoopbackReply::json(200, R"({"socialFriends": []})");
        if (++*asked == 2)
            reply.holdAfterBytes = 0;
        return reply;
    });
    cache = New<Svc::ServiceFriendsCache>(
        SvcNative::ServiceManager_getFriendsCache(NativeManager(), Svc::ServiceFriends::getNativePtr(friends)), false);
    // Waits without running frames, so that nothing queued for the main thread is handled meanwhile.
    auto awaitOffFrame = [](const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return condition();
    };
    std::vector<int32_t> told;
    cache->initialize(Svc::ServiceFriendsCache::UpdatedHandler::FromCallable(
        this, [&] { told.push_back(cache->getSocialNetworkFriends(1)->get_Count()); }));
    // The initialize's request goes out before the connect's event reaches the cache.
    ASSERT_TRUE(awaitOffFrame([&] { return *asked == 1; }));
    ASSERT_TRUE(Frames([&] { return !told.empty(); }));
    EXPECT_EQ(told, std::vector<int32_t>{3});
    ASSERT_TRUE(awaitOffFrame([&] { return *asked == 2; }));

    fake.server().releaseHeldReplies();
    ASSERT_TRUE(awaitOffFrame([] { return svc::friends::FriendsImpl::runningWorkers() == 0; }));
    // The connect's pass has re-read the account friends and waits for the network's: its list is empty
    // in between, which is what a read after the first update met under load.
    MoreFrames(1);
    EXPECT_EQ(cache->getSocialNetworkFriends(1)->get_Count(), 0);
    ASSERT_TRUE(Frames([&] { return told.size() == 2; }));
    EXPECT_EQ(told, (std::vector<int32_t>{3, 3}));
}

TEST_F(FriendsBridge, HookWrappersRefuseNullRecordsAndTheBaseFormsDoNothing) {
    StartFriends();
    void* service = Svc::ServiceFriends::getNativePtr(friends);
    svc::User::SocialNetworkProfile profile;
    profile.userId = "fb-1";
    std::vector<svc::User> users(1);
    void* linked = Svc::NewCallbackHandle(Svc::ServiceFriends::IsConnectedResultHandler::FromCallable(
        this, [this](FriendsNetwork, FriendsProfile, FriendsProfile social) { outcomes.add("linked " + accounttest::Utf8(social->get_id())); }));
    void* received = Svc::NewCallbackHandle(Svc::ServiceFriends::FriendsReceivedHandler::FromCallable(
        this, [this](Ref<Svc::Users> list) { outcomes.add("friends " + std::to_string(list->get_Count())); }));

    SvcNative::ServiceFriends_onIsConnectedSuccess(service, linked, 1, &profile, nullptr);
    EXPECT_TRUE(containertest::IsNullArgument(Svc::PendingExceptionStore::PendingExceptionRetrieve(),
                                              "svc::User::SocialNetworkProfile const & type is null"));
    SvcNative::ServiceFriends_onGetFriendsSuccess(service, received, nullptr);
    EXPECT_TRUE(containertest::IsNullArgument(Svc::PendingExceptionStore::PendingExceptionRetrieve(), "svc::Users const & type is null"));
    SvcNative::ServiceFriends_onGetFriendsSuccess_base(service, received, &users);
    EXPECT_TRUE(outcomes.calls.empty());

    SvcNative::ServiceFriends_onIsConnectedSuccess(service, linked, 1, &profile, &profile);
    SvcNative::ServiceFriends_onGetFriendsSuccess(service, received, &users);
    EXPECT_EQ(outcomes.calls, (std::vector<std::string>{"linked fb-1", "friends 1"}));
    Svc::ReleaseCallbackHandle(linked);
    Svc::ReleaseCallbackHandle(received);
}

}  // namespace
