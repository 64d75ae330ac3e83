/*
 * Plays the ad network inside the process: a load is logged in the shared State and answered later
 * through DeliverAfter, with the fill and error code that were set when it was made. Pending
 * answers hold weak pointers, so an ad released in the meantime hears nothing. A filled
 * interstitial becomes ready, is presented over a controller, and is closed by SimulateClose,
 * which reports the dismissal in two steps.
 */
#include "Platform/AdNetworks/Corvel/Corvel.h"

#include "Platform/AdNetworks/Delivery.h"
#include "Platform/UIKit/ViewController.h"

namespace corvel
{
const char* const kSimulatorID = "Simulator";

namespace
{
struct State
{
    std::vector<control::SentRequest> requests;
    double latency = 0.0;
    bool filled = true;
    int errorCode = 1;
};

// Allocated once and never deleted, so it can still be used while other statics are being
// destroyed at exit.
State& state()
{
    static State* instance = new State();
    return *instance;
}

// Stores copies, so changing the request afterwards does not alter the log.
void record(const std::string& kind, const std::string& adUnitID, const AdSize& size, const Request& request)
{
    control::SentRequest sent;
    sent.kind = kind;
    sent.adUnitID = adUnitID;
    sent.size = size;
    sent.request = request;
    state().requests.push_back(sent);
}
}  // namespace

AdSize AdSizeFromSize(double width, double height)
{
    AdSize size;
    size.width = width;
    size.height = height;
    return size;
}

void Request::SetTagForChildDirectedTreatment(bool childDirected)
{
    m_Tagged = true;
    m_ChildDirected = childDirected;
}

void Request::SetTestDevices(const std::vector<std::string>& devices)
{
    m_TestDevices = devices;
}

BannerView::BannerView(const AdSize& size) : uikit::View(uikit::Rect{0.0, 0.0, size.width, size.height}), m_Size(size)
{
}

BannerView::~BannerView() = default;

void BannerView::LoadRequest(const Request& request)
{
    record("banner", m_AdUnitID, m_Size, request);
    // Read now rather than on delivery: a SetFill made while the answer is pending affects later
    // loads only.
    const bool filled = state().filled;
    const RequestError error{state().errorCode};
    const std::weak_ptr<BannerView> weak = weak_from_this();
    adnetworks::DeliverAfter(state().latency, [weak, filled, error]() {
        // The delegate is looked up on delivery, so clearing it also silences a load already under
        // way.
        const std::shared_ptr<BannerView> banner = weak.lock();
        if (banner == nullptr || banner->m_Delegate == nullptr)
            return;
        if (filled)
            banner->m_Delegate->AdViewDidReceiveAd(*banner);
        else
            banner->m_Delegate->AdViewDidFailToReceiveAd(*banner, error);
    });
}

void BannerView::SimulateClick()
{
    // Keeps the banner alive if the delegate drops the last other reference to it during the call.
    const std::shared_ptr<BannerView> held = shared_from_this();
    if (m_Delegate != nullptr)
        m_Delegate->AdViewWillLeaveApplication(*this);
}

// The full-screen ad: a controller over its view (which outlives it).
struct Interstitial::Screen
{
    Screen() { controller.SetView(&view); }
    uikit::View view;
    uikit::ViewController controller;
};

Interstitial::Interstitial(const std::string& adUnitID) : m_AdUnitID(adUnitID) {}

Interstitial::~Interstitial() = default;

void Interstitial::LoadRequest(const Request& request)
{
    // Interstitials have no size of their own, so the log shows 0 by 0.
    record("interstitial", m_AdUnitID, AdSize(), request);
    const bool filled = state().filled;
    const RequestError error{state().errorCode};
    const std::weak_ptr<Interstitial> weak = weak_from_this();
    adnetworks::DeliverAfter(state().latency, [weak, filled, error]() {
        const std::shared_ptr<Interstitial> ad = weak.lock();
        if (ad == nullptr)
            return;
        // Updated even without a delegate, for callers that poll IsReady. A failed load also
        // clears the readiness left by an earlier one.
        ad->m_Ready = filled;
        if (ad->m_Delegate == nullptr)
            return;
        if (filled)
            ad->m_Delegate->InterstitialDidReceiveAd(*ad);
        else
            ad->m_Delegate->InterstitialDidFailToReceiveAd(*ad, error);
    });
}

void Interstitial::PresentFromRootViewController(uikit::ViewController* controller)
{
    if (!m_Ready || m_Screen != nullptr || controller == nullptr)
        return;
    const std::shared_ptr<Interstitial> held = shared_from_this();
    // Cleared before the delegate is called, so a second present from inside the callback is
    // turned away.
    m_Ready = false;
    m_Screen = std::make_shared<Screen>();
    if (m_Delegate != nullptr)
        m_Delegate->InterstitialWillPresentScreen(*this);
    // Tested again because the delegate may have closed the ad during the callback.
    if (m_Screen != nullptr)
        controller->PresentViewController(&m_Screen->controller, true);
}

void Interstitial::SimulateClick()
{
    const std::shared_ptr<Interstitial> held = shared_from_this();
    if (m_Screen != nullptr && m_Delegate != nullptr)
        m_Delegate->InterstitialWillLeaveApplication(*this);
}

// The delegate hears WillDismiss before the dismissal starts and DidDismiss once it has completed.
void Interstitial::SimulateClose()
{
    if (m_Screen == nullptr)
        return;
    const std::shared_ptr<Interstitial> held = shared_from_this();
    if (m_Delegate != nullptr)
        m_Delegate->InterstitialWillDismissScreen(*this);
    const std::weak_ptr<Interstitial> weak = weak_from_this();
    m_Screen->controller.DismissViewController(true, [weak]() {
        const std::shared_ptr<Interstitial> ad = weak.lock();
        if (ad == nullptr)
            return;
        // The screen goes on the next turn: its dismissal is still on the stack.
        std::shared_ptr<Screen> screen = std::move(ad->m_Screen);
        // The empty task exists for what it captures: it holds the last reference to the screen
        // until it has run. With m_Screen already moved out, IsOnScreen is false when the delegate
        // is told.
        adnetworks::DeliverAfter(0.0, [screen]() {});
        if (ad->m_Delegate != nullptr)
            ad->m_Delegate->InterstitialDidDismissScreen(*ad);
    });
}

namespace control
{
// Restores the defaults and empties the log. Answers already queued still arrive, with the values
// they captured.
void Reset() { state() = State(); }
const std::vector<SentRequest>& GetRequests() { return state().requests; }
void SetLatency(double seconds) { state().latency = seconds; }
void SetFill(bool filled) { state().filled = filled; }
void SetErrorCode(int code) { state().errorCode = code; }
}  // namespace control
}  // namespace corvel
