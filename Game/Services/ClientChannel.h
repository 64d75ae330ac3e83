#pragma once
// ClientChannel: the cloud client's video channel as the game reaches it, through the client's
// channel proxy (Svc.Channel) over the game's identity. It opens on request with a text for its
// page and reports the opening's results; the page may ask for sounds by name. End ends the
// channel now: it saves its state into the client's folders as it ends.
#include <memory>

#include "Bindings/script/Channel.h"
#include "Platform/Managed/Delegate.h"
#include "Platform/Managed/String.h"

namespace Game
{
class CloudIdentity;

class ClientChannel final : public managed::Object
{
    MANAGED_CLASS(ClientChannel, managed::Object)
public:
    using SoundHandler = managed::Delegate<void(int32_t, managed::Ref<managed::String>)>;
    using ResultHandler = managed::Delegate<void(int32_t)>;

    // Null without the client's identity.
    static managed::Ref<ClientChannel> Create(managed::Ref<CloudIdentity> owner, managed::Ref<managed::String> clientText);
    void SetSoundHandler(managed::Ref<SoundHandler> handler);
    // Opens the channel with the text handed to its page; replaces the earlier result handler.
    void Open(managed::Ref<managed::String> opening, managed::Ref<ResultHandler> onResult);
    bool IsOpen();
    // Cancels an opening whose page still loads; nothing otherwise.
    void Close();
    // The game is done with the channel; later calls do nothing.
    void End();

private:
    managed::Ref<SoundHandler> m_SoundHandler;
    managed::Ref<ResultHandler> m_ResultHandler;
    managed::Ref<Svc::Channel> m_Channel;
    // The channel's handlers hold it weakly: a report after this object is gone finds nothing.
    std::shared_ptr<ClientChannel*> m_Self;
};
}  // namespace Game
