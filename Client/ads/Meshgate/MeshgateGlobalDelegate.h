#pragma once
// The one receiver of the Meshgate manager's reports, made when the network
// starts: the first DCN and child-directed flag stand for the whole process.
// It keeps the ad views and interstitials by position (shared by every
// adapter of the position), the banner adapter of each position, and one
// InterstitialDelegate per interstitial position. Main thread.

#include <map>
#include <memory>
#include <string>

#include "Platform/AdNetworks/Meshgate/Meshgate.h"

namespace svc {
namespace ads {

class InterstitialDelegate;
class MeshgateSdkBanner;
class MeshgateSdkInterstitial;

class MeshgateGlobalDelegate : public meshgate::ManagerDelegate
{
public:
    // Null until startWithDcn has run.
    static MeshgateGlobalDelegate* sharedInstance();
    // Starts the network once; later calls change nothing.
    static void startWithDcn(const std::string& dcn, bool coppa);
    // Tests.
    static void forgetSharedInstance();

    // Held until removeDelegate with the position.
    void addDelegate(const std::shared_ptr<MeshgateSdkBanner>& adapter, const std::string& position);
    void removeDelegate(const std::string& position);
    std::shared_ptr<meshgate::AdView> bannerForPosition(const std::string& position);
    // The position's interstitial, with the adapter added to its InterstitialDelegate.
    std::shared_ptr<meshgate::Interstitial> interstitialForPosition(
        const std::string& position, const std::shared_ptr<MeshgateSdkInterstitial>& adapter);
    // The adapter becomes current where it is registered; elsewhere none is.
    void setCurrentInterstitialDelegate(const MeshgateSdkInterstitial* adapter);
    void removeInterstitialDelegate(const MeshgateSdkInterstitial* adapter);

    void FillBrindleDictionary(meshgate::Dictionary& dictionary) override;
    void FillTallowLocationDictionary(meshgate::Dictionary& dictionary) override;
    void AdReceived(meshgate::AdView& view, const std::string& position) override;
    void FailedToReceiveAd(const std::string& position) override;

private:
    std::shared_ptr<MeshgateSdkBanner> bannerAdapter(const std::string& position) const;

    std::map<std::string, std::shared_ptr<MeshgateSdkBanner>> m_delegates;
    // Kept apart by kind, so that a position used for both gets one of each.
    std::map<std::string, std::shared_ptr<meshgate::AdView>> m_bannerViews;
    std::map<std::string, std::shared_ptr<meshgate::Interstitial>> m_interstitials;
    std::map<std::string, std::shared_ptr<InterstitialDelegate>> m_interstitialDelegates;
};

}
}
