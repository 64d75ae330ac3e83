/*
 * Shows and hides a network's banner and reports each step to the delegate. Whether the banner is
 * on screen is read from its superview, not kept in a flag, so present and dismiss can be called
 * again without harm to the state. During the slide out the banner still has its superview, and
 * present does nothing until it has left.
 */
#include "Client/ads/ios/SlidingBannerAdapter.h"

#include "Client/ads/ios/AdsSdkInterfaceDelegate.h"
#include "Client/ads/ios/AdsUtils.h"
#include "Client/ads/ios/BannerSlide.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/View.h"
#include "Platform/UIKit/ViewController.h"

namespace svc {
namespace ads {

void SlidingBannerAdapter::present()
{
    const std::shared_ptr<uikit::View> banner = bannerView();
    if (banner == nullptr || banner->GetSuperview() != nullptr)
        return;
    uikit::ViewController* root = AdsUtils::getRootViewController();
    if (root == nullptr || root->GetView() == nullptr)
    {
        // Nowhere to show it.
        if (m_delegate != nullptr)
            m_delegate->onAdHidden(false);
        return;
    }
    // The delegate learns the size before it hears that the ad is shown.
    sendSizeChanged();
    if (m_delegate != nullptr)
        m_delegate->onAdShown();
    attachToRoot(root);
    slideBannerIn(m_network + "BannerSlideIn", banner, *root->GetView());
}

void SlidingBannerAdapter::dismiss()
{
    const std::shared_ptr<uikit::View> banner = bannerView();
    if (banner == nullptr || banner->GetSuperview() == nullptr)
        return;
    // Weak, because the adapter may be dropped during the slide; then nobody is told.
    const std::weak_ptr<classregistry::Object> weakSelf = weak_from_this();
    slideBannerOut(m_network + "BannerSlideOut", banner, [weakSelf]() {
        const auto self = std::static_pointer_cast<SlidingBannerAdapter>(weakSelf.lock());
        if (self != nullptr && self->m_delegate != nullptr)
            self->m_delegate->onAdHidden(true);
    });
}

void SlidingBannerAdapter::sendSizeChanged()
{
    const std::shared_ptr<uikit::View> banner = bannerView();
    if (banner == nullptr || m_delegate == nullptr)
        return;
    const uikit::Rect frame = banner->GetFrame();
    const double scale = uikit::Screen::Main().GetScale();
    // Points become pixels, with fractions cut off: 320 x 50 at a scale of 2 is reported as 640 x
    // 100.
    m_delegate->onAdSizeChanged(static_cast<int>(frame.width * scale), static_cast<int>(frame.height * scale));
}

void SlidingBannerAdapter::reportReady(bool ready)
{
    if (m_delegate != nullptr)
        m_delegate->onAdReady(ready);
}

void SlidingBannerAdapter::reportClick()
{
    if (m_delegate != nullptr)
        m_delegate->onClick();
}

}
}
