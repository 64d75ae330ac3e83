/*
 * Tracks whether an ad is on screen with one pointer, the presenting controller, which is null
 * while the ad is hidden. Presenting sets it and lays the ad's view over the host; Dismiss clears
 * it and gives the screen back. Close and Unload both go through Dismiss before telling the
 * delegate, so the delegate finds the ad already hidden. The loaded flag is separate: presenting
 * does not look at it.
 */
#include "Platform/Ads/InterstitialAd.h"

#include <algorithm>

#include "Platform/UIKit/ViewController.h"
#include "Platform/UIKit/Window.h"

namespace ads
{
namespace
{
// Built on first use, inside an ad's constructor, so the list outlives even an ad with static
// storage.
std::vector<InterstitialAd*>& AllInterstitials()
{
    static std::vector<InterstitialAd*> s_Ads;
    return s_Ads;
}
}  // namespace

InterstitialAd::InterstitialAd()
{
    AllInterstitials().push_back(this);
}

InterstitialAd::~InterstitialAd()
{
    // Gone without the viewer: the controller's view is not told, as the platform drops its ad.
    m_View.RemoveFromSuperview();
    auto& ads = AllInterstitials();
    ads.erase(std::remove(ads.begin(), ads.end(), this), ads.end());
}

bool InterstitialAd::PresentFromViewController(uikit::ViewController* controller)
{
    if (controller == nullptr || m_Presenter != nullptr)
        return false;
    m_Presenter = controller;
    uikit::View* covered = controller->GetView();
    uikit::View* host = covered != nullptr && covered->GetWindow() != nullptr ? covered->GetWindow() : covered;
    if (host != nullptr)
    {
        // Bounds, not frame: a subview is placed in its host's own coordinates.
        m_View.SetFrame(host->GetBounds());
        host->AddSubview(&m_View);
    }
    controller->ViewWillDisappear(false);
    controller->ViewDidDisappear(false);
    return true;
}

void InterstitialAd::Dismiss()
{
    uikit::ViewController* presenter = m_Presenter;
    if (presenter == nullptr)
        return;
    // Cleared before the controller hears anything, so presenting this ad again from
    // ViewWillAppear is accepted.
    m_Presenter = nullptr;
    m_View.RemoveFromSuperview();
    presenter->ViewWillAppear(false);
    presenter->ViewDidAppear(false);
}

void InterstitialAd::Load()
{
    m_Loaded = true;
    if (m_Delegate != nullptr)
        m_Delegate->InterstitialAdDidLoad(*this);
}

void InterstitialAd::FailWithError(const std::string& errorDescription)
{
    m_Loaded = false;
    if (m_Delegate != nullptr)
        m_Delegate->InterstitialAdDidFailWithError(*this, errorDescription);
}

void InterstitialAd::Unload()
{
    m_Loaded = false;
    Dismiss();
    if (m_Delegate != nullptr)
        m_Delegate->InterstitialAdDidUnload(*this);
}

bool InterstitialAd::Tap(bool willLeaveApplication)
{
    if (m_Presenter == nullptr)
        return false;
    // Without a delegate nobody can refuse, so the tap counts.
    return m_Delegate == nullptr || m_Delegate->InterstitialAdActionShouldBegin(*this, willLeaveApplication);
}

void InterstitialAd::Close()
{
    if (m_Presenter == nullptr)
        return;
    Dismiss();
    if (m_Delegate != nullptr)
        m_Delegate->InterstitialAdActionDidFinish(*this);
}

const std::vector<InterstitialAd*>& InterstitialAd::GetAllInterstitialAds()
{
    return AllInterstitials();
}
}  // namespace ads
