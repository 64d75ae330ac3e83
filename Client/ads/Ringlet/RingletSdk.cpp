/*
 * Connects the ads view's adapter interface to a Ringlet interstitial. load obtains an instance
 * with this adapter as its delegate, and the network's callbacks are passed on as ready, shown,
 * click and hidden reports. poke, present and dismiss work on the instance in m_interstitial, so
 * they need an earlier load; without one, poke reports not ready, present reports hidden and
 * dismiss does nothing. The end of the video is only noted in a flag, which goes out with the
 * hidden report.
 */
#include "Client/ads/Ringlet/RingletSdk.h"

#include "Client/ads/ios/AdapterSettings.h"
#include "Client/ads/ios/AdsSdkInterfaceDelegate.h"
#include "Client/ads/ios/AdsUtils.h"
#include "Quillon/source/lang/Log.h"

namespace svc {
namespace ads {

// Reports end their methods: the view may drop this adapter while it hears one.

namespace {

const char* const RingletTag = "RingletSdk";

}

void RingletSdk::registerClass()
{
    classregistry::registerClass("RingletSdk", []() { return std::make_shared<RingletSdk>(); },
                                 {AdsSdkFactoryProtocol});
}

void RingletSdk::unregisterClass()
{
    classregistry::unregisterClass("RingletSdk");
}

RingletSdk::~RingletSdk()
{
    release();
}

void RingletSdk::release()
{
    if (m_interstitial == nullptr)
        return;
    // The registry call needs the pointer, so it comes before the reset. The delegate is cleared
    // because another owner, such as the local copy in present, may keep the interstitial alive
    // after this adapter has gone.
    ringlet::Interstitial::RemoveSharedInstance(m_interstitial.get());
    m_interstitial->SetDelegate(nullptr);
    m_interstitial = nullptr;
}

std::shared_ptr<AdsSdkInterface> RingletSdk::createSdk(bool)
{
    return std::make_shared<RingletSdk>();
}

void RingletSdk::setDelegate(AdsSdkInterfaceDelegate* delegate)
{
    m_delegate = delegate;
    // Clearing the delegate also cuts off the network's callbacks. Setting a new one does not
    // reconnect them; that takes another load.
    if (delegate == nullptr && m_interstitial != nullptr)
        m_interstitial->SetDelegate(nullptr);
}

void RingletSdk::reportReady(bool ready)
{
    if (m_delegate != nullptr)
        m_delegate->onAdReady(ready);
}

void RingletSdk::load(const AdsSdkSettings& settings)
{
    std::string appKey = settingText(settings, "appId");
    // The demonstration zone wins over any appId in the settings, even one that is not empty.
    if (settingText(settings, "zoneId") == "demo-interstitials")
        appKey = ringlet::kTestAppKeyInterstitial;
    if (appKey.empty())
    {
        lang::log::write(RingletTag, lang::log::Error, "invalid appid");
        reportReady(false);
        return;
    }
    // The old instance is detached before a new one is requested, so its late callbacks cannot be
    // taken for the new ad's. A load without a key returned earlier and leaves the old instance in
    // place.
    release();
    m_interstitial = ringlet::Interstitial::InterstitialWithAppKey(appKey, this);
    if (m_interstitial == nullptr)
    {
        reportReady(false);
        return;
    }
    ringlet::SetDoNotLoadVideoWithoutWiFi(false);
    // From here on m_interstitial, and not the shared registry, holds the instance for this
    // adapter.
    ringlet::Interstitial::RemoveSharedInstance(m_interstitial.get());
    // A ready ad is reported from within load. Otherwise the answer comes later, through DidLoadAd
    // or DidFailToLoadAd.
    if (m_interstitial->IsReady())
    {
        reportReady(true);
        return;
    }
    m_interstitial->LoadAd();
}

void RingletSdk::poke()
{
    reportReady(m_interstitial != nullptr && m_interstitial->IsReady());
}

void RingletSdk::present()
{
    uikit::ViewController* root = AdsUtils::getRootViewController();
    // Without a ready ad or a root controller the caller still gets an answer, a hidden report
    // with no shown before it.
    if (m_interstitial == nullptr || !m_interstitial->IsReady() || root == nullptr)
    {
        if (m_delegate != nullptr)
            m_delegate->onAdHidden(false);
        return;
    }
    // The local copy keeps the interstitial alive during the call: a report may lead to this
    // adapter being dropped, and release would then give up m_interstitial.
    const std::shared_ptr<ringlet::Interstitial> interstitial = m_interstitial;
    interstitial->ShowFromViewController(root, true);
}

void RingletSdk::dismiss()
{
    if (m_interstitial == nullptr)
        return;
    // Held for the same reason as in present, since the ad's disappearance may be reported during
    // this call.
    const std::shared_ptr<ringlet::Interstitial> interstitial = m_interstitial;
    interstitial->DismissAnimated(true);
}

void RingletSdk::DidLoadAd(ringlet::Interstitial&)
{
    reportReady(true);
}

void RingletSdk::DidFailToLoadAd(ringlet::Interstitial&, const std::string& description)
{
    lang::log::write(RingletTag, lang::log::Error, "failed to load Ringlet interstitial. %s", description.c_str());
    reportReady(false);
}

void RingletSdk::DidExpire(ringlet::Interstitial&)
{
    reportReady(false);
}

void RingletSdk::VideoDidReachEnd(ringlet::Interstitial&)
{
    // Nothing is sent yet. DidDisappear passes the flag on, so a video closed before its end is
    // reported as hidden with false.
    m_videoDidReachEnd = true;
}

void RingletSdk::DidAppear(ringlet::Interstitial&)
{
    if (m_delegate != nullptr)
        m_delegate->onAdShown();
}

void RingletSdk::DidDisappear(ringlet::Interstitial&)
{
    if (m_delegate != nullptr)
        m_delegate->onAdHidden(m_videoDidReachEnd);
}

void RingletSdk::DidReceiveTap(ringlet::Interstitial&)
{
    if (m_delegate != nullptr)
        m_delegate->onClick();
}

}
}
