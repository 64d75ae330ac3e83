// The clocks and push notifications end to end at the script level: a game object starts the
// client against the loopback fake, gets the bridges over the native manager and pumps the
// client once per frame through Svc.Cloud::update.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Bindings/generated/script/Cloud.h"
#include "Bindings/generated/script/ServiceManager.h"
#include "Bindings/generated/script/ServiceNetworkTime.h"
#include "Bindings/generated/script/ServiceNotifications.h"
#include "Bindings/generated/script/ServiceTime.h"
#include "Bindings/native/BindingShutdown.h"
#include "Bindings/script/PendingExceptionStore.h"
#include "Bindings/script/SdkGlobals.h"
#include "Bindings/script/Tests/AccountGameFixture.h"
#include "Client/core/CloudRegistry.h"
#include "Platform/Managed/GCHandle.h"
#include "Platform/Managed/StandardExceptions.h"
#include "Platform/Managed/Thread.h"
#include "TestSupport/CloudFake/CloudFakeTest.h"
#include "TestSupport/CloudFake/FakePushService.h"
#include "TestSupport/ManagedExceptions.h"

namespace {

using managed::New;
using managed::Ref;
using managed::String;

Ref<String> ClockText(const char* text) { return String::FromUtf8(text); }

// The game: its start-up with the clock and push bridges, and its frames.
class GameWithClient : public accounttest::AccountGame {
protected:
    GameWithClient() : push(fake) {}
    ~GameWithClient() override {
        timeBridge.Reset();
        networkTimeBridge.Reset();
        notificationsBridge.Reset();
    }

    void Start() {
        AccountGame::Start();
        void* native = NativeManager();
        timeBridge = New<Svc::ServiceTime>(SvcNative::ServiceManager_getTime(native), false);
        networkTimeBridge = New<Svc::ServiceNetworkTime>(SvcNative::ServiceManager_getNetworkTime(native), false);
        notificationsBridge =
            New<Svc::ServiceNotifications>(SvcNative::ServiceManager_getNotifications(native, ClockText("push-token")), false);
    }

    testsupport::FakePushService push;
    Ref<Svc::ServiceTime> timeBridge;
    Ref<Svc::ServiceNetworkTime> networkTimeBridge;
    Ref<Svc::ServiceNotifications> notificationsBridge;
};

TEST_F(GameWithClient, TheServerTimeAndTheNetworkTimeArriveOnceEachOnTheMainThread) {
    Start();
    EXPECT_EQ(networkTimeBridge->getTime(), 0);
    EXPECT_FALSE(networkTimeBridge->isSynced());
    timeBridge->get(Svc::ServiceTime::GetSucceededHandler::FromCallable(
                        this, [&](int64_t time) { outcomes.add("time " + std::to_string(time)); }),
                    Svc::ServiceTime::GetFailedHandler::FromCallable(
                        this, [&](int32_t code, Ref<String>) { outcomes.add("time failed " + std::to_string(code)); }));
    networkTimeBridge->sync(Svc::ServiceNetworkTime::TimeSyncedHandler::FromCallable(
                                this, [&](int64_t time) { outcomes.add("synced " + std::to_string(time)); }),
                            Svc::ServiceNetworkTime::SyncFailedHandler::FromCallable(
                                this, [&](int32_t code, Ref<String>) { outcomes.add("sync failed " + std::to_string(code)); }));
    // The clocks stand still meanwhile, so the synced time is read as it arrived.
    ASSERT_TRUE(Frames([&] { return outcomes.calls.size() >= 2; }, 20, 0));
    // A few more frames: nothing arrives twice.
    MoreFrames();
    std::sort(outcomes.calls.begin(), outcomes.calls.end());
    EXPECT_EQ(outcomes.calls, (std::vector<std::string>{"synced 1700000000", "time 1700000000"}));
    for (std::thread::id thread : outcomes.threads) EXPECT_EQ(thread, std::this_thread::get_id());

    EXPECT_TRUE(networkTimeBridge->isSynced());
    EXPECT_EQ(networkTimeBridge->getTime(), 1700000000);
    advanceClocks(1000);
    EXPECT_EQ(networkTimeBridge->getTime(), 1700000001);
}

TEST_F(GameWithClient, AnAnswerWithABadSignatureRunsOnlyTheSyncFailure) {
    fake.session().setWrongSignature(true);
    Start();
    networkTimeBridge->sync(Svc::ServiceNetworkTime::TimeSyncedHandler::FromCallable(this, [&](int64_t) { outcomes.add("synced"); }),
                            Svc::ServiceNetworkTime::SyncFailedHandler::FromCallable(this, [&](int32_t code, Ref<String> message) {
                                outcomes.add(std::to_string(code) + " " + message->ToUtf8());
                            }));
    ASSERT_TRUE(Frames([&] { return !outcomes.calls.empty(); }));
    EXPECT_EQ(outcomes.calls, std::vector<std::string>{"400 Signature didn't match"});
    EXPECT_FALSE(networkTimeBridge->isSynced());
    EXPECT_EQ(networkTimeBridge->getTime(), 0);
}

TEST_F(GameWithClient, UnreadableOrUnsignedTimeAnswersGiveTheFailureCallback) {
    const std::string oversized(64 * 1024, 'A');
    // The server time needs no signature: it takes any answer with a numeric "time".
    struct Case {
        std::string body;
        const char* time;
    };
    const std::vector<Case> cases = {
        {"not json", "time failed"},
        {"{\"time\":\"soon\",\"signature\":\"x\"}", "time failed"},
        {"{\"time\":1700000000}", "time"},
        {"{\"time\":1700000000,\"signature\":\"" + oversized + "\"}", "time"},
        {"{\"time\":1700000000,\"signature\":7}", "time"},
        {"[1700000000]", "time failed"},
    };
    for (const Case& c : cases) {
        const std::string& body = c.body;
        fake.queueAnswer("GET", testsupport::FakeSessionService::TimePath, testsupport::FakeAnswer::withStatus(200, body));
        fake.queueAnswer("GET", testsupport::FakeIdentityService::TimePath, testsupport::FakeAnswer::withStatus(200, body));
    }
    Start();
    for (const Case& c : cases) {
        outcomes.calls.clear();
        networkTimeBridge->sync(
            Svc::ServiceNetworkTime::TimeSyncedHandler::FromCallable(this, [&](int64_t) { outcomes.add("synced"); }),
            Svc::ServiceNetworkTime::SyncFailedHandler::FromCallable(this, [&](int32_t, Ref<String>) { outcomes.add("sync failed"); }));
        ASSERT_TRUE(Frames([&] { return !outcomes.calls.empty(); }));
        timeBridge->get(Svc::ServiceTime::GetSucceededHandler::FromCallable(this, [&](int64_t) { outcomes.add("time"); }),
                        Svc::ServiceTime::GetFailedHandler::FromCallable(this, [&](int32_t, Ref<String>) { outcomes.add("time failed"); }));
        ASSERT_TRUE(Frames([&] { return outcomes.calls.size() == 2; }));
        EXPECT_EQ(outcomes.calls, (std::vector<std::string>{"sync failed", c.time})) << c.body.substr(0, 60);
    }
    EXPECT_FALSE(networkTimeBridge->isSynced());
}

TEST_F(GameWithClient, AFailedTimeRequestRunsOnlyTheFailureWithTheStatus) {
    fake.queueAnswer("GET", testsupport::FakeIdentityService::TimePath, testsupport::FakeAnswer::withStatus(404, "gone"));
    Start();
    timeBridge->get(Svc::ServiceTime::GetSucceededHandler::FromCallable(this, [&](int64_t) { outcomes.add("time"); }),
                    Svc::ServiceTime::GetFailedHandler::FromCallable(
                        this, [&](int32_t code, Ref<String>) { outcomes.add("failed " + std::to_string(code)); }));
    ASSERT_TRUE(Frames([&] { return !outcomes.calls.empty(); }));
    EXPECT_EQ(outcomes.calls, std::vector<std::string>{"failed 404"});
}

TEST_F(GameWithClient, WithAnExceptionPendingTheTimeIsDeliveredAndAFailureRaisesItInstead) {
    fake.queueAnswer("GET", testsupport::FakeIdentityService::TimePath, testsupport::FakeAnswer::withStatus(404, "gone"));
    Start();
    auto failed = Svc::ServiceTime::GetFailedHandler::FromCallable(this, [&](int32_t, Ref<String>) { outcomes.add("failed"); });
    auto succeeded = Svc::ServiceTime::GetSucceededHandler::FromCallable(this, [&](int64_t) { outcomes.add("time"); });
    timeBridge->get(succeeded, failed);
    ASSERT_TRUE(fake.waitForRequests(testsupport::FakeIdentityService::TimePath, 1, 20000));
    Svc::PendingExceptionStore::PendingExceptionSet(
        Ref<managed::Exception>(New<managed::InvalidOperationException>(ClockText("pending from an earlier call"))));
    // The client's own pump: Svc.Cloud::update would raise what is pending itself.
    EXPECT_TRUE(pumpUntil([&] { return log.contains("pending from an earlier call"); }));
    EXPECT_TRUE(outcomes.calls.empty()) << "the failure raised the pending exception instead";
    timeBridge->get(succeeded, failed);
    ASSERT_TRUE(fake.waitForRequests(testsupport::FakeIdentityService::TimePath, 2, 20000));
    Svc::PendingExceptionStore::PendingExceptionSet(
        Ref<managed::Exception>(New<managed::InvalidOperationException>(ClockText("still pending"))));
    ASSERT_TRUE(pumpUntil([&] { return !outcomes.calls.empty(); }));
    EXPECT_EQ(outcomes.calls, std::vector<std::string>{"time"});
    Svc::PendingExceptionStore::PendingExceptionRetrieve();
}

TEST_F(GameWithClient, ARegistrationWithoutSuccessDelegateStillReportsItsFailure) {
    svc::CloudRegistry().setValue("TamberIdentityRefreshToken", fake.identity().addAccount("alice"));
    fake.queueAnswer("POST", testsupport::FakePushService::RegisterPath, testsupport::FakeAnswer::withStatus(403, "refused"));
    Start();
    notificationsBridge->registerDevice(Ref<Svc::ServiceNotifications::RequestSucceededHandler>(),
                                        Svc::ServiceNotifications::RequestFailedHandler::FromCallable(
                                            this, [&](int32_t code, Ref<String> message) {
                                                outcomes.add("failed " + std::to_string(code) + " " +
                                                             (message.IsNull() ? "null" : "text"));
                                            }));
    ASSERT_TRUE(Frames([&] { return !outcomes.calls.empty(); }));
    EXPECT_EQ(outcomes.calls, std::vector<std::string>{"failed 403 text"});
    EXPECT_EQ(notificationsBridge->getMessageToken()->ToUtf8(), "push-token");
}

TEST_F(GameWithClient, TwoRegistrationsRunWithTheirOwnDelegatesAndANullSuccessDelegateIsALoggedError) {
    svc::CloudRegistry().setValue("TamberIdentityRefreshToken", fake.identity().addAccount("alice"));
    Start();
    notificationsBridge->registerDevice(
        Svc::ServiceNotifications::RequestSucceededHandler::FromCallable(this, [&] { outcomes.add("first"); }),
        Svc::ServiceNotifications::RequestFailedHandler::FromCallable(
            this, [&](int32_t code, Ref<String>) { outcomes.add("first failed " + std::to_string(code)); }));
    notificationsBridge->registerDevice(
        Svc::ServiceNotifications::RequestSucceededHandler::FromCallable(&outcomes, [&] { outcomes.add("second"); }),
        Svc::ServiceNotifications::RequestFailedHandler::FromCallable(
            &outcomes, [&](int32_t code, Ref<String>) { outcomes.add("second failed " + std::to_string(code)); }));
    ASSERT_TRUE(Frames([&] { return outcomes.calls.size() >= 2; }));
    std::sort(outcomes.calls.begin(), outcomes.calls.end());
    EXPECT_EQ(outcomes.calls, (std::vector<std::string>{"first", "second"}));

    notificationsBridge->unregisterDevice(Ref<Svc::ServiceNotifications::RequestSucceededHandler>(),
                                          Svc::ServiceNotifications::RequestFailedHandler::FromCallable(
                                              this, [&](int32_t, Ref<String>) { outcomes.add("unregister failed"); }));
    ASSERT_TRUE(Frames([&] { return log.contains("System.ArgumentNullException"); }));
    EXPECT_EQ(outcomes.calls.size(), 2u);
}

}  // namespace

namespace {

TEST(PushServiceInfo, APairStartsEmptyAndEachMemberChangesAlone) {
    Ref<Svc::NotificationServiceInfo> info = New<Svc::NotificationServiceInfo>();
    EXPECT_EQ(info->get_first()->ToUtf8(), "");
    EXPECT_EQ(info->get_second()->ToUtf8(), "");
    info->set_first(ClockText("channel"));
    EXPECT_EQ(info->get_first()->ToUtf8(), "channel");
    EXPECT_EQ(info->get_second()->ToUtf8(), "");
    info->set_second(ClockText(""));
    EXPECT_EQ(testsupport::ThrownMessage([&] { info->set_first(Ref<String>()); }), "null string");
    EXPECT_EQ(info->get_first()->ToUtf8(), "channel");
    info->Dispose();
    info->Dispose();
}

TEST(PushServiceInfo, ThePayloadReadersGiveEmptyTextsForAnythingButAServiceObject) {
    struct Case {
        const char* payload;
        const char* id;
        const char* content;
    } cases[] = {
        {R"({"service":{"id":"channel","content":"video 7"}})", "channel", "video 7"},
        {R"({"aps":{"alert":"hi"}})", "", ""},
        {"not json at all", "", ""},
        {R"({"service":{"id":5,"content":["x"]}})", "", ""},
        {R"({"service":"channel"})", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Svc::Notifications::serviceIdFromRemoteNotification(ClockText(c.payload))->ToUtf8(), c.id) << c.payload;
        Ref<Svc::NotificationServiceInfo> info = Svc::Notifications::serviceInfoFromRemoteNotification(ClockText(c.payload));
        ASSERT_FALSE(info.IsNull());
        EXPECT_TRUE(info->OwnsNative());
        EXPECT_EQ(info->get_first()->ToUtf8(), c.id) << c.payload;
        EXPECT_EQ(info->get_second()->ToUtf8(), c.content) << c.payload;
        info->Dispose();
    }
    EXPECT_EQ(testsupport::ThrownMessage([] { Svc::Notifications::serviceIdFromRemoteNotification(Ref<String>()); }),
              "null string");
    EXPECT_EQ(testsupport::ThrownMessage([] { Svc::Notifications::serviceInfoFromRemoteNotification(Ref<String>()); }),
              "null string");
}

}  // namespace
