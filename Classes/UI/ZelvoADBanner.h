#pragma once
// The platform's banner ad over the game view: placed by a layout code, hidden below the parent
// until shown, laid out again when the interface turns, and its events reported to script code
// through the deferred platform events. While an ad opened inside the application is shown the
// engine is paused. Nothing in the program makes one yet (the script-level ad classes that would
// are not part of it). Main thread.
//
// Layout code: -1 is manual (the centre comes from PositionForUserLayout); otherwise bits 0-1 give
// the vertical place and bits 2-3 the horizontal one, each 0 top or left, 1 bottom or right,
// 2 centre, 3 manual. A standard banner reads only bit 0 and is always centred across.

#include <memory>

#include "Platform/Ads/BannerView.h"
#include "Platform/UIKit/Geometry.h"

namespace uikit
{
class View;
}

class ZelvoADBanner : private ads::BannerViewDelegate
{
public:
    // The banner (ad type 0 the standard banner, 1 the medium rectangle) goes into the parent.
    ZelvoADBanner(uikit::View* parent, int layout, int type = ads::kAdTypeBanner);
    ~ZelvoADBanner();
    ZelvoADBanner(const ZelvoADBanner&) = delete;
    ZelvoADBanner& operator=(const ZelvoADBanner&) = delete;

    void LayoutBanner(int layout);
    void PositionForUserLayout(uikit::Point center);
    // Hiding moves the banner below the parent; the view stays unhidden.
    void ShowBanner(bool show);
    bool AdVisible() const { return m_ShowingBanner; }
    ads::BannerView* GetView() const { return m_View.get(); }

private:
    void InitImpl(uikit::View* parent, int layout, int type);
    double LayoutXImpl(const uikit::View& parent) const;
    double LayoutYImpl(const uikit::View& parent) const;
    void LayoutBannerImpl();
    void OrientBannerImpl(int) {}
    void OrientationWillChange();
    void OrientationDidChange(const void* view);
    bool IsMediumRectangle() const { return m_AdType == ads::kAdTypeMediumRectangle; }

    bool BannerViewActionShouldBegin(ads::BannerView& banner, bool willLeaveApplication) override;
    void BannerViewActionDidFinish(ads::BannerView& banner) override;
    void BannerViewDidLoadAd(ads::BannerView& banner) override;
    void BannerViewDidFailToReceiveAd(ads::BannerView& banner, const std::string& errorDescription) override;

    std::unique_ptr<ads::BannerView> m_View;
    uikit::Point m_UserLayoutCenter;
    int m_BannerLayout = 0;
    bool m_ShowingBanner = false;
    int m_AdType = ads::kAdTypeBanner;
};
