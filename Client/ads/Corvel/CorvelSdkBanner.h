#pragma once
// The Corvel banner adapter: a 320 x 50 banner, or 728 x 90 when "HD" is in
// its zone list, that slides in at the top right of the root controller's
// view and out again over 0.7 seconds. It is never ready to a poke. A
// banner on screen leaves with its adapter. Main thread.

#include <memory>

#include "Client/ads/ios/SlidingBannerAdapter.h"
#include "Platform/AdNetworks/Corvel/Corvel.h"

namespace svc {
namespace ads {

class CorvelSdkBanner : public SlidingBannerAdapter, public corvel::BannerViewDelegate
{
public:
    CorvelSdkBanner() : SlidingBannerAdapter("Corvel") {}
    ~CorvelSdkBanner() override;

    void setDelegate(AdsSdkInterfaceDelegate* delegate) override;
    void load(const AdsSdkSettings& settings) override;
    void poke() override;

    corvel::BannerView* getBanner() const { return m_banner.get(); }

private:
    std::shared_ptr<uikit::View> bannerView() const override;
    void attachToRoot(uikit::ViewController* root) override;

    void AdViewDidReceiveAd(corvel::BannerView& view) override;
    void AdViewDidFailToReceiveAd(corvel::BannerView& view, const corvel::RequestError& error) override;
    void AdViewWillPresentScreen(corvel::BannerView&) override {}
    void AdViewWillDismissScreen(corvel::BannerView&) override {}
    void AdViewDidDismissScreen(corvel::BannerView&) override {}
    void AdViewWillLeaveApplication(corvel::BannerView& view) override;

    std::shared_ptr<corvel::BannerView> m_banner;
};

}
}
