#pragma once
// The platform's full-screen ad, presented from a view controller. Its load is reported to script
// code through the deferred platform events; while the main view is hidden behind the ad the engine
// is paused. After the ad is dismissed (or unloads) a fresh one is loaded when auto-reload is set,
// and after a failure always. Nothing in the program makes one yet. Main thread.
//
// The presentation state, shared by every interstitial: 0 idle, 1 presenting (Show), 2 covering
// (the main view disappeared behind the ad).

#include <memory>

#include "Platform/Ads/InterstitialAd.h"

namespace uikit
{
class ViewController;
}

class ZelvoInterstitialAd : private ads::InterstitialAdDelegate
{
public:
    // The controller is not kept alive by the ad.
    ZelvoInterstitialAd(uikit::ViewController* controller, bool autoReload);
    ~ZelvoInterstitialAd();
    ZelvoInterstitialAd(const ZelvoInterstitialAd&) = delete;
    ZelvoInterstitialAd& operator=(const ZelvoInterstitialAd&) = delete;

    void Show();
    void UnloadAD();
    void ReloadAD();
    // Null after an unload.
    ads::InterstitialAd* GetView() const { return m_View.get(); }
    bool GetAutoReload() const { return m_AutoReload; }

    static int GetPresentationState();
    // Back to idle (tests).
    static void ResetPresentationState();

private:
    void ViewDidDisappear();
    void ViewWillAppear();
    void MakeAd();

    bool InterstitialAdActionShouldBegin(ads::InterstitialAd& ad, bool willLeaveApplication) override;
    void InterstitialAdDidFailWithError(ads::InterstitialAd& ad, const std::string& errorDescription) override;
    void InterstitialAdDidUnload(ads::InterstitialAd& ad) override;
    void InterstitialAdActionDidFinish(ads::InterstitialAd& ad) override;
    void InterstitialAdDidLoad(ads::InterstitialAd& ad) override;
    void AdWentAway();

    std::unique_ptr<ads::InterstitialAd> m_View;
    uikit::ViewController* m_PresentController = nullptr;
    bool m_AutoReload = false;
};
