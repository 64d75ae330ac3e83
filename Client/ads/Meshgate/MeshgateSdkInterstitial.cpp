/*
 * Takes the interstitial of a position from the shared receiver, asks it for an ad and passes the
 * network's events on to the delegate as ready, shown and hidden. Since the position's adapters
 * share one interstitial, an adapter can also hear of an ad that another one asked for. Before a
 * successful load, poke and present report failure.
 */
#include "Client/ads/Meshgate/MeshgateSdkInterstitial.h"

#include "Client/ads/Meshgate/MeshgateGlobalDelegate.h"
#include "Client/ads/ios/AdapterSettings.h"
#include "Client/ads/ios/AdsSdkInterfaceDelegate.h"
#include "Client/ads/ios/AdsUtils.h"

namespace svc {
namespace ads {

// Reports end their methods: the view may drop this adapter while it hears one.

void MeshgateSdkInterstitial::setDelegate(AdsSdkInterfaceDelegate* delegate)
{
    m_delegate = delegate;
    if (delegate == nullptr && MeshgateGlobalDelegate::sharedInstance() != nullptr)
        MeshgateGlobalDelegate::sharedInstance()->removeInterstitialDelegate(this);
}

void MeshgateSdkInterstitial::load(const AdsSdkSettings& settings)
{
    const std::optional<std::string> position = findSetting(settings, "zoneId");
    // The text is not split: "full, screen" is one position, comma included. Without the setting
    // the method returns before the network is started.
    if (!position)
    {
        reportReady(false);
        return;
    }
    MeshgateGlobalDelegate::startWithDcn(settingText(settings, "appId"), settingText(settings, "coppaEnabled") == "true");
    meshgate::Manager::SetCurrentViewController(AdsUtils::getRootViewController());
    m_interstitial = MeshgateGlobalDelegate::sharedInstance()->interstitialForPosition(
        *position, std::static_pointer_cast<MeshgateSdkInterstitial>(shared_from_this()));
    // The ad may have been loaded for another adapter of the position; it is then reported at once
    // and no request is made.
    if (m_interstitial->IsAdLoaded())
    {
        reportReady(true);
        return;
    }
    m_interstitial->GetAd();
}

void MeshgateSdkInterstitial::poke()
{
    reportReady(m_interstitial != nullptr && m_interstitial->IsAdLoaded());
}

void MeshgateSdkInterstitial::present()
{
    if (m_interstitial == nullptr)
    {
        reportHidden(false);
        return;
    }
    meshgate::Manager::SetCurrentViewController(AdsUtils::getRootViewController());
    // Chosen before Show, so that the events of this showing find this adapter as the current one.
    MeshgateGlobalDelegate::sharedInstance()->setCurrentInterstitialDelegate(this);
    // The local copy keeps the interstitial alive through Show, even if an event makes the
    // delegate drop this adapter and with it m_interstitial.
    const std::shared_ptr<meshgate::Interstitial> interstitial = m_interstitial;
    interstitial->Show();
}

void MeshgateSdkInterstitial::ready()
{
    reportReady(true);
}

void MeshgateSdkInterstitial::failedToReceive()
{
    reportReady(false);
}

void MeshgateSdkInterstitial::willBegin()
{
    if (m_delegate != nullptr)
        m_delegate->onAdShown();
}

void MeshgateSdkInterstitial::didClose()
{
    reportHidden(true);
}

void MeshgateSdkInterstitial::displayError()
{
    reportHidden(false);
}

void MeshgateSdkInterstitial::reportReady(bool ready)
{
    if (m_delegate != nullptr)
        m_delegate->onAdReady(ready);
}

void MeshgateSdkInterstitial::reportHidden(bool completed)
{
    if (m_delegate != nullptr)
        m_delegate->onAdHidden(completed);
}

}
}
