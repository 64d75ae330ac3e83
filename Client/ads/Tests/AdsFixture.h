#pragma once
// Tests of the ads module against the cloud fake: a fresh installation with
// the fake's ads service, an identity that the fake serves, a 960 × 640
// landscape screen at scale 1 on Wi-Fi, no advertising identifier service, the
// installation already reported (so that a new ads service sends nothing by
// itself), and the module's process-wide state forgotten before and after.

#include <memory>
#include <string>
#include <vector>

#include "Client/ads/Config.h"
#include "Client/ads/ConversionTracker.h"
#include "Client/ads/DeviceFunctions.h"
#include "Client/ads/InstallTracker.h"
#include "Client/identity/Identity.h"
#include "Platform/AdvertisingId/AdvertisingId.h"
#include "Platform/Reachability/Reachability.h"
#include "Platform/UIKit/Bundle.h"
#include "Platform/UIKit/Device.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/URLOpener.h"
#include "Quillon/source/util/RegistryAccessor.h"
#include "TestSupport/CloudFake/CloudFakeTest.h"
#include "TestSupport/CloudFake/FakeAdsService.h"

namespace adstest {

class AdsFixture : public testsupport::CloudFakeTest
{
protected:
    AdsFixture() : ads(fake)
    {
        forgetProcessState();
        reachability::SetScriptedNetworkType(reachability::NetworkType::WiFi);
        setScreen(960, 640, 1.0, uikit::kInterfaceOrientationLandscapeRight);
        markInstallationReported();
        identity = makeIdentity();
    }

    ~AdsFixture() override
    {
        identity.reset();
        forgetProcessState();
        reachability::SetScriptedNetworkType(std::nullopt);
        setScreen(960, 640, 1.0, uikit::kInterfaceOrientationLandscapeRight);
    }

    static void forgetProcessState()
    {
        svc::ads::ConversionTracker::forget();
        svc::ads::Config::resetProcessState();
        svc::ads::InstallTracker::setAppProbeEnabled(false);
        svc::ads::setUserAgentReader(nullptr);
        advertising::SetAdvertisingState(advertising::AdvertisingState());
        uikit::URLOpener::ClearRecordedURLs();
        uikit::URLOpener::SetScriptedSchemes({});
        uikit::Bundle::Main().SetInfoValue("CFBundleIdentifier", std::string());
    }

    static void setScreen(double width, double height, double scale, int orientation)
    {
        uikit::Screen::Main().SetSize(uikit::Size{width, height});
        uikit::Screen::Main().SetScale(scale);
        uikit::DeviceProfile profile = uikit::GetDeviceProfile();
        profile.orientation = orientation;
        uikit::SetDeviceProfile(profile);
    }

    static void markInstallationReported()
    {
        util::RegistryAccessor registry;
        util::RegistryAccessor::getRegistry()["ads"]["conversionTracked"] = true;
    }

    static void setAdvertising(bool trackingEnabled, const std::string& identifier)
    {
        advertising::AdvertisingState state;
        state.serviceAvailable = true;
        state.trackingEnabled = trackingEnabled;
        state.identifier = identifier;
        advertising::SetAdvertisingState(state);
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

    // The keys of a form, in order.
    static std::vector<std::string> keysOf(const testsupport::FormFields& form)
    {
        std::vector<std::string> keys;
        for (const auto& field : form)
            keys.push_back(field.first);
        return keys;
    }

    static bool hasField(const testsupport::FormFields& form, const std::string& key)
    {
        for (const auto& field : form)
            if (field.first == key)
                return true;
        return false;
    }

    testsupport::FakeAdsService ads;
    std::unique_ptr<svc::Identity> identity;
};

}
