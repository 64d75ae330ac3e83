#include "Client/ads/Corvel/CorvelSdkBanner.h"

#include <algorithm>

#include "Client/ads/Corvel/CorvelSdk.h"
#include "Client/ads/ios/AdapterSettings.h"
#include "Client/ads/ios/AdsSdkInterfaceDelegate.h"
#include "Client/ads/ios/AdsUtils.h"
#include "Client/ads/ios/BannerSlide.h"
#include "Client/ads/ios/ZoneList.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/ViewController.h"
#include "Quillon/source/lang/Log.h"

namespace svc {
namespace ads {

// Reports end their methods: the view may drop this adapter while it hears
// one (whoever called the adapter holds it until the call returns).

namespace {

const char* const BannerTag = "Ads/CorvelSdkBanner";
const char* const BannerSource = "source/tamber/ads/Corvel/CorvelSdkBanner";

}

CorvelSdkBanner::~CorvelSdkBanner()
{
    if (m_banner == nullptr)
        return;
    m_banner->SetDelegate(nullptr);
    // A banner left on screen would have nobody to take it away.
    m_banner->RemoveFromSuperview();
}

void CorvelSdkBanner::setDelegate(AdsSdkInterfaceDelegate* delegate)
{
    m_delegate = delegate;
    if (delegate == nullptr && m_banner != nullptr)
        m_banner->SetDelegate(nullptr);
}

void CorvelSdkBanner::load(const AdsSdkSettings& settings)
{
    const std::string appId = settingText(settings, "appId");
    if (appId.empty())
    {
        lang::log::print(BannerTag, BannerSource, "-[CorvelSdkBanner load:]", __LINE__, lang::log::Error, "invalid appId");
        if (m_delegate != nullptr)
            m_delegate->onAdReady(false);
        return;
    }
    const std::vector<std::string> zones = splitZoneList(settingText(settings, "zoneId"));
    const bool hd = std::find(zones.begin(), zones.end(), "HD") != zones.end();
    if (m_banner != nullptr)
    {
        m_banner->SetDelegate(nullptr);
        m_banner->RemoveFromSuperview();
    }
    m_banner = std::make_shared<corvel::BannerView>(hd ? corvel::AdSizeFromSize(728, 90) : corvel::AdSizeFromSize(320, 50));
    m_banner->SetAdUnitID(appId);
    m_banner->SetDelegate(this);
    const std::optional<std::string> first = zones.empty() ? std::nullopt : std::optional<std::string>(zones.front());
    const corvel::Request request = CorvelSdk::createRequest(first, settingText(settings, "coppaEnabled") == "true");
    m_banner->SetRootViewController(AdsUtils::getRootViewController());
    m_banner->LoadRequest(request);
}

void CorvelSdkBanner::poke()
{
    if (m_delegate != nullptr)
        m_delegate->onAdReady(false);
}

void CorvelSdkBanner::present()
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
    const std::shared_ptr<corvel::BannerView> banner = m_banner;
    const uikit::Rect frame = banner->GetFrame();
    const double scale = uikit::Screen::Main().GetScale();
    if (m_delegate != nullptr)
        m_delegate->onAdSizeChanged(static_cast<int>(frame.width * scale), static_cast<int>(frame.height * scale));
    if (m_delegate != nullptr)
        m_delegate->onAdShown();
    banner->SetRootViewController(root);
    slideBannerIn("CorvelBannerSlideIn", banner, *root->GetView());
}

void CorvelSdkBanner::dismiss()
{
    if (m_banner == nullptr || m_banner->GetSuperview() == nullptr)
        return;
    const std::weak_ptr<classregistry::Object> weakSelf = weak_from_this();
    slideBannerOut("CorvelBannerSlideOut", m_banner, [weakSelf]() {
        const auto self = std::static_pointer_cast<CorvelSdkBanner>(weakSelf.lock());
        if (self != nullptr && self->m_delegate != nullptr)
            self->m_delegate->onAdHidden(true);
    });
}

void CorvelSdkBanner::AdViewDidReceiveAd(corvel::BannerView&)
{
    if (m_delegate != nullptr)
        m_delegate->onAdReady(true);
}

void CorvelSdkBanner::AdViewDidFailToReceiveAd(corvel::BannerView&, const corvel::RequestError& error)
{
    lang::log::print(BannerTag, BannerSource, "-[CorvelSdkBanner adView:didFailToReceiveAdWithError:]", __LINE__, lang::log::Error,
                     "failed to receive a banner. code: %d", error.code);
    if (m_delegate != nullptr)
        m_delegate->onAdReady(false);
}

void CorvelSdkBanner::AdViewWillLeaveApplication(corvel::BannerView&)
{
    if (m_delegate != nullptr)
        m_delegate->onClick();
}

}
}
