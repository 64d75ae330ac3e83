#pragma once
// Identities against the cloud fake: a device identity with the fake's client
// credentials and an account identity completed the way the identity
// implementation completes it.

#include <string>

#include "Client/core/CloudRegistry.h"
#include "Client/core/Exception.h"
#include "Client/identity/IdentityLevel2.h"
#include "Client/identity/TamberDeviceIdentity.h"
#include "Quillon/source/lang/Ptr.h"
#include "TestSupport/CloudFake/CloudFakeTest.h"

namespace identitytest {

const char kRefreshTokenKey[] = "TamberIdentityRefreshToken";

class TestAccountIdentity : public svc::IdentityLevel2
{
public:
    using IdentityLevel2::IdentityLevel2;

    std::string refreshTokenKey() override { return kRefreshTokenKey; }
    void onLoginRequired() override
    {
        throw svc::TamberLoginRequiredException("Missing or invalid refresh token, automatic login not available");
    }
};

class IdentityFixture : public testsupport::CloudFakeTest
{
protected:
    lang::Ptr<svc::TamberDeviceIdentity> makeDevice(const std::string& distributionChannel = "",
                                                    const std::string& locale = "", const std::string& definition = "",
                                                    const std::string& buildId = "")
    {
        return new svc::TamberDeviceIdentity(fake.serverUrl(), testsupport::FakeIdentityService::ClientId, "1.2.3",
                                             testsupport::FakeIdentityService::ClientSecret, locale,
                                             distributionChannel, definition, buildId);
    }

    lang::Ptr<TestAccountIdentity> makeAccount()
    {
        if (device == nullptr)
            device = makeDevice();
        return new TestAccountIdentity(device.get());
    }

    static void storeRefreshToken(const std::string& token) { svc::CloudRegistry().setValue(kRefreshTokenKey, token); }
    static std::string storedRefreshToken() { return svc::CloudRegistry().getValue(kRefreshTokenKey); }

    // The svc::Exception a call throws; code 0 and "none" when it returns.
    template <class Call>
    static svc::Exception failureOf(Call call)
    {
        try
        {
            call();
        }
        catch (const svc::Exception& e)
        {
            return e;
        }
        return svc::Exception("none", 0);
    }

    lang::Ptr<svc::TamberDeviceIdentity> device;
};

}
