// The directors: slot order, entries and their arguments, neutral results, the string answer,
// errors that leave an entry, and the callback handles held by the bound function objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "Bindings/generated/native/AgeGenderQuery.h"
#include "Bindings/generated/native/Channel.h"
#include "Bindings/generated/native/Flow.h"
#include "Bindings/generated/native/ServiceAds.h"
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
#include "Bindings/generated/native/Social.h"
#include "Bindings/generated/native/TestDevice.h"
#include "Bindings/native/Director.h"
#include "ManagerFixture.h"
#include "TestSupport/QuillonLog/LogCollector.h"

namespace {

using testsupport::RecordingCallbacks;

std::vector<int>& Fired() {
    static std::vector<int> fired;
    return fired;
}

// The wire form of a slot parameter, as an entry takes it.
template <class T>
struct Wire {
    using type = std::conditional_t<std::is_enum_v<T>, int32_t, T>;
};
template <>
struct Wire<bool> {
    using type = int32_t;
};
template <>
struct Wire<const std::string&> {
    using type = const char*;
};
template <>
struct Wire<std::string> {
    using type = const char*;
};
template <class T>
struct Wire<const T&> {
    using type = void*;
};
template <class T>
struct Wire<T&> {
    using type = void*;
};
template <class R>
using WireResult = std::conditional_t<std::is_same_v<R, bool>, int32_t, std::conditional_t<std::is_same_v<R, std::string>, char*, R>>;

// An entry that notes its position in the connect call.
template <int I, class R, class... A>
WireResult<R> Record(void*, typename Wire<A>::type...) {
    Fired().push_back(I);
    if constexpr (!std::is_void_v<R>) return WireResult<R>{};
}

template <int I, class R, class B, class H, class... A>
void* RecorderFor(R (B::*)(H, A...)) {
    return reinterpret_cast<void*>(&Record<I, R, A...>);
}

// Calls a slot (virtually) with a null handle and default arguments.
template <class S, class R, class B, class H, class... A>
void CallWithDefaults(S* service, R (B::*slot)(H, A...)) {
    std::tuple<std::remove_cvref_t<A>...> arguments{};
    std::apply([&](auto&... argument) { (static_cast<B*>(service)->*slot)(nullptr, argument...); }, arguments);
}

// Connects recorders through the generated connect wrapper, in the order given (the Part's slot
// table), and checks that each slot fires the entry of its own position.
template <class S, class Connect, class... Slots>
void ExpectSlotOrder(const char* director, S* service, Connect connect, Slots... slots) {
    ASSERT_NE(service, nullptr) << director;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        connect(static_cast<void*>(service), RecorderFor<static_cast<int>(I)>(slots)...);
        auto check = [&](int index, auto slot) {
            Fired().clear();
            CallWithDefaults(service, slot);
            EXPECT_EQ(Fired(), std::vector<int>{index}) << director << " slot " << index;
        };
        (check(static_cast<int>(I), slots), ...);
    }(std::index_sequence_for<Slots...>{});
}

class DirectorTest : public ManagerFixture {};

TEST_F(DirectorTest, EveryDirectorsSlotsRunInTheOrderOfItsTable) {
    using namespace svc;
    testsupport::LogCollector log;  // the storage recorder answers null, which is logged
    ExpectSlotOrder("Identity", manager->getIdentity(), svcbind_ServiceIdentity_director_connect,
                    &ServiceIdentity::onValidateNicknameError, &ServiceIdentity::onGetUserProfilesSuccess,
                    &ServiceIdentity::onFetchAccessTokenSuccess, &ServiceIdentity::onGetUserProfilesError,
                    &ServiceIdentity::onLoginError, &ServiceIdentity::onUnregisterSuccess,
                    &ServiceIdentity::onFetchAccessTokenError, &ServiceIdentity::onUnregisterError,
                    &ServiceIdentity::onLoginSuccess, &ServiceIdentity::onValidateNicknameSuccess);
    ExpectSlotOrder("Ads", manager->getAds(), svcbind_ServiceAds_director_connect, &ServiceAds::onStateChanged,
                    &ServiceAds::onLinkAction, &ServiceAds::onRewardResult, &ServiceAds::onRenderContent, &ServiceAds::onViewEvent);
    ExpectSlotOrder("Assets", manager->getAssets(), svcbind_ServiceAssets_director_connect, &ServiceAssets::onAssetsLoaded,
                    &ServiceAssets::onAssetsLoadProgress, &ServiceAssets::onAssetsInfo, &ServiceAssets::onAssetsError);
    ExpectSlotOrder("Friends", manager->getFriends({User::Facebook}), svcbind_ServiceFriends_director_connect,
                    &ServiceFriends::onConnectSuccess, &ServiceFriends::onIsConnectedSuccess,
                    &ServiceFriends::onIsConnectedError, &ServiceFriends::onGetFriendsError,
                    &ServiceFriends::onDisconnectSuccess, &ServiceFriends::onGetFriendsSuccess,
                    &ServiceFriends::onDisconnectError, &ServiceFriends::onConnectError);
    ExpectSlotOrder("FriendsCache", manager->getFriendsCache(nullptr), svcbind_ServiceFriendsCache_director_connect,
                    &ServiceFriendsCache::onFriendsUpdated);
    ExpectSlotOrder("Leaderboard", manager->getLeaderboard(), svcbind_ServiceLeaderboard_director_connect,
                    &ServiceLeaderboard::onScoresFetched, &ServiceLeaderboard::onScoresSubmitted,
                    &ServiceLeaderboard::onScoreFetched, &ServiceLeaderboard::onError);
    ExpectSlotOrder("Mailbox", manager->getMailbox(), svcbind_ServiceMailbox_director_connect, &ServiceMailbox::onSendError,
                    &ServiceMailbox::onEraseSuccess, &ServiceMailbox::onStateChanged, &ServiceMailbox::onSendSuccess,
                    &ServiceMailbox::onMessages, &ServiceMailbox::onEraseError);
    ExpectSlotOrder("Messaging", manager->getMessaging("messaging"), svcbind_ServiceMessaging_director_connect,
                    &ServiceMessaging::onMessageSent, &ServiceMessaging::onMessagesFetched, &ServiceMessaging::onActorDeleted,
                    &ServiceMessaging::onFetchResponses, &ServiceMessaging::onReply, &ServiceMessaging::onReplies,
                    &ServiceMessaging::onMessagesSent, &ServiceMessaging::onPermissionsModified,
                    &ServiceMessaging::onActorQueried, &ServiceMessaging::onActorCreated, &ServiceMessaging::onError,
                    &ServiceMessaging::onMessageDeleted);
    ExpectSlotOrder("OfflineMatchmaker", manager->getOfflineMatchmaker(), svcbind_ServiceOfflineMatchmaker_director_connect,
                    &ServiceOfflineMatchmaker::onMatchUsers, &ServiceOfflineMatchmaker::onSetAttributes,
                    &ServiceOfflineMatchmaker::onGetAttributes);
    ExpectSlotOrder("OnlineMatchmaker", manager->getOnlineMatchmaker(), svcbind_ServiceOnlineMatchmaker_director_connect,
                    &ServiceOnlineMatchmaker::onLeaveLobby, &ServiceOnlineMatchmaker::onFetchLobbies,
                    &ServiceOnlineMatchmaker::onJoinLobby);
    ExpectSlotOrder("Notifications", manager->getNotifications("token"), svcbind_ServiceNotifications_director_connect,
                    &ServiceNotifications::registrationCallback, &ServiceNotifications::registrationErrorCallback);
    ExpectSlotOrder("Storage", manager->getStorage(1), svcbind_ServiceStorage_director_connect,
                    &ServiceStorage::getErrorCallback, &ServiceStorage::getFromAccountsCallback,
                    &ServiceStorage::resolveConflictCallback, &ServiceStorage::getCallback,
                    &ServiceStorage::setResolvingErrorCallback, &ServiceStorage::setCallback, &ServiceStorage::setErrorCallback);
    // The two clocks take their entries in opposite orders.
    ExpectSlotOrder("Time", manager->getTime(), svcbind_ServiceTime_director_connect, &ServiceTime::onError,
                    &ServiceTime::onTime);
    ExpectSlotOrder("NetworkTime", manager->getNetworkTime(), svcbind_ServiceNetworkTime_director_connect,
                    &ServiceNetworkTime::onTime, &ServiceNetworkTime::onError);

    // The client classes that declare their callback slots themselves.
    bind::Director_TestDevice testDevice(manager->getIdentity());
    ExpectSlotOrder("TestDevice", static_cast<TestDevice*>(&testDevice), svcbind_TestDevice_director_connect,
                    &TestDevice::onDeviceResult);
    bind::Director_AgeGenderQuery query(true, "title");
    ExpectSlotOrder("AgeGenderQuery", static_cast<AgeGenderQuery*>(&query), svcbind_AgeGenderQuery_director_connect,
                    &AgeGenderQuery::onQueryCancelled, &AgeGenderQuery::onQueryCompleted);
    bind::Director_Flow flow(manager->getIdentity()->getIdentityLevel2());
    ExpectSlotOrder("Flow", static_cast<Flow*>(&flow), svcbind_Flow_director_connect, &Flow::onJoinResponse,
                    &Flow::onConnectionStateChanged, &Flow::onCreateResponse, &Flow::onDataReceived,
                    &Flow::onParticipantChanged, &Flow::onBooleanResult);
    bind::Director_Social socialDirector;
    ExpectSlotOrder("Social", static_cast<Social*>(&socialDirector), svcbind_Social_director_connect, &Social::loginCallback,
                    &Social::responseCallback, &Social::voidCallback, &Social::getFriendsCallback, &Social::sharingCallback,
                    &Social::sharingResponsesCallback, &Social::getUserProfileCallback);

    // The channel has no slots of its own: its director declares them.
    bind::Director_Channel channel(manager->getIdentity(), std::string());
    ExpectSlotOrder("Channel", static_cast<Channel*>(&channel), svcbind_Channel_director_connect,
                    &bind::Director_Channel::onAudioAction, &bind::Director_Channel::onLoadResult,
                    &bind::Director_Channel::onContentUpdated);
}

TEST_F(DirectorTest, AnUnconnectedDirectorAnswersLikeItsBase) {
    svc::ServiceAds* ads = manager->getAds();
    std::vector<uint8_t> data = {1, 2};
    EXPECT_EQ(svcbind_ServiceAds_onLinkAction(ads, nullptr, "placement", "link"), 0);
    EXPECT_EQ(svcbind_ServiceAds_onRenderContent(ads, nullptr, "placement", "text", &data), 0);
    svcbind_ServiceAds_onStateChanged(ads, nullptr, "placement", 1);
    svcbind_ServiceAds_onViewEvent(ads, nullptr, "placement", 1, 2);
    EXPECT_TRUE(callbacks.reports().empty());
    EXPECT_EQ(RecordingCallbacks::take(svcbind_ServiceStorage_resolveConflictCallback(manager->getStorage(1), nullptr, "k",
                                                                                       "local", "server")),
              std::optional<std::string>(""));
}

TEST_F(DirectorTest, ANullEntrySkipsItsSlotOnly) {
    svc::ServiceTime* time = manager->getTime();
    Fired().clear();
    svcbind_ServiceTime_director_connect(time, nullptr, RecorderFor<1>(&svc::ServiceTime::onTime));
    svcbind_ServiceTime_onError(time, nullptr, 404, "missing");
    svcbind_ServiceTime_onTime(time, nullptr, 5);
    EXPECT_EQ(Fired(), std::vector<int>{1});
    // A later connect replaces the whole table.
    svcbind_ServiceTime_director_connect(time, RecorderFor<0>(&svc::ServiceTime::onError), nullptr);
    Fired().clear();
    svcbind_ServiceTime_onError(time, nullptr, 404, "missing");
    svcbind_ServiceTime_onTime(time, nullptr, 5);
    EXPECT_EQ(Fired(), std::vector<int>{0});
}

struct NicknameCall {
    void* handle = nullptr;
    int32_t valid = -1;
    std::string text;
    const char* address = nullptr;
};
NicknameCall g_Nickname;

void RecordNickname(void* handle, int32_t valid, const char* text) {
    g_Nickname = {handle, valid, text, text};
}

TEST_F(DirectorTest, ArgumentsReachTheEntryInTheirWireForms) {
    svc::ServiceIdentity* identity = manager->getIdentity();
    std::vector<void*> entries(10, nullptr);
    entries[9] = reinterpret_cast<void*>(&RecordNickname);
    svcbind_ServiceIdentity_director_connect(identity, entries[0], entries[1], entries[2], entries[3], entries[4], entries[5],
                                             entries[6], entries[7], entries[8], entries[9]);
    int marker = 0;
    auto* handle = reinterpret_cast<std::function<void(bool, const std::string&)>*>(&marker);
    const std::string text = "abc";
    identity->onValidateNicknameSuccess(handle, true, text);
    EXPECT_EQ(g_Nickname.handle, &marker);
    EXPECT_EQ(g_Nickname.valid, 1);
    EXPECT_EQ(g_Nickname.text, "abc");
    // The string callback's copy, not the caller's text (and freed by the director: the leak
    // check would see it otherwise).
    EXPECT_NE(g_Nickname.address, text.c_str());
}

char* AnswerEmpty(void*, const char*, const char*, const char*) {
    char* text = static_cast<char*>(std::malloc(1));
    text[0] = '\0';
    return text;
}
char* AnswerNull(void*, const char*, const char*, const char*) { return nullptr; }
char* AnswerServer(void*, const char*, const char*, const char* server) {
    char* text = static_cast<char*>(std::malloc(std::strlen(server) + 1));
    std::strcpy(text, server);
    return text;
}

TEST_F(DirectorTest, TheStorageResolverAnswersATextAndNullGivesTheEmptyTextWithALogLine) {
    svc::ServiceStorage* storage = manager->getStorage(1);
    auto connect = [&](void* resolver) {
        svcbind_ServiceStorage_director_connect(storage, nullptr, nullptr, resolver, nullptr, nullptr, nullptr, nullptr);
    };
    auto resolve = [&]() {
        return RecordingCallbacks::take(svcbind_ServiceStorage_resolveConflictCallback(storage, nullptr, "k", "local", "server"));
    };
    connect(reinterpret_cast<void*>(&AnswerServer));
    EXPECT_EQ(resolve(), std::optional<std::string>("server"));
    connect(reinterpret_cast<void*>(&AnswerEmpty));
    EXPECT_EQ(resolve(), std::optional<std::string>(""));
    testsupport::LogCollector log;
    connect(reinterpret_cast<void*>(&AnswerNull));
    EXPECT_EQ(resolve(), std::optional<std::string>(""));
    EXPECT_TRUE(log.contains("null text"));
    // Nothing is left pending for an unrelated later call.
    EXPECT_TRUE(callbacks.reports().empty());
}

int32_t ThrowingLink(void*, const char*, const char*) { throw std::runtime_error("the handler failed"); }

TEST_F(DirectorTest, AnErrorLeavingAnEntryIsLoggedAndGivesTheNeutralResult) {
    svc::ServiceAds* ads = manager->getAds();
    svcbind_ServiceAds_director_connect(ads, nullptr, reinterpret_cast<void*>(&ThrowingLink), nullptr, nullptr, nullptr);
    testsupport::LogCollector log;
    EXPECT_EQ(svcbind_ServiceAds_onLinkAction(ads, nullptr, "placement", "link"), 0);
    EXPECT_TRUE(log.contains("Director_ServiceAds::onLinkAction: the handler failed"));
    EXPECT_TRUE(callbacks.reports().empty());
}

TEST_F(DirectorTest, ConnectOnAServiceThatIsNoDirectorChangesNothing) {
    svc::ServiceTime plain(manager->getIdentity(), {});
    Fired().clear();
    svcbind_ServiceTime_director_connect(&plain, RecorderFor<0>(&svc::ServiceTime::onError),
                                         RecorderFor<1>(&svc::ServiceTime::onTime));
    svcbind_ServiceTime_director_connect(nullptr, RecorderFor<0>(&svc::ServiceTime::onError), nullptr);
    svcbind_ServiceTime_onTime(&plain, nullptr, 5);
    EXPECT_TRUE(Fired().empty());
}

std::vector<void*>& Released() {
    static std::vector<void*> released;
    return released;
}
std::mutex g_ReleasedMutex;
void RecordRelease(void* handle) {
    std::lock_guard<std::mutex> lock(g_ReleasedMutex);
    Released().push_back(handle);
}
size_t ReleasedCount() {
    std::lock_guard<std::mutex> lock(g_ReleasedMutex);
    return Released().size();
}

std::optional<int64_t> g_Time;
void RecordTime(void*, int64_t time) { g_Time = time; }

class CallbackHandleTest : public DirectorTest {
protected:
    CallbackHandleTest() {
        Released().clear();
        svcbind_RegisterCallbackHandleRelease(&RecordRelease);
    }
    ~CallbackHandleTest() override { svcbind_RegisterCallbackHandleRelease(nullptr); }
};

TEST_F(CallbackHandleTest, BothHandlesOfACallAreFreedOnceItsFunctionObjectsAreGone) {
    svc::ServiceTime* service = manager->getTime();
    g_Time.reset();
    svcbind_ServiceTime_director_connect(service, nullptr, reinterpret_cast<void*>(&RecordTime));
    int success = 0, failure = 0;
    svcbind_Time_get(svcbind_ServiceTime_upcast(service), &success, &failure);
    ASSERT_TRUE(pumpUntil([&]() { return g_Time.has_value() && ReleasedCount() == 2; }));
    EXPECT_EQ(*g_Time, 1700000000);
    std::vector<void*> released = Released();
    std::sort(released.begin(), released.end());
    std::vector<void*> expected = {&success, &failure};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(released, expected);
}

TEST_F(CallbackHandleTest, ACallThatFailsItsChecksFreesItsHandlesAtOnce) {
    int success = 0, failure = 0;
    svcbind_Time_get(nullptr, &success, &failure);
    EXPECT_EQ(ReleasedCount(), 2u);
    EXPECT_EQ(callbacks.single().message, std::optional<std::string>("Attempt to dereference null svc::Time"));
}

}  // namespace
