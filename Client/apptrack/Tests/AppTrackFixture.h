/*
 * Gives app-tracking tests an identity that talks to the cloud fake, and two helpers over it. The
 * constructor builds the identity from the fake's server address and client credentials; a test
 * then writes the session configuration if it needs one, and makes its services with that
 * identity.
 */
#pragma once
// What the app-tracking tests share: an identity of the cloud fake whose
// session configuration the test writes, and services made over it.

#include <memory>
#include <string>

#include "Client/apptrack/AppTrack.h"
#include "Client/core/Configuration.h"
#include "Client/identity/Identity.h"
#include "Client/identity/IdentityImpl.h"
#include "Quillon/source/util/JSON.h"
#include "TestSupport/CloudFake/CloudFakeTest.h"
#include "TestSupport/CloudFake/FakeIdentityService.h"

namespace apptracktest {

class AppTrackFixture : public testsupport::CloudFakeTest
{
protected:
    AppTrackFixture()
    {
        svc::Identity::Params params;
        params.serverUrl = fake.serverUrl();
        params.clientId = testsupport::FakeIdentityService::ClientId;
        params.clientVersion = "1.2.3";
        params.clientSecret = testsupport::FakeIdentityService::ClientSecret;
        params.locale = "en";
        identity = std::make_unique<svc::Identity>(params);
    }

    // Reads the JSON straight into the identity's configuration, with no session request. The
    // tests call it before make, so that the package's switch is in place when the service is
    // made.
    void setSessionConfiguration(const std::string& json)
    {
        util::JSON object;
        object.parse(json);
        identity->getImpl()->getConfiguration().readConfiguration(object);
    }

    // With the defaults, an adapter is loaded with app, publisher and debug mode off.
    std::unique_ptr<svc::AppTrack> make(const std::string& sdkName, const std::string& appId = "app",
                                        const std::string& publisherId = "publisher", bool debugMode = false)
    {
        svc::AppTrack::Params params;
        params.sdkName = sdkName;
        params.appId = appId;
        params.publisherId = publisherId;
        params.debugMode = debugMode;
        return std::make_unique<svc::AppTrack>(identity.get(), params);
    }

    std::unique_ptr<svc::Identity> identity;
};

}
