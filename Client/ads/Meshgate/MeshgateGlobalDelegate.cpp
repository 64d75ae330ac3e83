/*
 * Keeps, by position name, the banner views, the interstitials and the adapters that use them, and
 * is the delegate the Meshgate manager is started with. A banner report is looked up by its
 * position and passed to the one adapter registered there. An interstitial's reports go to its
 * position's InterstitialDelegate instead, which serves several adapters. startWithDcn() has to
 * run first, as sharedInstance() is null until then.
 */
#include "Client/ads/Meshgate/MeshgateGlobalDelegate.h"

#include "Client/ads/Meshgate/InterstitialDelegate.h"
#include "Client/ads/Meshgate/MeshgateSdkBanner.h"

namespace svc {
namespace ads {

namespace {

std::unique_ptr<MeshgateGlobalDelegate>& shared()
{
    // The holder is never deleted, so no static destructor takes the delegate away at program
    // exit; only forgetSharedInstance() does that.
    static std::unique_ptr<MeshgateGlobalDelegate>* instance = new std::unique_ptr<MeshgateGlobalDelegate>();
    return *instance;
}

}

MeshgateGlobalDelegate* MeshgateGlobalDelegate::sharedInstance()
{
    return shared().get();
}

void MeshgateGlobalDelegate::startWithDcn(const std::string& dcn, bool coppa)
{
    // The first start wins: a later call with another dcn or coppa value changes nothing until
    // forgetSharedInstance() has run.
    if (shared() != nullptr)
        return;
    shared().reset(new MeshgateGlobalDelegate());
    std::vector<std::string> features = {meshgate::kFeatureSmsActionsOff, meshgate::kFeaturePhoneDiallingOff,
                                         meshgate::kFeatureCalendarActionsOff,
                                         meshgate::kFeatureAutomaticBannerRedirectsOn};
    if (coppa)
        features.push_back(meshgate::kFeatureCoppa);
    meshgate::Manager::Start(shared().get(), meshgate::kMediationServerURL, dcn, nullptr, features);
}

void MeshgateGlobalDelegate::forgetSharedInstance()
{
    shared().reset();
}

void MeshgateGlobalDelegate::addDelegate(const std::shared_ptr<MeshgateSdkBanner>& adapter,
                                         const std::string& position)
{
    // One adapter per position: a newcomer takes the place of the earlier one, which gets no more
    // reports from here.
    m_delegates[position] = adapter;
}

void MeshgateGlobalDelegate::removeDelegate(const std::string& position)
{
    // The adapter may be inside one of its own reports: it goes after this call.
    const std::shared_ptr<MeshgateSdkBanner> leaving = bannerAdapter(position);
    m_delegates.erase(position);
}

std::shared_ptr<meshgate::AdView> MeshgateGlobalDelegate::bannerForPosition(const std::string& position)
{
    // A new position gets an empty entry here, filled just below. The view then stays in the map,
    // so a later adapter of the same position is given the same view.
    std::shared_ptr<meshgate::AdView>& view = m_bannerViews[position];
    if (view == nullptr)
    {
        view = std::make_shared<meshgate::AdView>(position);
        view->SetRefreshInterval(36000);
    }
    return view;
}

std::shared_ptr<meshgate::Interstitial> MeshgateGlobalDelegate::interstitialForPosition(
    const std::string& position, const std::shared_ptr<MeshgateSdkInterstitial>& adapter)
{
    std::shared_ptr<meshgate::Interstitial>& interstitial = m_interstitials[position];
    if (interstitial == nullptr)
        interstitial = std::make_shared<meshgate::Interstitial>(position, nullptr);
    std::shared_ptr<InterstitialDelegate>& delegate = m_interstitialDelegates[position];
    if (delegate == nullptr)
    {
        delegate = std::make_shared<InterstitialDelegate>();
        // The ad gets a bare pointer, while the map keeps the delegate alive. This is done once
        // per position, when the delegate is made.
        interstitial->SetDelegate(delegate.get());
    }
    // A second adapter for the position joins the same delegate and gets the same ad back.
    delegate->addDelegate(adapter);
    return interstitial;
}

void MeshgateGlobalDelegate::setCurrentInterstitialDelegate(const MeshgateSdkInterstitial* adapter)
{
    // Sets every position, not just the adapter's own. With A at "top" and B at "end", choosing B
    // leaves "top" with no current adapter and makes B current at "end". Null, or an adapter held
    // nowhere, clears them all.
    for (const auto& entry : m_interstitialDelegates)
        entry.second->setCurrentDelegate(entry.second->containsDelegate(adapter) ? adapter : nullptr);
}

void MeshgateGlobalDelegate::removeInterstitialDelegate(const MeshgateSdkInterstitial* adapter)
{
    // Only the adapter goes; the position's ad and its delegate stay in the maps for the next one.
    for (const auto& entry : m_interstitialDelegates)
        if (entry.second->containsDelegate(adapter))
            entry.second->removeDelegate(adapter);
}

void MeshgateGlobalDelegate::FillBrindleDictionary(meshgate::Dictionary& dictionary)
{
    // Each name is stored under itself, so looking up a constant gives back its own text.
    for (const char* name :
         {meshgate::kBrindleAdWillTerminateApplication, meshgate::kBrindleAdWasTapped, meshgate::kBrindleModalWillAppear,
          meshgate::kBrindleModalDidAppear, meshgate::kBrindleModalWillDismiss, meshgate::kBrindleModalDidDismiss,
          meshgate::kBrindleKeyboardWillObscureAd, meshgate::kBrindleKeyboardWillHide, meshgate::kBrindleAdObjectKey,
          meshgate::kBrindleAdTypeKey, meshgate::kBrindleAdTypeBanner, meshgate::kBrindleAdTypeInterstitial})
        dictionary[name] = name;
}

void MeshgateGlobalDelegate::FillTallowLocationDictionary(meshgate::Dictionary& dictionary)
{
    dictionary["tallow_ios"] = "Game Screen";
}

void MeshgateGlobalDelegate::AdReceived(meshgate::AdView&, const std::string& position)
{
    // The returned reference holds the adapter through its report, during which it may call
    // removeDelegate(). A position without an adapter is passed over silently.
    if (const std::shared_ptr<MeshgateSdkBanner> adapter = bannerAdapter(position))
        adapter->adReceived();
}

void MeshgateGlobalDelegate::FailedToReceiveAd(const std::string& position)
{
    if (const std::shared_ptr<MeshgateSdkBanner> adapter = bannerAdapter(position))
        adapter->failedToReceiveAd();
}

std::shared_ptr<MeshgateSdkBanner> MeshgateGlobalDelegate::bannerAdapter(const std::string& position) const
{
    // Uses find() because operator[] would add an empty entry for an unknown position.
    const auto found = m_delegates.find(position);
    return found != m_delegates.end() ? found->second : nullptr;
}

}
}
