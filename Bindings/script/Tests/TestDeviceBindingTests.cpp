// Svc.TestDevice end to end: registrations through the device's director against the loopback
// fake, the device code and the server log lines.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "Bindings/generated/native/TestDevice.h"
#include "Bindings/generated/script/TestDevice.h"
#include "Bindings/script/BridgeSupport.h"
#include "Bindings/script/TestDevice.h"
#include "Bindings/script/Tests/AccountGameFixture.h"
#include "Bindings/script/Tests/ContainerTestSupport.h"
#include "Client/core/DeviceIdentifier.h"
#include "Client/identity/Identity.h"
#include "Client/identity/ServerLogger.h"
#include "Client/identity/TestDevice.h"
#include "TestSupport/CloudFake/FakeLoginService.h"

namespace {

using managed::New;
using managed::Ref;
using managed::String;

class TestDeviceBinding : public accounttest::AccountGame {
protected:
    // Each test has a home of its own, and with it another device identifier.
    TestDeviceBinding() { svc::TestDevice::forgetKeptDeviceIdentifier(); }
    Ref<Svc::TestDevice::ResultCallback> Recorded(const std::string& name) {
        return Svc::TestDevice::ResultCallback::FromCallable(
            this, [this, name](bool success) { outcomes.add(name + (success ? " ok" : " failed")); });
    }
    Ref<Svc::TestDevice> NewDevice() { return New<Svc::TestDevice>(Ref<Svc::Identity>(identity)); }
};

TEST_F(TestDeviceBinding, RegistrationsReportThroughTheirDelegatesOnTheMainThread) {
    Start();
    LogIn();
    const int32_t handles = managed::GCHandles::GetCount();
    Ref<Svc::TestDevice> device = NewDevice();
    device->registerDevice(accounttest::Text("bench 1"), Recorded("register"));
    ASSERT_TRUE(Frames([&] { return outcomes.calls.size() == 1; }));
    EXPECT_TRUE(fake.logins().hasTestDevice("bench 1"));
    device->unregisterDevice(accounttest::Text("bench 1"), Recorded("unregister"));
    ASSERT_TRUE(Frames([&] { return outcomes.calls.size() == 2; }));
    EXPECT_FALSE(fake.logins().hasTestDevice("bench 1"));
    device->unregisterDevice(accounttest::Text("other"), Recorded("unregister other"));
    ASSERT_TRUE(Frames([&] { return outcomes.calls.size() == 3; }));
    EXPECT_EQ(outcomes.calls, (std::vector<std::string>{"register ok", "unregister ok", "unregister other failed"}));
    EXPECT_TRUE(outcomes.allOn(mainThread));
    EXPECT_TRUE(log.contains("UnRegister other device failed - "));

    // A null name never reaches the client; its handle goes at once.
    const size_t posted = fake.requestCount(testsupport::FakeLoginService::TestDevicesPath);
    EXPECT_TRUE(containertest::IsNullArgument(
        containertest::Thrown([&] { device->registerDevice(Ref<String>(), Recorded("null")); }), "null string"));
    EXPECT_TRUE(containertest::IsNullArgument(
        containertest::Thrown([&] { device->unregisterDevice(Ref<String>(), Recorded("null")); }), "null string"));
    MoreFrames();
    EXPECT_EQ(outcomes.calls.size(), 3u);
    EXPECT_EQ(fake.requestCount(testsupport::FakeLoginService::TestDevicesPath), posted);
    device->Dispose();
    EXPECT_TRUE(Frames([&] { return managed::GCHandles::GetCount() == handles; }));

    // A device needs an identity.
    EXPECT_TRUE(containertest::IsNullArgument(containertest::Thrown([] { New<Svc::TestDevice>(Ref<Svc::Identity>()); }),
                                              "svc::Identity & type is null"));
}

TEST_F(TestDeviceBinding, DisposingAnOwningDeviceDropsItsQueuedResults) {
    Start();
    LogIn();
    fake.queueAnswer("POST", testsupport::FakeLoginService::TestDevicesPath, testsupport::FakeAnswer::delayed(300, 200, "{}"));
    Ref<Svc::TestDevice> device = NewDevice();
    device->registerDevice(accounttest::Text("bench"), Recorded("register"));
    device->Dispose();
    EXPECT_EQ(Svc::TestDevice::getNativePtr(device), nullptr);
    ASSERT_TRUE(fake.waitForRequests(testsupport::FakeLoginService::TestDevicesPath, 1, 20000));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    Frames([&] { return std::chrono::steady_clock::now() > end; });
    EXPECT_TRUE(outcomes.calls.empty());
}

TEST_F(TestDeviceBinding, TheDeviceCodeIsStableAndLogLinesGoUnformatted) {
    Start();
    LogIn();
    const std::string code = accounttest::Utf8(Svc::TestDevice::getDeviceCode());
    EXPECT_EQ(code.size(), 6u);
    EXPECT_EQ(accounttest::Utf8(Svc::TestDevice::getDeviceCode()), code);
    // The code of the device's persistent identifier, so the same on every run.
    EXPECT_EQ(code, svc::testDeviceIdOf(svc::getDeviceId()));

    auto* native = static_cast<svc::Identity*>(Svc::Identity::getNativePtr(identity));
    svc::ServerLogger logger(native->getIdentityLevel2());
    svc::ServerLogger* previous = svc::ServerLogger::replaceInstance(&logger);
    fake.session().addTestDevice(code);
    logger.setLogLevel("INFO");
    Svc::TestDevice::log(accounttest::Text("script"), 3, accounttest::Text("100%s %d"));
    EXPECT_TRUE(containertest::IsNullArgument(
        containertest::Thrown([] { Svc::TestDevice::log(Ref<String>(), 3, accounttest::Text("x")); }), "null string"));
    logger.flush(false);
    const bool uploaded = pumpUntil([&] { return !fake.session().uploads(code).empty(); });
    svc::ServerLogger::replaceInstance(previous);
    ASSERT_TRUE(uploaded);
    EXPECT_NE(fake.session().uploads(code)[0].find("100%s %d"), std::string::npos);
}

TEST_F(TestDeviceBinding, TheResultHookReachesTheDelegateOnlyThroughTheDirector) {
    Start();
    Ref<Svc::TestDevice> device = NewDevice();
    void* native = Svc::TestDevice::getNativePtr(device);
    void* handle = Svc::NewCallbackHandle(Recorded("hook"));
    SvcNative::TestDevice_onDeviceResult_base(native, handle, true);
    EXPECT_TRUE(outcomes.calls.empty());
    svcbind_TestDevice_onDeviceResult(native, handle, 2);
    svcbind_TestDevice_onDeviceResult(native, handle, 0);
    EXPECT_EQ(outcomes.calls, (std::vector<std::string>{"hook ok", "hook failed"}));

    // A plain device stores no entry and raises nothing.
    svc::TestDevice plain(static_cast<svc::Identity*>(Svc::Identity::getNativePtr(identity)));
    SvcNative::TestDevice_director_connect(&plain, reinterpret_cast<void*>(+[](void*, int32_t) { ADD_FAILURE(); }));
    SvcNative::TestDevice_onDeviceResult(&plain, handle, true);
    EXPECT_FALSE(Svc::PendingExceptionStore::PendingExceptionCheck());
    EXPECT_EQ(outcomes.calls.size(), 2u);
    Svc::ReleaseCallbackHandle(handle);
}

}  // namespace
