// Feeds arbitrary text to what the outside networks' view reads from the
// ads service: the "sdkConfig" reader (as the whole setting, and as one
// network's "config" member for each of the five networks' adapters), the
// JSON-to-settings conversion, the zone lists and the sale amounts. Each
// must end in a state or a log line, never crash.

#include <cstdint>
#include <string>

#include "Client/ads/AdsSdkView.h"
#include "Client/ads/Networks/AdNetworkClasses.h"
#include "Client/ads/ios/AdsSdkImpl.h"
#include "Client/ads/ios/ZoneList.h"
#include "Client/apptrack/Tracelet/DecimalAmount.h"

namespace
{

class SilentListener : public svc::ads::ViewListener
{
public:
    void onViewStateChanged(svc::ads::View*, svc::Ads::State) override {}
    void onViewSizeChanged(svc::ads::View*, int, int) override {}
    void onViewClicked(svc::ads::View*, const std::string&) override {}
    void onVideoClicked(svc::ads::View*, int, const std::string&) override {}
    void onViewImpression(svc::ads::View*, const std::string&) override {}
    void onVideoCompleted(svc::ads::View*, int, const std::string&) override {}
    void onThirdPartyTracking(svc::ads::View*, const std::string&) override {}
    void onOpenUrl(svc::ads::View*, const std::string&, bool) override {}
};

void loadView(const std::string& sdkConfig, const std::string& adType)
{
    SilentListener listener;
    lang::Ptr<svc::ads::AdsSdkView> view = new svc::ads::AdsSdkView(&listener, "placement", nullptr);
    view->load({{"type", "otherSDK"}, {"adType", adType}, {"rewardable", "true"}, {"uiProperties", "{}"},
                {"sdkConfig", sdkConfig}});
    view->show();
    view->hide();
    view->unload();
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (svc::ads::registerAdNetworkClasses(), true);
    (void)registered;
    const std::string text(reinterpret_cast<const char*>(data), size);
    svc::ads::AdsSdk::Impl::jsonToDictionary(text);
    svc::ads::splitZoneList(text);
    svc::readDecimalAmount(text);
    loadView(text, "interstitial");
    for (const char* network : {"Corvel", "Meshgate", "Ringlet", "Vireo", "ZelvoAds"})
    {
        const std::string config = std::string("[{\"sdk\":\"") + network + "\",\"config\":" + text + "}]";
        loadView(config, "banner");
        loadView(config, "interstitial");
    }
    return 0;
}
