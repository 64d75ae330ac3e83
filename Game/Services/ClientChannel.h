#pragma once
// ClientChannel: the cloud client's video channel as the game reaches it, through the client's
// channel proxy (Svc.Channel) over the game's identity. It opens on request with a text for its
// page and reports the opening's results; the page may ask for sounds by name. End ends the
// channel now: it saves its state into the client's folders as it ends.
//
// The client's channel reads the session configuration as it is made, waiting on the thread that
// makes it for as long as the server takes, and that thread must be the main one. So the channel
// is made only once the configuration has come: fetched first on a thread of the client's own,
// whose answer the client's tick delivers. An opening asked for before then waits for it; when the
// fetch fails the opening reports kUnreachable (the service did not answer, unlike a page that
// failed), and the next one fetches again.
#include <memory>

#include "Bindings/script/Channel.h"
#include "Platform/Managed/Delegate.h"
#include "Platform/Managed/String.h"

namespace svc
{
class Configuration;
}

namespace Game
{
class CloudIdentity;

class ClientChannel final : public managed::Object
{
    MANAGED_CLASS(ClientChannel, managed::Object)
public:
    using SoundHandler = managed::Delegate<void(int32_t, managed::Ref<managed::String>)>;
    using ResultHandler = managed::Delegate<void(int32_t)>;
    // Beside the client's load results: the configuration could not be fetched.
    static constexpr int32_t kUnreachable = 5;

    // Null without the client's identity.
    static managed::Ref<ClientChannel> Create(managed::Ref<CloudIdentity> owner, managed::Ref<managed::String> clientText);
    void SetSoundHandler(managed::Ref<SoundHandler> handler);
    // Opens the channel with the text handed to its page; replaces the earlier result handler.
    void Open(managed::Ref<managed::String> opening, managed::Ref<ResultHandler> onResult);
    bool IsOpen();
    // Cancels an opening that waits for the configuration or whose page still loads; nothing otherwise.
    void Close();
    // The back key, while the channel is up: it leaves a playing video, then the channel's page.
    void BackKey();
    // The game is done with the channel; later calls do nothing.
    void End();

private:
    void FetchConfiguration();
    void OnConfiguration(bool fetched);
    void MakeChannel();
    void OpenNow(managed::Ref<managed::String> opening);

    managed::Ref<CloudIdentity> m_Owner;
    managed::Ref<managed::String> m_ClientText;
    // The opening that waits for the channel to be made.
    managed::Ref<managed::String> m_WaitingOpening;
    bool m_OpeningWaits = false;
    bool m_Fetching = false;
    std::shared_ptr<svc::Configuration> m_Configuration;
    managed::Ref<SoundHandler> m_SoundHandler;
    managed::Ref<ResultHandler> m_ResultHandler;
    managed::Ref<Svc::Channel> m_Channel;
    // The channel's handlers hold it weakly: a report after this object is gone finds nothing.
    std::shared_ptr<ClientChannel*> m_Self;
};
}  // namespace Game
