#pragma once
// A full-screen ad. Presented from a view controller, its view covers the controller's window (or
// the controller's view outside one) and the controller's view disappears behind it (the controller
// hears it disappear, and appear again when the ad goes). Its load, failure and unloading, taps and
// the viewer closing it are scripted by tests; the delegate hears each. Nothing draws the ad.
// Main thread.

#include <string>
#include <vector>

#include "Platform/UIKit/View.h"

namespace uikit
{
class ViewController;
}

namespace ads
{
class InterstitialAd;

class InterstitialAdDelegate
{
public:
    // False refuses the action.
    virtual bool InterstitialAdActionShouldBegin(InterstitialAd& ad, bool willLeaveApplication) = 0;
    virtual void InterstitialAdDidFailWithError(InterstitialAd& ad, const std::string& errorDescription) = 0;
    virtual void InterstitialAdDidUnload(InterstitialAd& ad) = 0;
    virtual void InterstitialAdActionDidFinish(InterstitialAd& ad) = 0;
    virtual void InterstitialAdDidLoad(InterstitialAd& ad) = 0;

protected:
    ~InterstitialAdDelegate() = default;
};

class InterstitialAd
{
public:
    InterstitialAd();
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    // Not owned; null for none.
    void SetDelegate(InterstitialAdDelegate* delegate) { m_Delegate = delegate; }
    InterstitialAdDelegate* GetDelegate() const { return m_Delegate; }
    bool IsLoaded() const { return m_Loaded; }
    // False (nothing happens) without a controller or while it is shown already.
    bool PresentFromViewController(uikit::ViewController* controller);
    bool IsPresented() const { return m_Presenter != nullptr; }
    uikit::View& GetView() { return m_View; }

    // What the ad network and the viewer do (tests).
    void Load();
    void FailWithError(const std::string& errorDescription);
    // The ad expired: it goes from the screen too.
    void Unload();
    // False when nothing happened (not shown, or the delegate refused).
    bool Tap(bool willLeaveApplication);
    // The viewer closes the shown ad: the controller's view comes back, then the action has finished.
    void Close();

    // The interstitials that exist, oldest first.
    static const std::vector<InterstitialAd*>& GetAllInterstitialAds();

private:
    // The ad leaves the screen; the controller's view comes back.
    void Dismiss();

    InterstitialAdDelegate* m_Delegate = nullptr;
    bool m_Loaded = false;
    uikit::ViewController* m_Presenter = nullptr;
    uikit::View m_View;
};
}  // namespace ads
