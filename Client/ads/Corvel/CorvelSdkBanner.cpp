/*
 * Makes a new banner view for each load that has an appId and turns the view's callbacks into the
 * base class's ready and click reports. The settings pass from load() through
 * CorvelSdk::createRequest() into the view, whose answer comes back through the AdView methods.
 * This adapter is the view's delegate, so that link is cut before a view is given up.
 */
#include "Client/ads/Corvel/CorvelSdkBanner.h"

#include <algorithm>

#include "Client/ads/Corvel/CorvelSdk.h"
#include "Client/ads/ios/AdapterSettings.h"
#include "Client/ads/ios/AdsSdkInterfaceDelegate.h"
#include "Client/ads/ios/AdsUtils.h"
#include "Client/ads/ios/ZoneList.h"
#include "Platform/UIKit/ViewController.h"
#include "Quillon/source/lang/Log.h"

namespace svc {
namespace ads {

namespace {

const char* const BannerTag = "Ads/CorvelSdkBanner";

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
    // Without a listener the view's reports stop as well; only the next load() makes this adapter
    // a view's delegate again.
    if (delegate == nullptr && m_banner != nullptr)
        m_banner->SetDelegate(nullptr);
}

void CorvelSdkBanner::load(const AdsSdkSettings& settings)
{
    const std::string appId = settingText(settings, "appId");
    if (appId.empty())
    {
        lang::log::write(BannerTag, lang::log::Error, "invalid appId");
        reportReady(false);
        return;
    }
    const std::vector<std::string> zones = splitZoneList(settingText(settings, "zoneId"));
    // "HD" counts anywhere in the list, but only as a whole entry in capitals.
    const bool hd = std::find(zones.begin(), zones.end(), "HD") != zones.end();
    if (m_banner != nullptr)
    {
        // The callbacks don't look at which view is calling, so a late answer from the old view
        // would pass for the new banner's.
        m_banner->SetDelegate(nullptr);
        m_banner->RemoveFromSuperview();
    }
    m_banner = std::make_shared<corvel::BannerView>(hd ? corvel::AdSizeFromSize(728, 90) : corvel::AdSizeFromSize(320, 50));
    m_banner->SetAdUnitID(appId);
    m_banner->SetDelegate(this);
    // Only the first entry reaches createRequest(): "demo-banners" further down the list sets no
    // test device.
    const std::optional<std::string> first = zones.empty() ? std::nullopt : std::optional<std::string>(zones.front());
    const corvel::Request request = CorvelSdk::createRequest(first, settingText(settings, "coppaEnabled") == "true");
    m_banner->SetRootViewController(AdsUtils::getRootViewController());
    m_banner->LoadRequest(request);
}

void CorvelSdkBanner::poke()
{
    reportReady(false);
}

std::shared_ptr<uikit::View> CorvelSdkBanner::bannerView() const
{
    return m_banner;
}

void CorvelSdkBanner::attachToRoot(uikit::ViewController* root)
{
    m_banner->SetRootViewController(root);
}

void CorvelSdkBanner::AdViewDidReceiveAd(corvel::BannerView&)
{
    reportReady(true);
}

void CorvelSdkBanner::AdViewDidFailToReceiveAd(corvel::BannerView&, const corvel::RequestError& error)
{
    lang::log::write(BannerTag, lang::log::Error, "failed to receive a banner. code: %d", error.code);
    reportReady(false);
}

void CorvelSdkBanner::AdViewWillLeaveApplication(corvel::BannerView&)
{
    reportClick();
}

}
}
