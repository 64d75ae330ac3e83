#pragma once
// ClientChannel: the cloud client's video channel. It is made for the manager's identity and a
// client text; the channel's page asks for sounds by kind (0 load, 1 play, 2 unload) and name, and
// an opening reports its result (opened, cancelled, redirected, failed, closed) once. Both reach
// their handlers on the main thread from the client's tick, and only while the proxy lives.
#include <memory>

#include "Platform/Managed/Delegate.h"
#include "Platform/Managed/String.h"

namespace svc
{
class Channel;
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

    // Kept while the channel uses its client object.
    managed::Ref<CloudIdentity> identity;

    static managed::Ref<ClientChannel> Create(managed::Ref<CloudIdentity> owner, managed::Ref<managed::String> clientText);
    void SetSoundHandler(managed::Ref<SoundHandler> handler);
    // Opens the channel with the text handed to its page; replaces the earlier result handler.
    void Open(managed::Ref<managed::String> opening, managed::Ref<ResultHandler> onResult);
    bool IsOpen() const;

private:
    managed::Ref<SoundHandler> m_SoundHandler;
    managed::Ref<ResultHandler> m_ResultHandler;
    std::unique_ptr<svc::Channel> m_Channel;
    // The client's callbacks hold it weakly: a report after the proxy is gone finds nothing.
    std::shared_ptr<ClientChannel*> m_Self;
};
}  // namespace Game
