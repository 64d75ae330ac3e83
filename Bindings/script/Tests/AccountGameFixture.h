#pragma once
// A game that starts the client against the loopback fake, takes the identity bridge and pumps
// the client once per frame through Svc.Cloud::update, for the script-level service tests.
// Afterwards every service goes through the binding shutdown and every callback handle the test
// made must be gone.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Bindings/generated/script/Cloud.h"
#include "Bindings/generated/script/ServiceIdentity.h"
#include "Bindings/generated/script/ServiceManager.h"
#include "Bindings/native/BindingShutdown.h"
#include "Bindings/script/PendingExceptionStore.h"
#include "Bindings/script/SdkGlobals.h"
#include "Client/social/SocialDirector.h"
#include "Platform/Managed/GCHandle.h"
#include "Platform/Managed/Thread.h"
#include "Quillon/source/util/RegistryAccessor.h"
#include "TestSupport/CloudFake/CloudFakeTest.h"
#include "TestSupport/SocialFake/ScriptedSocial.h"

namespace accounttest {

inline managed::Ref<managed::String> Text(const std::string& text) { return managed::String::FromUtf8(text); }
inline std::string Utf8(const managed::Ref<managed::String>& text) { return text.IsNull() ? "<null>" : text->ToUtf8(); }

// Before a test makes the ads: the installation counts as reported, so that no report thread of
// the ads is still sending when the test process ends.
inline void MarkAdsInstallationReported() {
    util::RegistryAccessor registry;
    util::RegistryAccessor::getRegistry()["ads"]["conversionTracked"] = true;
}

// What the game's delegates received, and the thread each ran on.
struct Outcomes {
    std::vector<std::string> calls;
    std::vector<std::thread::id> threads;
    void add(const std::string& call) {
        calls.push_back(call);
        threads.push_back(std::this_thread::get_id());
    }
    bool allOn(std::thread::id thread) const {
        for (std::thread::id t : threads)
            if (t != thread) return false;
        return true;
    }
};

class AccountGame : public testsupport::CloudFakeTest {
protected:
    AccountGame() {
        svc::setSocialDirector(&social);
        managed::Thread::Attach(managed::Domain::GetRoot());
        handlesBefore = managed::GCHandles::GetCount();
    }
    ~AccountGame() override {
        identity.Reset();
        if (!manager.IsNull()) manager->Dispose();
        svc::bind::shutdown();
        // Results still queued for services that are gone reach nobody; with them go their handles.
        EXPECT_TRUE(Frames([&] {
            drainEvents();
            return managed::GCHandles::GetCount() == handlesBefore;
        })) << "handles left: " << managed::GCHandles::GetCount() - handlesBefore;
        EXPECT_FALSE(Svc::PendingExceptionStore::PendingExceptionCheck());
        managed::Thread::Detach(managed::Thread::GetCurrent());
        svc::setSocialDirector(nullptr);
    }

    void Start() {
        Svc::SdkGlobals::StartApp(Text("Publisher"), Text("Game"));
        managed::Ref<Svc::ServiceManager_Params> params = managed::New<Svc::ServiceManager_Params>();
        params->set_serverUrl(Text(fake.serverUrl()));
        params->set_clientId(Text(testsupport::FakeIdentityService::ClientId));
        params->set_clientVersion(Text("1.2.3"));
        params->set_clientSecret(Text(testsupport::FakeIdentityService::ClientSecret));
        manager = managed::New<Svc::ServiceManager>(params);
        params->Dispose();
        identity = NewIdentityBridge();
    }
    // A new bridge over the manager's one identity service, as each getIdentity makes one.
    managed::Ref<Svc::ServiceIdentity> NewIdentityBridge() {
        return managed::New<Svc::ServiceIdentity>(SvcNative::ServiceManager_getIdentity(NativeManager()), false);
    }
    void* NativeManager() const { return Svc::ServiceManager::getNativePtr(manager); }

    // One frame after another (stepMillis of the test clocks each) until the condition holds. A
    // test that reads a clock after waiting passes 0: a loaded machine may spin many frames first.
    template <class Condition>
    bool Frames(Condition condition, double seconds = 20, int64_t stepMillis = 16) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            advanceClocks(stepMillis);
            Svc::Cloud::update();
            std::this_thread::yield();
        }
        return true;
    }
    // A few more frames, so that a second delivery would have arrived.
    void MoreFrames(int count = 5) {
        for (int frame = 0; frame < count; ++frame) {
            advanceClocks(16);
            Svc::Cloud::update();
        }
    }
    // Logs the identity in as a guest; answers the guest's account.
    std::string LogIn() {
        bool done = false;
        identity->login(0, Svc::ServiceIdentity::LoggedInHandler::FromCallable(this, [&] { done = true; }),
                        Svc::ServiceIdentity::LoginFailedHandler::FromCallable(
                            this, [&](int32_t, managed::Ref<managed::String>) { done = true; }));
        EXPECT_TRUE(Frames([&] { return done; }));
        EXPECT_TRUE(identity->isLoggedIn());
        return identity->getUserProfile()->getAccountId()->ToUtf8();
    }

    testsupport::ScriptedSocial social;
    int32_t handlesBefore = 0;
    managed::Ref<Svc::ServiceManager> manager;
    managed::Ref<Svc::ServiceIdentity> identity;
    Outcomes outcomes;
    const std::thread::id mainThread = std::this_thread::get_id();
};

}  // namespace accounttest
