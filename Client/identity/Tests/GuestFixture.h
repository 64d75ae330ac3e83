#pragma once
// The identity the game holds, built for a fresh installation against the
// cloud fake and logged in as a guest account, for the online services' tests.

#include <memory>
#include <string>

#include "Client/identity/AccountUUID.h"
#include "Client/identity/Identity.h"
#include "Client/social/SocialDirector.h"
#include "TestSupport/CloudFake/CloudFakeTest.h"
#include "TestSupport/SocialFake/ScriptedSocial.h"

namespace identitytest {

class GuestFixture : public testsupport::CloudFakeTest
{
protected:
    GuestFixture() { svc::setSocialDirector(&social); }
    ~GuestFixture() override
    {
        identity.reset();
        svc::setSocialDirector(nullptr);
    }

    std::unique_ptr<svc::Identity> makeIdentity()
    {
        svc::Identity::Params params;
        params.serverUrl = fake.serverUrl();
        params.clientId = testsupport::FakeIdentityService::ClientId;
        params.clientVersion = "1.2.3";
        params.clientSecret = testsupport::FakeIdentityService::ClientSecret;
        params.locale = "en";
        return std::make_unique<svc::Identity>(params);
    }

    // Builds the identity and logs in as the installation's guest; the account id.
    std::string logInAsGuest()
    {
        identity = makeIdentity();
        bool done = false;
        identity->fetchAccessToken([&done](const std::string&) { done = true; },
                                   [&done](svc::Identity::ErrorCode, const std::string&) { done = true; });
        EXPECT_TRUE(pumpUntil([&done]() { return done; }));
        EXPECT_EQ(identity->getAccountState(), 0);
        return fake.logins().guestAccountOf(svc::getAccountUUID());
    }

    testsupport::ScriptedSocial social;
    std::unique_ptr<svc::Identity> identity;
};

}
