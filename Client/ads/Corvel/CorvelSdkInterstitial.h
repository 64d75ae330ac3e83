/*
 * Ties one ad object of the network to one delegate: the public methods act on the ad, and the
 * private callbacks turn its events into the delegate's reports.
 */
#pragma once
// The Corvel interstitial adapter: one full-screen ad presented from the
// root controller. Main thread.

#include <memory>

#include "Client/ads/ios/AdsSdkInterface.h"
#include "Platform/AdNetworks/Corvel/Corvel.h"

namespace svc {
namespace ads {

class CorvelSdkInterstitial : public classregistry::Object,
                              public AdsSdkInterface,
                              public corvel::InterstitialDelegate
{
public:
    ~CorvelSdkInterstitial() override;

    void setDelegate(AdsSdkInterfaceDelegate* delegate) override;
    void load(const AdsSdkSettings& settings) override;
    void poke() override;
    void present() override;
    void dismiss() override {}

    // Borrowed: null before the first load with an appId, and replaced by the next such load.
    corvel::Interstitial* getInterstitial() const { return m_interstitial.get(); }

private:
    void InterstitialDidReceiveAd(corvel::Interstitial& ad) override;
    void InterstitialDidFailToReceiveAd(corvel::Interstitial& ad, const corvel::RequestError& error) override;
    void InterstitialWillPresentScreen(corvel::Interstitial& ad) override;
    void InterstitialWillDismissScreen(corvel::Interstitial&) override {}
    void InterstitialDidDismissScreen(corvel::Interstitial& ad) override;
    void InterstitialWillLeaveApplication(corvel::Interstitial& ad) override;

    // Not owned; null means that nobody listens, so it is checked before each report.
    AdsSdkInterfaceDelegate* m_delegate = nullptr;
    // Shared so that present() can hold the ad through its own call.
    std::shared_ptr<corvel::Interstitial> m_interstitial;
};

}
}
