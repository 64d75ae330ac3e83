#include "Game/Services/ClientChannel.h"

// Below the proxies: the channel's event numbers (docs/game-and-cloud-client.md).
#include "Client/channel/Channel.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Services/CloudIdentity.h"
#include "Game/Services/ServiceProbe.h"

MANAGED_REGISTER(Game::ClientChannel, Game::kGameImage, "", "ClientChannel")
{
    builder.Sealed();
    MANAGED_FIELD(m_Owner);
    MANAGED_FIELD(m_ClientText);
    MANAGED_FIELD(m_WaitingOpening);
    MANAGED_NATIVE_FIELD(m_OpeningWaits);
    MANAGED_FIELD(m_Probe);
    MANAGED_FIELD(m_SoundHandler);
    MANAGED_FIELD(m_ResultHandler);
    MANAGED_FIELD(m_Channel);
    MANAGED_NATIVE_FIELD(m_Self);
    MANAGED_METHOD(Create);
    MANAGED_METHOD(SetSoundHandler);
    MANAGED_METHOD(Open);
    MANAGED_METHOD(IsOpen);
    MANAGED_METHOD(IsMade);
    MANAGED_METHOD(Close);
    MANAGED_METHOD(BackKey);
    MANAGED_METHOD(OnConfiguration);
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
    channel->m_Owner = owner;
    channel->m_ClientText = clientText ? clientText : String::Empty();
    // The handlers call back this object's handlers as they are at the time of the report.
    channel->m_Self = std::make_shared<ClientChannel*>(channel.Get());
    channel->FetchConfiguration();
    return channel;
}

void ClientChannel::FetchConfiguration()
{
    m_Probe = ServiceProbe::Start(m_Owner ? m_Owner->service : nullptr, ServiceProbe::AnswerHandler::FromMethod(Ref<ClientChannel>(this), &ClientChannel::OnConfiguration));
    // Without the client's own identity there is no service to ask.
    if (!m_Probe)
        OnConfiguration(true);
}

void ClientChannel::OnConfiguration(bool fetched)
{
    m_Probe = nullptr;
    if (fetched)
        MakeChannel();
    if (!m_OpeningWaits)
        return;
    m_OpeningWaits = false;
    Ref<String> opening = m_WaitingOpening;
    m_WaitingOpening = nullptr;
    if (fetched && m_Channel)
        return OpenNow(opening);
    if (Ref<ResultHandler> to = m_ResultHandler)
        to->Invoke(kUnreachable);
}

void ClientChannel::MakeChannel()
{
    if (m_Channel || !m_Owner)
        return;
    m_Channel = managed::New<Svc::Channel>(m_Owner->service, m_ClientText);
    std::weak_ptr<ClientChannel*> self = m_Self;
    m_Channel->setAudioActionHandler(Svc::Channel::AudioActionHandler::FromCallable(
        this, [self](Svc::Channel_AudioAction action, Ref<String>, Ref<String> name) {
            std::shared_ptr<ClientChannel*> alive = self.lock();
            if (!alive)
                return;
            if (Ref<SoundHandler> to = (*alive)->m_SoundHandler)
                to->Invoke(static_cast<int32_t>(action), name);
        }));
}

void ClientChannel::SetSoundHandler(Ref<SoundHandler> handler) { m_SoundHandler = std::move(handler); }

// Every opening asks the service first: one that has gone since the channel was made is told as
// at start, not as a page that failed.
void ClientChannel::Open(Ref<String> opening, Ref<ResultHandler> onResult)
{
    m_ResultHandler = std::move(onResult);
    if (!m_Owner)
        return;
    m_WaitingOpening = std::move(opening);
    m_OpeningWaits = true;
    if (!m_Probe)
        FetchConfiguration();
}

void ClientChannel::OpenNow(Ref<String> opening)
{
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
    m_OpeningWaits = false;
    m_WaitingOpening = nullptr;
    if (m_Channel)
        m_Channel->closeView();
}

void ClientChannel::BackKey()
{
    if (m_Channel)
        m_Channel->notifyView();
}

void ClientChannel::End()
{
    if (m_Channel)
        m_Channel->Dispose();
    if (m_Probe)
        m_Probe->Drop();
    m_Probe = nullptr;
    m_OpeningWaits = false;
    m_WaitingOpening = nullptr;
    m_Owner = nullptr;
    m_Channel = nullptr;
    m_SoundHandler = nullptr;
    m_ResultHandler = nullptr;
}
}  // namespace Game
