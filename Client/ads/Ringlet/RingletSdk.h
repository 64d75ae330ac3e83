#pragma once
// The Ringlet network's class ("RingletSdk", found by name) and its
// adapter: one video interstitial by app key ("appId"), or the network's
// test key for the zone "demo-interstitials". Hidden reports whether the
// video reached its end. Main thread.

#include <memory>

#include "Client/ads/ios/AdsSdkFactory.h"
#include "Platform/AdNetworks/Ringlet/Ringlet.h"

namespace svc {
namespace ads {

class RingletSdk : public classregistry::Object,
                   public AdsSdkFactory,
                   public AdsSdkInterface,
                   public ringlet::InterstitialDelegate
{
public:
    static void registerClass();
    static void unregisterClass();

    ~RingletSdk() override;

    // Banner or not, an interstitial.
    std::shared_ptr<AdsSdkInterface> createSdk(bool banner) override;

    void setDelegate(AdsSdkInterfaceDelegate* delegate) override;
    void load(const AdsSdkSettings& settings) override;
    void poke() override;
    void present() override;
    void dismiss() override;

    ringlet::Interstitial* getInterstitial() const { return m_interstitial.get(); }

private:
    void DidLoadAd(ringlet::Interstitial& ad) override;
    void DidFailToLoadAd(ringlet::Interstitial& ad, const std::string& description) override;
    void DidExpire(ringlet::Interstitial& ad) override;
    void VideoDidReachEnd(ringlet::Interstitial& ad) override;
    void WillAppear(ringlet::Interstitial&) override {}
    void DidAppear(ringlet::Interstitial& ad) override;
    void WillDisappear(ringlet::Interstitial&) override {}
    void DidDisappear(ringlet::Interstitial& ad) override;
    void DidReceiveTap(ringlet::Interstitial& ad) override;
    void WillLeaveApplication(ringlet::Interstitial&) override {}

    void reportReady(bool ready);
    void release();

    AdsSdkInterfaceDelegate* m_delegate = nullptr;
    std::shared_ptr<ringlet::Interstitial> m_interstitial;
    bool m_videoDidReachEnd = false;
};

}
}
