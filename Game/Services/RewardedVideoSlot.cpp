/*
 * Moves a slot between its states on three kinds of input: the owner's calls, network answers from
 * ServerPingMonitor and the ad events of OnlineServices. Changes with an action go through
 * SetState, which stores the state and then runs the action; playing is written to State directly
 * and has none. A load runs from Refresh through a network check to a coroutine that waits for the
 * ad. A show makes its own network check and pauses the game once the placement accepts it. Cancel
 * and Dispose withdraw the network checks still pending.
 */
#include "Game/Services/RewardedVideoSlot.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Services/AdPlacements.h"
#include "Game/Services/CoroutineHost.h"
#include "Game/Services/OnlineServices.h"
#include "Game/Services/ServerPingMonitor.h"
#include "Game/Utility/TimeScaleControl.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Platform/Application.h"

MANAGED_REGISTER(Game::RewardedVideoSlot, Game::kGameImage, "", "RewardedVideoSlot")
{
    builder.Sealed();
    MANAGED_FIELD(NotAvailable);
    MANAGED_FIELD(Ready);
    MANAGED_FIELD(Closed);
    MANAGED_FIELD(Loading);
    MANAGED_FIELD(Completed);
    MANAGED_FIELD(Disposed);
    MANAGED_FIELD(Placement);
    MANAGED_FIELD(State);
    MANAGED_METHOD(Create);
    MANAGED_METHOD(Dispose);
    MANAGED_METHOD(Cancel);
    MANAGED_METHOD(Refresh);
    MANAGED_METHOD(Show);
    MANAGED_METHOD(SetState);
    MANAGED_METHOD(CheckNetworkForLoad);
    MANAGED_METHOD(OnLoadConnectivity);
    MANAGED_METHOD(OnShowConnectivity);
    MANAGED_METHOD(OnAdStateChanged);
    MANAGED_METHOD(OnAdEvent);
    MANAGED_METHOD(WaitForAd);
    MANAGED_METHOD(WaitAndInvoke);
}

namespace Game
{
using managed::Ref;
using managed::String;
using Connectivity = ServerPingMonitor::ReachabilityResultHandler;

float (*RewardedVideoSlot::realtime)() = &ZelvoEngine::Time::get_realtimeSinceStartup;

namespace
{
void RunSlotAction(const Ref<RewardedVideoSlot::Action>& action)
{
    if (action)
        action->Invoke();
}
}  // namespace

// A new slot starts idle, and OnAdStateChanged ignores ad states while it stays so. Ad events are
// followed from here on, whatever the state.
Ref<RewardedVideoSlot> RewardedVideoSlot::Create(Ref<String> placement)
{
    Ref<RewardedVideoSlot> slot = managed::New<RewardedVideoSlot>();
    slot->Placement = placement;
    slot->State = kIdle;
    OnlineServices::add_AdStateChanged(OnlineServices::AdStateHandler::FromMethod(slot, &RewardedVideoSlot::OnAdStateChanged));
    OnlineServices::add_AdEvent(OnlineServices::AdResultHandler::FromMethod(slot, &RewardedVideoSlot::OnAdEvent));
    return slot;
}

// The delegates are built again from the same object and methods as in Create, so the two lists
// have to change together. The flag lets both the owner's call and the finaliser's come: the later
// one returns at once.
void RewardedVideoSlot::Dispose()
{
    if (Disposed)
        return;
    Ref<RewardedVideoSlot> self(this);
    OnlineServices::remove_AdStateChanged(OnlineServices::AdStateHandler::FromMethod(self, &RewardedVideoSlot::OnAdStateChanged));
    OnlineServices::remove_AdEvent(OnlineServices::AdResultHandler::FromMethod(self, &RewardedVideoSlot::OnAdEvent));
    RemoveConnectivityCallbacks();
    Disposed = true;
}

void RewardedVideoSlot::Finalize() { Dispose(); }

void RewardedVideoSlot::RemoveConnectivityCallbacks()
{
    Ref<RewardedVideoSlot> self(this);
    ServerPingMonitor::RemovePending(Connectivity::FromMethod(self, &RewardedVideoSlot::OnLoadConnectivity));
    ServerPingMonitor::RemovePending(Connectivity::FromMethod(self, &RewardedVideoSlot::OnShowConnectivity));
}

// Pending network answers are withdrawn even when the slot is already idle. The action runs before
// State becomes idle, so it still sees the old state. A running WaitForAd finds the idle state at
// its next step and ends.
void RewardedVideoSlot::Cancel()
{
    RemoveConnectivityCallbacks();
    if (State == kIdle)
        return;
    RunSlotAction(NotAvailable);
    State = kIdle;
}

void RewardedVideoSlot::Refresh()
{
    if (AdPlacements::IsPlacementReady(Placement))
        Enter(kReady);
    else
        SetState(kLoading, false);
}

void RewardedVideoSlot::Show()
{
    ServerPingMonitor::CheckOrUnreachable(Connectivity::FromMethod(Ref<RewardedVideoSlot>(this), &RewardedVideoSlot::OnShowConnectivity));
}

void RewardedVideoSlot::SetState(int32_t state, bool force)
{
    // Without force, a second Refresh during a load neither runs Loading again nor asks the
    // network again.
    if (State == state && !force)
        return;
    // Stored before the action runs, so an action that reads State gets the new value.
    State = state;
    switch (state)
    {
    case kLoading:
        RunSlotAction(Loading);
        CheckNetworkForLoad();
        break;
    case kReady: RunSlotAction(Ready); break;
    case kClosed: RunSlotAction(Closed); break;
    case kCompleted: RunSlotAction(Completed); break;
    case kNotAvailable:
    case kIdle: RunSlotAction(NotAvailable); break;
    default: break;
    }
}

void RewardedVideoSlot::CheckNetworkForLoad()
{
    if (ZelvoEngine::Application::get_internetReachability() == 0)
    {
        Enter(kNotAvailable);
        return;
    }
    ServerPingMonitor::CheckOrUnreachable(Connectivity::FromMethod(Ref<RewardedVideoSlot>(this), &RewardedVideoSlot::OnLoadConnectivity));
}

void RewardedVideoSlot::OnLoadConnectivity(bool connected)
{
    if (State == kIdle)
        return;
    if (!connected)
    {
        Enter(kNotAvailable);
        return;
    }
    // The slot may have left loading while the network was asked, for example when an ad state
    // already made it ready; then no wait starts.
    if (State != kLoading)
        return;
    CoroutineHost::Get()->StartCoroutine(WaitForAd());
    AdPlacements::RefreshPlacement(Placement);
}

void RewardedVideoSlot::OnShowConnectivity(bool connected)
{
    if (!connected)
        return;
    // Playing from the show on: the video's own states (shown, expanded) arrive during the show
    // and before its start event, and are no loss of the video.
    const int32_t before = State;
    State = kPlaying;
    if (AdPlacements::ShowPlacement(Placement))
        TimeScaleControl::SetPaused(true);
    else
    {
        State = before;
        // Run directly, since Enter would store kNotAvailable over the state just put back: a slot
        // that was ready stays ready after a refused show.
        RunSlotAction(NotAvailable);
    }
}

void RewardedVideoSlot::OnAdStateChanged(Ref<String> placement, int32_t state)
{
    // While the video plays, only its end events (completed, closed, failed) change the slot.
    if (State == kIdle || State == kPlaying || !placement || !placement->Equals(Placement.Get()))
        return;
    Enter(state == AdPlacements::kReadyState ? kReady : kNotAvailable);
}

void RewardedVideoSlot::OnAdEvent(Ref<String> placement, int32_t kind, Ref<String>)
{
    if (!placement || !placement->Equals(Placement.Get()))
        return;
    switch (kind)
    {
    case 0: Enter(kCompleted); break;
    case 1: State = kPlaying; break;
    case 2: Enter(kClosed); break;
    case 3: Enter(kNotAvailable); break;
    default: break;
    }
    // Comes after the state's action. Kind 1 pauses the game; any other kind, even one the switch
    // does not know, lifts the pause.
    TimeScaleControl::SetPaused(kind == 1);
}

managed::IEnumerator RewardedVideoSlot::WaitForAd()
{
    const float start = realtime();
    while (true)
    {
        if (AdPlacements::IsPlacementReady(Placement) || State == kIdle)
            co_return;
        // Strictly greater: a wait begun at 100 goes on at 110.0 and gives up at 110.1.
        if (realtime() - start > kAdWaitSeconds)
            break;
        co_yield Ref<managed::Object>();
    }
    // The timeout is passed on as an ad state of the slot's own placement, so the checks there
    // apply: a slot that is playing by now is left alone.
    OnAdStateChanged(Placement, AdPlacements::kStartState);
}

managed::IEnumerator RewardedVideoSlot::WaitAndInvoke(Ref<Action> action, float seconds)
{
    if (!action)
        co_return;
    const float start = realtime();
    // With zero or negative seconds the condition fails at once and the action runs without a
    // single yield.
    while (realtime() - start < seconds)
        co_yield Ref<managed::Object>();
    action->Invoke();
}
}  // namespace Game
