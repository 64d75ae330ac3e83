#include "Game/Services/ClientChannel.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Services/CloudIdentity.h"

MANAGED_REGISTER(Game::ClientChannel, Game::kGameImage, "", "ClientChannel")
{
    builder.Sealed();
    MANAGED_FIELD(m_SoundHandler);
    MANAGED_FIELD(m_ResultHandler);
    MANAGED_FIELD(m_Channel);
    MANAGED_NATIVE_FIELD(m_Self);
    MANAGED_METHOD(Create);
    MANAGED_METHOD(SetSoundHandler);
    MANAGED_METHOD(Open);
    MANAGED_METHOD(IsOpen);
    MANAGED_METHOD(Close);
}

namespace Game
{
using managed::Ref;
using managed::String;

Ref<ClientChannel> ClientChannel::Create(Ref<CloudIdentity> owner, Ref<String> clientText)
{
    if (!owner || !owner->service)
        return nullptr;
    Ref<ClientChannel> channel = managed::New<ClientChannel>();
    channel->m_Channel = managed::New<Svc::Channel>(owner->service, clientText ? clientText : String::Empty());
    // The handlers call back this object's handlers as they are at the time of the report.
    channel->m_Self = std::make_shared<ClientChannel*>(channel.Get());
    std::weak_ptr<ClientChannel*> self = channel->m_Self;
    channel->m_Channel->setAudioActionHandler(Svc::Channel::AudioActionHandler::FromCallable(
        channel.Get(), [self](Svc::Channel_AudioAction action, Ref<String>, Ref<String> name) {
            std::shared_ptr<ClientChannel*> alive = self.lock();
            if (!alive)
                return;
            if (Ref<SoundHandler> to = (*alive)->m_SoundHandler)
                to->Invoke(static_cast<int32_t>(action), name);
        }));
    return channel;
}

void ClientChannel::SetSoundHandler(Ref<SoundHandler> handler) { m_SoundHandler = std::move(handler); }

void ClientChannel::Open(Ref<String> opening, Ref<ResultHandler> onResult)
{
    m_ResultHandler = std::move(onResult);
    if (!m_Channel)
        return;
    Ref<Svc::Channel_Params> params = managed::New<Svc::Channel_Params>();
    if (opening)
        params->set_configurationArgument1(opening);
    std::weak_ptr<ClientChannel*> self = m_Self;
    m_Channel->load(params, Svc::Channel::LoadResultHandler::FromCallable(this, [self](Svc::Channel_LoadResult result) {
        std::shared_ptr<ClientChannel*> alive = self.lock();
        if (!alive)
            return;
        if (Ref<ResultHandler> to = (*alive)->m_ResultHandler)
            to->Invoke(static_cast<int32_t>(result));
    }));
    params->Dispose();
}

bool ClientChannel::IsOpen() { return m_Channel && m_Channel->isViewOpen(); }

void ClientChannel::Close()
{
    if (m_Channel)
        m_Channel->closeView();
}

void ClientChannel::End()
{
    if (m_Channel)
        m_Channel->Dispose();
    m_Channel = nullptr;
    m_SoundHandler = nullptr;
    m_ResultHandler = nullptr;
}
}  // namespace Game
