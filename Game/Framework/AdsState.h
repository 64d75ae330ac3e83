#pragma once
// AdsState: where the ads service proxy of the cloud-services client is kept, and its ready event.
// This build links no ads service: the service stays null and the ready flag false, so nothing that
// waits for ads ever starts. InstanceAndFlagQuery is the ready test. The ads layer's action event
// (source, kind) and state event (state) reach the screens that show placements; only the ads
// layer raises them.
#include "Platform/Managed/Delegate.h"
#include "Platform/Managed/Managed.h"

namespace Game
{
class AdsState final : public managed::Object
{
    MANAGED_CLASS(AdsState, managed::Object)
public:
    using ReadyHandler = managed::Delegate<void(bool)>;

    static managed::Ref<managed::Object> service;
    static bool ready;
    static managed::Ref<ReadyHandler> readyChanged;
    using ActionHandler = managed::Delegate<void(managed::Ref<managed::Object>, int32_t)>;
    using StateHandler = managed::Delegate<void(int32_t)>;
    static managed::Ref<ActionHandler> actionRaised;
    static managed::Ref<StateHandler> stateChanged;

    static managed::Ref<managed::Object> get_Service() { return service; }
    static void AddReadyListener(managed::Ref<ReadyHandler> handler);
    static void RemoveReadyListener(managed::Ref<ReadyHandler> handler);
    // The ads layer's report: the flag is kept, then the listeners hear it.
    static void SetReady(bool value);
    static void AddActionListener(managed::Ref<ActionHandler> handler) { actionRaised = ActionHandler::Combine(actionRaised, handler); }
    static void RemoveActionListener(managed::Ref<ActionHandler> handler) { actionRaised = ActionHandler::Remove(actionRaised, handler); }
    static void AddStateListener(managed::Ref<StateHandler> handler) { stateChanged = StateHandler::Combine(stateChanged, handler); }
    static void RemoveStateListener(managed::Ref<StateHandler> handler) { stateChanged = StateHandler::Remove(stateChanged, handler); }
    static void RaiseAction(managed::Ref<managed::Object> source, int32_t kind);
    static void RaiseState(int32_t state);
};

class InstanceAndFlagQuery final : public managed::Object
{
    MANAGED_CLASS(InstanceAndFlagQuery, managed::Object)
public:
    // The ads service exists and the ads layer reported itself ready.
    static bool IsSet() { return AdsState::service && AdsState::ready; }
};
}  // namespace Game
