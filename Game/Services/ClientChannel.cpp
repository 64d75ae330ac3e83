#include "Game/Services/ClientChannel.h"

#include "Client/channel/Channel.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Services/CloudIdentity.h"

MANAGED_REGISTER(Game::ClientChannel, Game::kGameImage, "", "ClientChannel")
{
    builder.Sealed();
    MANAGED_FIELD(identity);
    MANAGED_FIELD(m_SoundHandler);
    MANAGED_FIELD(m_ResultHandler);
    MANAGED_NATIVE_FIELD(m_Channel);
    MANAGED_NATIVE_FIELD(m_Self);
    MANAGED_METHOD(Create);
    MANAGED_METHOD(SetSoundHandler);
    MANAGED_METHOD(Open);
    MANAGED_METHOD(IsOpen);
}

namespace Game
{
using managed::Ref;
using managed::String;

Ref<ClientChannel> ClientChannel::Create(Ref<CloudIdentity> owner, Ref<String> clientText)
{
    if (!owner || owner->GetNative() == nullptr)
        return nullptr;
    Ref<ClientChannel> channel = managed::New<ClientChannel>();
    channel->identity = owner;
    channel->m_Channel = std::make_unique<svc::Channel>(owner->GetNative(), clientText ? clientText->ToUtf8() : std::string());
    channel->m_Self = std::make_shared<ClientChannel*>(channel.Get());
    std::weak_ptr<ClientChannel*> self = channel->m_Self;
    channel->m_Channel->setAudioActionHandler([self](svc::Channel::AudioAction action, const std::string&, const std::string& name) {
        std::shared_ptr<ClientChannel*> proxy = self.lock();
        if (!proxy)
            return;
        if (Ref<SoundHandler> to = (*proxy)->m_SoundHandler)
            to->Invoke(static_cast<int32_t>(action), String::FromUtf8(name));
    });
    return channel;
}

void ClientChannel::SetSoundHandler(Ref<SoundHandler> handler) { m_SoundHandler = std::move(handler); }

void ClientChannel::Open(Ref<String> opening, Ref<ResultHandler> onResult)
{
    m_ResultHandler = std::move(onResult);
    svc::Channel::Params params;
    if (opening)
        params.opening = opening->ToUtf8();
    std::weak_ptr<ClientChannel*> self = m_Self;
    m_Channel->open(params, [self](const svc::Channel::LoadResult& result) {
        std::shared_ptr<ClientChannel*> proxy = self.lock();
        if (!proxy)
            return;
        if (Ref<ResultHandler> to = (*proxy)->m_ResultHandler)
            to->Invoke(static_cast<int32_t>(result));
    });
}

bool ClientChannel::IsOpen() const { return m_Channel->isChannelViewOpen(); }
}  // namespace Game
