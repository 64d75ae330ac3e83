/*
 * Turns a zone list into a position and a frame size, takes that position's ad view from the
 * shared receiver and asks it for an ad. The answer comes back through the receiver to adReceived
 * or failedToReceiveAd. Clearing the delegate ends the registration that load made.
 */
#include "Client/ads/Meshgate/MeshgateSdkBanner.h"

#include "Client/ads/Meshgate/MeshgateGlobalDelegate.h"
#include "Client/ads/ios/AdapterSettings.h"
#include "Client/ads/ios/AdsSdkInterfaceDelegate.h"
#include "Client/ads/ios/AdsUtils.h"
#include "Client/ads/ios/ZoneList.h"
#include "Platform/UIKit/ViewController.h"

namespace svc {
namespace ads {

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
    // For example "top, HD" gives the position "top" at 728 x 90, while "HD,top" gives the
    // position "HD" at 320 x 50, since the size looks at the second item alone.
    m_position = zones[0];
    const bool hd = zones.size() >= 2 && zones[1] == "HD";
    // Must come before sharedInstance, which is null until the network has been started.
    MeshgateGlobalDelegate::startWithDcn(settingText(settings, "appId"), settingText(settings, "coppaEnabled") == "true");
    MeshgateGlobalDelegate* shared = MeshgateGlobalDelegate::sharedInstance();
    // Registered before RollOver asks for an ad, so that the answer finds this adapter.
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

std::shared_ptr<uikit::View> MeshgateSdkBanner::bannerView() const
{
    return m_banner;
}

void MeshgateSdkBanner::attachToRoot(uikit::ViewController* root)
{
    meshgate::Manager::SetCurrentViewController(root);
}

void MeshgateSdkBanner::adReceived()
{
    reportReady(true);
}

void MeshgateSdkBanner::failedToReceiveAd()
{
    reportReady(false);
}

}
}
