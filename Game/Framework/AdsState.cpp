/*
 * Keeps the ads layer's service, ready flag and three listener lists in static fields, and passes
 * reports on to the listeners. Adding or removing a handler replaces the stored delegate, which is
 * null while nobody listens, so the raising methods test it first.
 */
#include "Game/Framework/AdsState.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::AdsState, Game::kGameImage, "", "AdsState")
{
    builder.Abstract().Sealed();
    MANAGED_STATIC_FIELD(service);
    MANAGED_STATIC_FIELD(ready);
    MANAGED_STATIC_FIELD(readyChanged);
    MANAGED_METHOD(get_Service);
    MANAGED_METHOD(AddReadyListener);
    MANAGED_METHOD(RemoveReadyListener);
    MANAGED_STATIC_FIELD(actionRaised);
    MANAGED_STATIC_FIELD(stateChanged);
    MANAGED_METHOD(SetReady);
    MANAGED_METHOD(AddActionListener);
    MANAGED_METHOD(RemoveActionListener);
    MANAGED_METHOD(AddStateListener);
    MANAGED_METHOD(RemoveStateListener);
    MANAGED_METHOD(RaiseAction);
    MANAGED_METHOD(RaiseState);
}

MANAGED_REGISTER(Game::InstanceAndFlagQuery, Game::kGameImage, "", "InstanceAndFlagQuery")
{
    builder.Abstract().Sealed();
    MANAGED_METHOD(IsSet);
}

namespace Game
{
managed::Ref<managed::Object> AdsState::service;
bool AdsState::ready = false;
managed::Ref<AdsState::ReadyHandler> AdsState::readyChanged;
managed::Ref<AdsState::ActionHandler> AdsState::actionRaised;
managed::Ref<AdsState::StateHandler> AdsState::stateChanged;

void AdsState::AddReadyListener(managed::Ref<ReadyHandler> handler) { readyChanged = ReadyHandler::Combine(readyChanged, handler); }

void AdsState::RemoveReadyListener(managed::Ref<ReadyHandler> handler) { readyChanged = ReadyHandler::Remove(readyChanged, handler); }

void AdsState::SetReady(bool value)
{
    // Stored before the call, so a listener that asks InstanceAndFlagQuery already sees the new
    // value. There is no test for a change: reporting the same value twice calls the listeners
    // twice.
    ready = value;
    if (readyChanged)
        readyChanged->Invoke(value);
}

void AdsState::RaiseAction(managed::Ref<managed::Object> source, int32_t kind)
{
    // The local reference keeps this delegate alive while it runs, even if a listener removes
    // itself and actionRaised is replaced.
    if (managed::Ref<ActionHandler> listeners = actionRaised)
        listeners->Invoke(source, kind);
}

void AdsState::RaiseState(int32_t state)
{
    if (managed::Ref<StateHandler> listeners = stateChanged)
        listeners->Invoke(state);
}
}  // namespace Game
