/*
 * Moves one ad object through making, presenting and unloading, and ties the engine's pause to the
 * main view's notifications. Show sets the shared state to 1, the did-disappear notification takes
 * 1 to 2 and pauses, and the will-appear notification takes 2 back to 0 and resumes. The ad's own
 * callbacks never touch that state; they only replace or drop the ad object, or post the loaded
 * event.
 */
#include "Classes/UI/ZelvoInterstitialAd.h"

#include "Classes/DeferredPlatformEvents.h"
#include "Classes/EngineEntryPoints.h"
#include "Classes/ZelvoAppController.h"
#include "Platform/UIKit/NotificationCenter.h"
#include "Runtime/Core/Log.h"

namespace interstitial_detail
{
int g_PresentationState = 0;

void PauseEngineBehindAd(bool paused)
{
    if (ZelvoAppController* controller = GetAppController())
        controller->SetPaused(paused);
    else
        SetEnginePaused(paused);
}
}  // namespace interstitial_detail

using namespace interstitial_detail;

ZelvoInterstitialAd::ZelvoInterstitialAd(uikit::ViewController* controller, bool autoReload)
    : m_PresentController(controller), m_AutoReload(autoReload)
{
    uikit::NotificationCenter& center = uikit::NotificationCenter::Default();
    center.AddObserver(this, "kZelvoMainViewDidDisappear", [this](const uikit::Notification&) { ViewDidDisappear(); });
    center.AddObserver(this, "kZelvoMainViewWillAppear", [this](const uikit::Notification&) { ViewWillAppear(); });
    MakeAd();
}

ZelvoInterstitialAd::~ZelvoInterstitialAd()
{
    // Both observers capture this, so they have to be removed before the object is gone.
    uikit::NotificationCenter::Default().RemoveObserver(this);
    UnloadAD();
}

int ZelvoInterstitialAd::GetPresentationState()
{
    return g_PresentationState;
}

void ZelvoInterstitialAd::ResetPresentationState()
{
    g_PresentationState = 0;
}

void ZelvoInterstitialAd::MakeAd()
{
    m_View = std::make_unique<ads::InterstitialAd>();
    m_View->SetDelegate(this);
}

void ZelvoInterstitialAd::Show()
{
    // Set before the present call, because ViewDidDisappear ignores a notification that arrives
    // while the state is not yet 1.
    g_PresentationState = 1;
    if (m_View)
        m_View->PresentFromViewController(m_PresentController);
}

void ZelvoInterstitialAd::ViewDidDisappear()
{
    // The main view can disappear for other reasons too; only a disappearance after Show may pause
    // the engine.
    if (g_PresentationState != 1)
        return;
    PauseEngineBehindAd(true);
    g_PresentationState = 2;
}

void ZelvoInterstitialAd::ViewWillAppear()
{
    if (g_PresentationState != 2)
        return;
    PauseEngineBehindAd(false);
    g_PresentationState = 0;
}

void ZelvoInterstitialAd::UnloadAD()
{
    if (!m_View)
        return;
    // The delegate is cleared first so that destroying the ad cannot call back into this object.
    m_View->SetDelegate(nullptr);
    m_View.reset();
}

void ZelvoInterstitialAd::ReloadAD()
{
    UnloadAD();
    MakeAd();
}

bool ZelvoInterstitialAd::InterstitialAdActionShouldBegin(ads::InterstitialAd&, bool)
{
    return true;
}

void ZelvoInterstitialAd::InterstitialAdDidFailWithError(ads::InterstitialAd&, const std::string& errorDescription)
{
    ConsolePrintf("ADInterstitialAd error: %s\n", errorDescription.c_str());
    ReloadAD();
}

void ZelvoInterstitialAd::AdWentAway()
{
    if (ZelvoAppController* controller = GetAppController())
        controller->UpdateOrientationFromController(controller->GetRootViewController());
    // Without auto-reload m_View stays null from here until ReloadAD makes another ad.
    if (m_AutoReload)
        ReloadAD();
    else
        UnloadAD();
}

void ZelvoInterstitialAd::InterstitialAdDidUnload(ads::InterstitialAd&)
{
    AdWentAway();
}

void ZelvoInterstitialAd::InterstitialAdActionDidFinish(ads::InterstitialAd&)
{
    AdWentAway();
}

void ZelvoInterstitialAd::InterstitialAdDidLoad(ads::InterstitialAd&)
{
    PostInterstitialLoadedEvent();
}
