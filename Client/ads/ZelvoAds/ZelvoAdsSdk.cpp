/*
 * Adapts the network's shared Sdk to the ads SDK interface. load registers the adapter with the
 * process-wide SdkDelegate, which calls back into it with fetch and playback reports; these go on
 * to the view's delegate as ready, shown and hidden. present makes this adapter the current one
 * before showing, or the playback reports would not find it.
 */
#include "Client/ads/ZelvoAds/ZelvoAdsSdk.h"

#include <memory>

#include "Client/ads/ZelvoAds/SdkDelegate.h"
#include "Client/ads/ios/AdapterSettings.h"
#include "Client/ads/ios/AdsSdkInterfaceDelegate.h"
#include "Client/ads/ios/AdsUtils.h"

namespace svc {
namespace ads {

// Reports end their methods: the view may drop this adapter while it hears one.

namespace {

std::unique_ptr<SdkDelegate>& sdkDelegate()
{
    static std::unique_ptr<SdkDelegate>* instance = new std::unique_ptr<SdkDelegate>();
    return *instance;
}

}

void ZelvoAdsSdk::registerClass()
{
    classregistry::registerClass("ZelvoAdsSdk", []() { return std::make_shared<ZelvoAdsSdk>(); },
                                 {AdsSdkFactoryProtocol});
}

void ZelvoAdsSdk::unregisterClass()
{
    classregistry::unregisterClass("ZelvoAdsSdk");
}

void ZelvoAdsSdk::forgetProcessState()
{
    // The network holds a bare pointer to the receiver, so it is reset before the receiver is
    // deleted.
    zelvoads::control::Reset();
    sdkDelegate() = nullptr;
}

std::shared_ptr<AdsSdkInterface> ZelvoAdsSdk::createSdk(bool)
{
    return std::make_shared<ZelvoAdsSdk>();
}

void ZelvoAdsSdk::setDelegate(AdsSdkInterfaceDelegate* delegate)
{
    m_delegate = delegate;
    if (delegate == nullptr && sdkDelegate() != nullptr)
        sdkDelegate()->removeDelegate(this);
}

void ZelvoAdsSdk::load(const AdsSdkSettings& settings)
{
    const std::optional<std::string> appId = findSetting(settings, "appId");
    const std::optional<std::string> zoneId = findSetting(settings, "zoneId");
    if (!appId || !zoneId)
    {
        reportReady(false);
        return;
    }
    m_zoneId = *zoneId;
    m_zelvoAdsSdk = &zelvoads::Sdk::SharedInstance();
    const auto self = std::static_pointer_cast<ZelvoAdsSdk>(shared_from_this());
    if (sdkDelegate() == nullptr)
    {
        sdkDelegate().reset(new SdkDelegate());
        m_zelvoAdsSdk->SetDelegate(sdkDelegate().get());
        // Receiver and adapter are both in place before Start, so a report made during that call
        // finds them.
        sdkDelegate()->addDelegate(self);
        m_zelvoAdsSdk->Start(*appId);
        return;
    }
    sdkDelegate()->addDelegate(self);
    // When nothing can be shown yet no report is made; the next fetch result brings it.
    if (m_zelvoAdsSdk->CanShowAds())
        fetchCompleted();
}

void ZelvoAdsSdk::poke()
{
    // Not ready before the first load that has both settings, as the Sdk pointer is still null.
    reportReady(m_zelvoAdsSdk != nullptr && m_zelvoAdsSdk->CanShowAds());
}

void ZelvoAdsSdk::present()
{
    if (m_zelvoAdsSdk == nullptr || !m_zelvoAdsSdk->CanShowAds() || sdkDelegate() == nullptr)
        return;
    sdkDelegate()->setCurrentDelegate(this);
    // Reset for each showing, so that a video hidden without a completion report does not inherit
    // the previous result.
    m_adCompleted = false;
    // The adapters share one Sdk, so the zone is set at each presentation and not once in load.
    m_zelvoAdsSdk->SetZone(m_zoneId);
    m_zelvoAdsSdk->SetViewController(AdsUtils::getRootViewController());
    if (m_zelvoAdsSdk->Show())
        return;
    sdkDelegate()->setCurrentDelegate(nullptr);
    if (m_delegate != nullptr)
        m_delegate->onAdHidden(false);
}

void ZelvoAdsSdk::dismiss()
{
    if (m_zelvoAdsSdk != nullptr)
        m_zelvoAdsSdk->Hide();
}

void ZelvoAdsSdk::fetchCompleted()
{
    reportReady(true);
}

void ZelvoAdsSdk::fetchFailed()
{
    reportReady(false);
}

void ZelvoAdsSdk::videoCompleted(bool skipped)
{
    // Only remembered here; willHide passes it on, so the completion report has to come before the
    // hide report for the video to count as seen.
    m_adCompleted = !skipped;
}

void ZelvoAdsSdk::willShow()
{
    if (m_delegate != nullptr)
        m_delegate->onAdShown();
}

void ZelvoAdsSdk::willHide()
{
    if (m_delegate != nullptr)
        m_delegate->onAdHidden(m_adCompleted);
}

void ZelvoAdsSdk::reportReady(bool ready)
{
    if (m_delegate != nullptr)
        m_delegate->onAdReady(ready);
}

}
}
