#pragma once
// ChannelLauncher: opens the cloud client's video channel over the game's screens and passes the
// channel's results on as its state event (0 open, 1 cancelled, 2 redirected, 3 failed, 4 left).
// Without the cloud client there is no channel: opening does nothing and no state ever comes.
#include "Game/Services/ClientChannel.h"

namespace Game
{
class ChannelLauncher final : public managed::Object
{
    MANAGED_CLASS(ChannelLauncher, managed::Object)
public:
    using StateHandler = managed::Delegate<void(int32_t)>;

    static managed::Ref<StateHandler> stateChanged;

    static void Open(managed::Ref<managed::String> name);
    static managed::Ref<ClientChannel> get_Channel();
    static void AddStateListener(managed::Ref<StateHandler> handler);
    static void RemoveStateListener(managed::Ref<StateHandler> handler);
    // The channel's result as a state, to every listener.
    static void RaiseState(int32_t state);
};
}  // namespace Game
