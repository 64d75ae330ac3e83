#pragma once
// A service manager over the cloud fake, with the recording callbacks in place of the script
// side. Afterwards every service goes through the binding shutdown; services that end on a
// thread of their own (the matchmakers) post their last step to the event queue, so the fixture
// pumps until nothing but itself holds the identity's account object any more.
#include <memory>

#include "Bindings/native/BindingShutdown.h"
#include "Bindings/native/ServiceManager.h"
#include "Bindings/native/ServiceManagerImpl.h"
#include "Bindings/generated/native/ServiceIdentity.h"
#include "Client/core/IdentityBase.h"
#include "Client/social/SocialDirector.h"
#include "Quillon/source/lang/Ptr.h"
#include "TestSupport/BindingProbe/RecordingCallbacks.h"
#include "TestSupport/CloudFake/CloudFakeTest.h"
#include "TestSupport/SocialFake/ScriptedSocial.h"

class ManagerFixture : public testsupport::CloudFakeTest {
protected:
    ManagerFixture() { svc::setSocialDirector(&social); }
    ~ManagerFixture() override {
        lang::Ptr<svc::IdentityBase> account;
        if (manager != nullptr && manager->getIdentity() != nullptr) account = manager->getIdentity()->getIdentityBase();
        manager.reset();
        svc::bind::shutdown();
        if (account != nullptr) {
            EXPECT_TRUE(pumpUntil([&]() { return account->getRefCount() == 1; }));
        }
        svc::setSocialDirector(nullptr);
    }

    svc::ServiceManager::Params params() const {
        svc::ServiceManager::Params p;
        p.serverUrl = fake.serverUrl();
        p.clientId = testsupport::FakeIdentityService::ClientId;
        p.clientVersion = "1.2.3";
        p.clientSecret = testsupport::FakeIdentityService::ClientSecret;
        return p;
    }
    svc::ServiceManager::Impl& impl() { return manager->getImpl(); }

    testsupport::ScriptedSocial social;
    testsupport::RecordingCallbacks callbacks;
    std::unique_ptr<svc::ServiceManager> manager = std::make_unique<svc::ServiceManager>(params());
};
