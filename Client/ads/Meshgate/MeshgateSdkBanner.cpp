#include "Client/ads/Meshgate/MeshgateSdkBanner.h"

#include "Client/ads/Meshgate/MeshgateGlobalDelegate.h"
#include "Client/ads/ios/AdapterSettings.h"
#include "Client/ads/ios/AdsSdkInterfaceDelegate.h"
#include "Client/ads/ios/AdsUtils.h"
#include "Client/ads/ios/BannerSlide.h"
#include "Client/ads/ios/ZoneList.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/ViewController.h"

namespace svc {
namespace ads {

// Reports end their methods: the view may drop this adapter while it hears one.

void MeshgateSdkBanner::setDelegate(AdsSdkInterfaceDelegate* delegate)
{
    m_delegate = delegate;
    if (delegate == nullptr && !m_position.empty() && MeshgateGlobalDelegate::sharedInstance() != nullptr)
        MeshgateGlobalDelegate::sharedInstance()->removeDelegate(m_position);
}

void MeshgateSdkBanner::load(const AdsSdkSettings& settings)
{
    const std::vector<std::string> zones = splitZoneList(settingText(settings, "zoneId"));
    if (zones.empty())
    {
        reportReady(false);
        return;
    }
    m_position = zones[0];
    const bool hd = zones.size() >= 2 && zones[1] == "HD";
    MeshgateGlobalDelegate::startWithDcn(settingText(settings, "appId"), settingText(settings, "coppaEnabled") == "true");
    MeshgateGlobalDelegate* shared = MeshgateGlobalDelegate::sharedInstance();
    shared->addDelegate(std::static_pointer_cast<MeshgateSdkBanner>(shared_from_this()), m_position);
    m_banner = shared->bannerForPosition(m_position);
    uikit::Rect frame = m_banner->GetFrame();
    frame.width = hd ? 728.0 : 320.0;
    frame.height = hd ? 90.0 : 50.0;
    m_banner->SetFrame(frame);
    m_banner->RollOver();
}

void MeshgateSdkBanner::poke()
{
    reportReady(false);
}

void MeshgateSdkBanner::present()
{
    if (m_banner == nullptr || m_banner->GetSuperview() != nullptr)
        return;
    uikit::ViewController* root = AdsUtils::getRootViewController();
    if (root == nullptr || root->GetView() == nullptr)
    {
        // Nowhere to show it.
        if (m_delegate != nullptr)
            m_delegate->onAdHidden(false);
        return;
    }
    const std::shared_ptr<meshgate::AdView> banner = m_banner;
    sendSizeChanged();
    if (m_delegate != nullptr)
        m_delegate->onAdShown();
    meshgate::Manager::SetCurrentViewController(root);
    slideBannerIn("MeshgateBannerSlideIn", banner, *root->GetView());
}

void MeshgateSdkBanner::dismiss()
{
    if (m_banner == nullptr || m_banner->GetSuperview() == nullptr)
        return;
    const std::weak_ptr<classregistry::Object> weakSelf = weak_from_this();
    slideBannerOut("MeshgateBannerSlideOut", m_banner, [weakSelf]() {
        const auto self = std::static_pointer_cast<MeshgateSdkBanner>(weakSelf.lock());
        if (self != nullptr && self->m_delegate != nullptr)
            self->m_delegate->onAdHidden(true);
    });
}

void MeshgateSdkBanner::sendSizeChanged()
{
    if (m_banner == nullptr || m_delegate == nullptr)
        return;
    const uikit::Rect frame = m_banner->GetFrame();
    const double scale = uikit::Screen::Main().GetScale();
    m_delegate->onAdSizeChanged(static_cast<int>(frame.width * scale), static_cast<int>(frame.height * scale));
}

void MeshgateSdkBanner::adReceived()
{
    reportReady(true);
}

void MeshgateSdkBanner::failedToReceiveAd()
{
    reportReady(false);
}

void MeshgateSdkBanner::reportReady(bool ready)
{
    if (m_delegate != nullptr)
        m_delegate->onAdReady(ready);
}

}
}
