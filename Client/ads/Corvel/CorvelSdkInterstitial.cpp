/*
 * Drives one full-screen ad from load to dismissal and passes what happens to it on to the
 * delegate. load() makes the ad object and sends the request, the ad's callbacks report readiness,
 * and present() shows the ad if it is ready. A load that lacks an appId reports not ready and
 * leaves an earlier ad as it was.
 */
#include "Client/ads/Corvel/CorvelSdkInterstitial.h"

#include "Client/ads/Corvel/CorvelSdk.h"
#include "Client/ads/ios/AdapterSettings.h"
#include "Client/ads/ios/AdsSdkInterfaceDelegate.h"
#include "Client/ads/ios/AdsUtils.h"
#include "Quillon/source/lang/Log.h"

namespace svc {
namespace ads {

// Reports end their methods: the view may drop this adapter while it hears one.

namespace {

const char* const InterstitialTag = "Ads/CorvelSdkInterstitial";

}

CorvelSdkInterstitial::~CorvelSdkInterstitial()
{
    // The ad may outlive the adapter, for instance through the reference present() holds, and must
    // not call back into it then.
    if (m_interstitial != nullptr)
        m_interstitial->SetDelegate(nullptr);
}

void CorvelSdkInterstitial::setDelegate(AdsSdkInterfaceDelegate* delegate)
{
    m_delegate = delegate;
    if (delegate == nullptr && m_interstitial != nullptr)
        m_interstitial->SetDelegate(nullptr);
}

void CorvelSdkInterstitial::load(const AdsSdkSettings& settings)
{
    const std::string appId = settingText(settings, "appId");
    if (appId.empty())
    {
        lang::log::write(InterstitialTag, lang::log::Error, "invalid appid");
        if (m_delegate != nullptr)
            m_delegate->onAdReady(false);
        return;
    }
    if (m_interstitial != nullptr)
        m_interstitial->SetDelegate(nullptr);
    m_interstitial = std::make_shared<corvel::Interstitial>(appId);
    m_interstitial->SetDelegate(this);
    // The zone setting goes in whole, not split into a list as the banner does it. "coppaEnabled"
    // is on only for the exact text "true".
    m_interstitial->LoadRequest(
        CorvelSdk::createRequest(findSetting(settings, "zoneId"), settingText(settings, "coppaEnabled") == "true"));
}

void CorvelSdkInterstitial::poke()
{
    // Answers from the ad's state at this moment and starts no load; before the first successful
    // load() the answer is false.
    if (m_delegate != nullptr)
        m_delegate->onAdReady(m_interstitial != nullptr && m_interstitial->IsReady());
}

void CorvelSdkInterstitial::present()
{
    uikit::ViewController* root = AdsUtils::getRootViewController();
    // Each of the three can stop the show. The false tells the delegate that nothing was shown,
    // while a dismissed ad reports true.
    if (m_interstitial == nullptr || !m_interstitial->IsReady() || root == nullptr)
    {
        if (m_delegate != nullptr)
            m_delegate->onAdHidden(false);
        return;
    }
    // A report heard during the call may drop this adapter or load another ad; the local reference
    // keeps the presented one alive until the call returns.
    const std::shared_ptr<corvel::Interstitial> interstitial = m_interstitial;
    interstitial->PresentFromRootViewController(root);
}

void CorvelSdkInterstitial::InterstitialDidReceiveAd(corvel::Interstitial&)
{
    if (m_delegate != nullptr)
        m_delegate->onAdReady(true);
}

void CorvelSdkInterstitial::InterstitialDidFailToReceiveAd(corvel::Interstitial&, const corvel::RequestError& error)
{
    lang::log::write(InterstitialTag, lang::log::Error, "failed to receive an interstitial. code: %d", error.code);
    if (m_delegate != nullptr)
        m_delegate->onAdReady(false);
}

void CorvelSdkInterstitial::InterstitialWillPresentScreen(corvel::Interstitial&)
{
    if (m_delegate != nullptr)
        m_delegate->onAdShown();
}

void CorvelSdkInterstitial::InterstitialDidDismissScreen(corvel::Interstitial&)
{
    if (m_delegate != nullptr)
        m_delegate->onAdHidden(true);
}

void CorvelSdkInterstitial::InterstitialWillLeaveApplication(corvel::Interstitial&)
{
    if (m_delegate != nullptr)
        m_delegate->onClick();
}

}
}
