/*
 * Sends open requests to the channel that OnlineServices supplies and hands its results to
 * listeners. The listeners sit in one static delegate, so they are shared by the whole game and
 * stay until removed.
 */
#include "Game/Services/ChannelLauncher.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Services/OnlineServices.h"

MANAGED_REGISTER(Game::ChannelLauncher, Game::kGameImage, "", "ChannelLauncher")
{
    builder.Sealed();
    MANAGED_STATIC_FIELD(stateChanged);
    MANAGED_METHOD(Open);
    MANAGED_METHOD(get_Channel);
    MANAGED_METHOD(AddStateListener);
    MANAGED_METHOD(RemoveStateListener);
    MANAGED_METHOD(RaiseState);
}

namespace Game
{
using managed::Ref;

Ref<ChannelLauncher::StateHandler> ChannelLauncher::stateChanged;

void ChannelLauncher::Open(Ref<managed::String> name)
{
    if (Ref<ClientChannel> channel = get_Channel())
        channel->Open(name, ClientChannel::ResultHandler::FromFunction(&RaiseState));
}

// Asked for anew on each use and not cached here, so Open works with whatever channel exists at
// that moment.
Ref<ClientChannel> ChannelLauncher::get_Channel() { return OnlineServices::get_Channel(); }

void ChannelLauncher::AddStateListener(Ref<StateHandler> handler) { stateChanged = StateHandler::Combine(stateChanged, handler); }

void ChannelLauncher::RemoveStateListener(Ref<StateHandler> handler) { stateChanged = StateHandler::Remove(stateChanged, handler); }

void ChannelLauncher::RaiseState(int32_t state)
{
    // The local reference keeps this call's listener list: one that removes itself while running
    // changes only stateChanged, for the next state.
    if (Ref<StateHandler> listeners = stateChanged)
        listeners->Invoke(state);
}
}  // namespace Game
