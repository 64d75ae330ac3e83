/*
 * Plays the whole life of an interstitial locally: no ad is fetched, and a load's outcome, its
 * delay and any refusal come from values the control functions set in one process-wide state. That
 * state also holds the registry, so two callers with the same app key share one ad, and it reports
 * to the later caller's delegate. An ad goes from LoadAd, which makes it ready, to
 * ShowFromViewController, which uses the readiness up and creates a screen, to DismissAnimated,
 * which gives the screen up. Delegates may call back into the ad, so each step updates its fields
 * before calling out and checks them again afterwards.
 */
#include "Platform/AdNetworks/Ringlet/Ringlet.h"

#include <map>

#include "Platform/AdNetworks/Delivery.h"
#include "Platform/UIKit/View.h"
#include "Platform/UIKit/ViewController.h"

namespace ringlet
{
const char* const kTestAppKeyInterstitial = "ringlet-test-inters";

namespace
{
struct State
{
    bool wifiOnly = true;
    double latency = 0.0;
    bool filled = true;
    std::string failure = "No ads found";
    bool refuse = false;
    std::vector<std::string> requested;
    std::map<std::string, std::shared_ptr<Interstitial>> shared;
};

State& state()
{
    // Allocated once and never deleted, so code that runs during process exit can still reach the
    // state.
    static State* instance = new State();
    return *instance;
}
}  // namespace

void SetDoNotLoadVideoWithoutWiFi(bool restricted) { state().wifiOnly = restricted; }
bool GetDoNotLoadVideoWithoutWiFi() { return state().wifiOnly; }

// The full-screen ad: a controller over its view (which outlives it).
struct Interstitial::Screen
{
    Screen() { controller.SetView(&view); }
    // Members are destroyed in reverse order, so declaring the view first makes the controller,
    // which was given its address, go before it.
    uikit::View view;
    uikit::ViewController controller;
};

std::shared_ptr<Interstitial> Interstitial::InterstitialWithAppKey(const std::string& appKey,
                                                                   InterstitialDelegate* delegate)
{
    // Recorded before the refusal check, so a refused request is listed too.
    state().requested.push_back(appKey);
    if (state().refuse)
        return nullptr;
    // For a new key, operator[] inserts a null entry, which the next step fills; the reference
    // writes straight into the registry.
    std::shared_ptr<Interstitial>& shared = state().shared[appKey];
    if (shared == nullptr)
        shared = std::make_shared<Interstitial>(appKey);
    shared->SetDelegate(delegate);
    return shared;
}

void Interstitial::RemoveSharedInstance(const Interstitial* interstitial)
{
    // Matches by address, not by app key. Erasing may release the last reference and destroy the
    // ad, so the caller must not use the pointer afterwards unless it holds its own reference.
    for (auto it = state().shared.begin(); it != state().shared.end(); ++it)
        if (it->second.get() == interstitial)
        {
            state().shared.erase(it);
            return;
        }
}

Interstitial::Interstitial(const std::string& appKey) : m_AppKey(appKey) {}

Interstitial::~Interstitial() = default;

void Interstitial::LoadAd()
{
    // Fill and failure text are copied now, so a later change affects only later loads: with
    // SetFill(true), LoadAd, SetFill(false), this load still succeeds.
    const bool filled = state().filled;
    const std::string failure = state().failure;
    const std::weak_ptr<Interstitial> weak = weak_from_this();
    adnetworks::DeliverAfter(state().latency, [weak, filled, failure]() {
        const std::shared_ptr<Interstitial> ad = weak.lock();
        if (ad == nullptr)
            return;
        // Set even without a delegate, so IsReady stays correct. An unfilled load also clears the
        // readiness left by an earlier successful one.
        ad->m_Ready = filled;
        if (ad->m_Delegate == nullptr)
            return;
        if (filled)
            ad->m_Delegate->DidLoadAd(*ad);
        else
            ad->m_Delegate->DidFailToLoadAd(*ad, failure);
    });
}

void Interstitial::ShowFromViewController(uikit::ViewController* controller, bool animated)
{
    if (!m_Ready || m_Screen != nullptr || controller == nullptr)
        return;
    // Keeps the ad alive if the delegate drops the last outside reference during a callback. The
    // ad must already be owned by a shared_ptr, otherwise shared_from_this throws.
    const std::shared_ptr<Interstitial> held = shared_from_this();
    // Cleared before WillAppear, so each show needs a load of its own and a nested show from the
    // callback does nothing.
    m_Ready = false;
    m_Screen = std::make_shared<Screen>();
    if (m_Delegate != nullptr)
        m_Delegate->WillAppear(*this);
    // WillAppear can re-enter this object, and the presentation below dereferences m_Screen, so it
    // is checked again.
    if (m_Screen == nullptr)
        return;
    const std::weak_ptr<Interstitial> weak = weak_from_this();
    controller->PresentViewController(&m_Screen->controller, animated, [weak]() {
        const std::shared_ptr<Interstitial> ad = weak.lock();
        if (ad != nullptr && ad->m_Delegate != nullptr)
            ad->m_Delegate->DidAppear(*ad);
    });
}

void Interstitial::DismissAnimated(bool animated)
{
    if (m_Screen == nullptr)
        return;
    const std::shared_ptr<Interstitial> held = shared_from_this();
    if (m_Delegate != nullptr)
        m_Delegate->WillDisappear(*this);
    if (m_Screen == nullptr)
        return;
    // The completion may run after held is gone, so it takes a weak reference and does nothing for
    // a destroyed ad.
    const std::weak_ptr<Interstitial> weak = weak_from_this();
    m_Screen->controller.DismissViewController(animated, [weak]() {
        const std::shared_ptr<Interstitial> ad = weak.lock();
        if (ad == nullptr)
            return;
        // The screen goes on the next turn: its dismissal is still on the stack.
        std::shared_ptr<Screen> screen = std::move(ad->m_Screen);
        // The task is empty on purpose: its capture holds the last reference to the screen until
        // it has run. m_Screen is already null, so IsOnScreen is false by the time DidDisappear is
        // called.
        adnetworks::DeliverAfter(0.0, [screen]() {});
        if (ad->m_Delegate != nullptr)
            ad->m_Delegate->DidDisappear(*ad);
    });
}

void Interstitial::SimulateExpire()
{
    const std::shared_ptr<Interstitial> held = shared_from_this();
    // Readiness goes before the callback, so DidExpire can ask for a new load without finding the
    // old ad still ready.
    m_Ready = false;
    if (m_Delegate != nullptr)
        m_Delegate->DidExpire(*this);
}

void Interstitial::SimulateVideoEnd()
{
    const std::shared_ptr<Interstitial> held = shared_from_this();
    if (m_Screen != nullptr && m_Delegate != nullptr)
        m_Delegate->VideoDidReachEnd(*this);
}

void Interstitial::SimulateTap()
{
    const std::shared_ptr<Interstitial> held = shared_from_this();
    if (m_Screen != nullptr && m_Delegate != nullptr)
        m_Delegate->DidReceiveTap(*this);
}

namespace control
{
// Empties the registry and restores the defaults, Wi-Fi restriction included. An ad owned
// elsewhere lives on with its delegate.
void Reset() { state() = State(); }
void SetLatency(double seconds) { state().latency = seconds; }
void SetFill(bool filled) { state().filled = filled; }
void SetFailureDescription(const std::string& description) { state().failure = description; }
void SetRefuseInstances(bool refuse) { state().refuse = refuse; }
const std::vector<std::string>& GetRequestedAppKeys() { return state().requested; }
size_t GetSharedInstanceCount() { return state().shared.size(); }
}  // namespace control
}  // namespace ringlet
