/*
 * Plays an ad mediation service inside the process. Manager::Start registers one delegate for all
 * AdViews, while each Interstitial reports to the delegate given at its construction. Requests go
 * through later, which applies the set latency and discards answers that a Reset has overtaken. An
 * interstitial goes from GetAd to Show to SimulateClose, and Show needs a controller set
 * beforehand with SetCurrentViewController.
 */
#include "Platform/AdNetworks/Meshgate/Meshgate.h"

#include "Platform/AdNetworks/Delivery.h"
#include "Platform/UIKit/ViewController.h"

namespace meshgate
{
const char* const kMediationServerURL = "https://mediation.meshgate.invalid/";

const char* const kFeatureSmsActionsOff = "meshgate.feature.sms.off";
const char* const kFeaturePhoneDiallingOff = "meshgate.feature.tel.off";
const char* const kFeatureCalendarActionsOff = "meshgate.feature.calendar.off";
const char* const kFeatureAutomaticBannerRedirectsOn = "meshgate.feature.autoredirect.on";
const char* const kFeatureCoppa = "meshgate.feature.coppa";

const char* const kBrindleAdWillTerminateApplication = "BrindleAdWillTerminateApplication";
const char* const kBrindleAdWasTapped = "BrindleAdWasTapped";
const char* const kBrindleModalWillAppear = "BrindleModalWillAppear";
const char* const kBrindleModalDidAppear = "BrindleModalDidAppear";
const char* const kBrindleModalWillDismiss = "BrindleModalWillDismiss";
const char* const kBrindleModalDidDismiss = "BrindleModalDidDismiss";
const char* const kBrindleKeyboardWillObscureAd = "BrindleKeyboardWillObscureAd";
const char* const kBrindleKeyboardWillHide = "BrindleKeyboardWillHide";
const char* const kBrindleAdObjectKey = "BrindleAdObject";
const char* const kBrindleAdTypeKey = "BrindleAdType";
const char* const kBrindleAdTypeBanner = "BrindleAdTypeBanner";
const char* const kBrindleAdTypeInterstitial = "BrindleAdTypeInterstitial";

namespace
{
struct State
{
    control::StartCall start;
    ManagerDelegate* delegate = nullptr;
    uikit::ViewController* current = nullptr;
    double latency = 0.0;
    bool filled = true;
    bool displayError = false;
    // Answers queued before a Reset are dropped.
    int generation = 0;
};

// Never deleted, so it stays usable while other statics are destroyed at exit.
State& state()
{
    static State* instance = new State();
    return *instance;
}

// Remembers the generation at the time of queueing: a task queued in generation 0 does nothing if
// a Reset has made it 1 before delivery.
void later(std::function<void()> task)
{
    const int generation = state().generation;
    adnetworks::DeliverAfter(state().latency, [generation, task]() {
        if (state().generation == generation)
            task();
    });
}
}  // namespace

void Manager::Start(ManagerDelegate* delegate, const std::string& mediationURL, const std::string& dcn,
                    const Dictionary* attributes, const std::vector<std::string>& features)
{
    control::StartCall& start = state().start;
    // Only the first call takes effect, but each is counted: after three calls count is 3 and the
    // arguments are those of the first.
    if (start.count++ > 0)
        return;
    start.mediationURL = mediationURL;
    start.dcn = dcn;
    // Records just whether attributes were passed, not what they contained.
    start.attributesGiven = attributes != nullptr;
    start.features = features;
    state().delegate = delegate;
    if (delegate == nullptr)
        return;
    // The delegate fills the dictionaries in place, so GetStart shows what it supplied. They stay
    // untouched when there is no delegate.
    delegate->FillBrindleDictionary(start.brindle);
    delegate->FillTallowLocationDictionary(start.tallowLocation);
}

void Manager::SetCurrentViewController(uikit::ViewController* controller) { state().current = controller; }

uikit::ViewController* Manager::GetCurrentViewController() { return state().current; }

AdView::AdView(const std::string& position) : m_Position(position) {}

AdView::~AdView() = default;

void AdView::RollOver()
{
    // The outcome is fixed when the request is made, while the delegate is looked up on delivery.
    // A view released before then gets no report.
    const bool filled = state().filled;
    const std::weak_ptr<AdView> weak = weak_from_this();
    later([weak, filled]() {
        const std::shared_ptr<AdView> view = weak.lock();
        if (view == nullptr || state().delegate == nullptr)
            return;
        if (filled)
            state().delegate->AdReceived(*view, view->m_Position);
        else
            state().delegate->FailedToReceiveAd(view->m_Position);
    });
}

// The full-screen ad: a controller over its view (which outlives it).
struct Interstitial::Screen
{
    Screen() { controller.SetView(&view); }
    uikit::View view;
    uikit::ViewController controller;
};

Interstitial::Interstitial(const std::string& position, InterstitialDelegate* delegate)
    : m_Position(position), m_Delegate(delegate)
{
}

Interstitial::~Interstitial() = default;

void Interstitial::GetAd()
{
    const bool filled = state().filled;
    const std::weak_ptr<Interstitial> weak = weak_from_this();
    later([weak, filled]() {
        const std::shared_ptr<Interstitial> ad = weak.lock();
        if (ad == nullptr)
            return;
        // Set before the callback, so the delegate can call Show straight from InterstitialReady.
        // A failed request also discards an ad loaded earlier.
        ad->m_Loaded = filled;
        if (ad->m_Delegate == nullptr)
            return;
        if (filled)
            ad->m_Delegate->InterstitialReady(*ad);
        else
            ad->m_Delegate->InterstitialFailedToReceive(*ad);
    });
}

// Each refusal, including one for an ad already on screen, uses up the loaded ad and is reported
// as a display error, so GetAd is needed before another try.
void Interstitial::Show()
{
    // The delegate may let go of its last reference in either callback; this keeps the ad alive
    // until Show returns.
    const std::shared_ptr<Interstitial> held = shared_from_this();
    uikit::ViewController* controller = state().current;
    if (!m_Loaded || m_Screen != nullptr || controller == nullptr || state().displayError)
    {
        m_Loaded = false;
        if (m_Delegate != nullptr)
            m_Delegate->InterstitialDisplayError(*this);
        return;
    }
    // Cleared before the callback, so a Show made from inside it is refused instead of presenting
    // twice.
    m_Loaded = false;
    m_Screen = std::make_shared<Screen>();
    if (m_Delegate != nullptr)
        m_Delegate->InterstitialWillBegin(*this);
    // The delegate may have closed the ad in InterstitialWillBegin, which leaves nothing to
    // present.
    if (m_Screen != nullptr)
        controller->PresentViewController(&m_Screen->controller, true);
}

// Does nothing unless the ad is on screen. The delegate is told once, after the dismissal has
// completed.
void Interstitial::SimulateClose()
{
    if (m_Screen == nullptr)
        return;
    const std::weak_ptr<Interstitial> weak = weak_from_this();
    m_Screen->controller.DismissViewController(true, [weak]() {
        const std::shared_ptr<Interstitial> ad = weak.lock();
        if (ad == nullptr)
            return;
        // The screen goes on the next turn: its dismissal is still on the stack.
        std::shared_ptr<Screen> screen = std::move(ad->m_Screen);
        // The capture keeps the screen alive until the task has run. DeliverAfter is called
        // directly because the set latency and the generation check have no bearing on this
        // cleanup.
        adnetworks::DeliverAfter(0.0, [screen]() {});
        if (ad->m_Delegate != nullptr)
            ad->m_Delegate->InterstitialDidClose(*ad);
    });
}

namespace control
{
// Carries the generation across the fresh State, which would restart it at 0 and could let an old
// answer match again: from 4 it goes to 5. The call count returns to 0, so the next Start takes
// effect, and the delegate and current controller are forgotten.
void Reset()
{
    const int generation = state().generation + 1;
    state() = State();
    state().generation = generation;
}

// Refers to the live record, so a later Start or Reset shows through it.
const StartCall& GetStart() { return state().start; }
void SetLatency(double seconds) { state().latency = seconds; }
void SetFill(bool filled) { state().filled = filled; }
void SetDisplayError(bool failing) { state().displayError = failing; }
}  // namespace control
}  // namespace meshgate
