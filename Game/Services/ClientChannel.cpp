/*
 * Opens a video channel over the game's identity and passes its results and sound requests on to
 * the game's handlers. Create starts a configuration fetch, OnConfiguration makes the channel once
 * the fetch succeeds, and Open either loads the page at once or leaves its text in
 * m_WaitingOpening for OnConfiguration to pick up. The lambdas given to the client hold m_Self
 * weakly and look up the handlers when they run. End disposes of the channel and drops the owner,
 * after which Open loads nothing.
 */
#include "Game/Services/ClientChannel.h"

// Below the proxies: the channel's configuration for the identity, which no proxy wraps, and the
// channel's event numbers (docs/game-and-cloud-client.md).
#include "Client/channel/Channel.h"
#include "Client/core/Configuration.h"
#include "Client/identity/Identity.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Services/CloudIdentity.h"

// Managed references are listed with MANAGED_FIELD, plain C++ state such as flags and shared
// pointers with MANAGED_NATIVE_FIELD.
MANAGED_REGISTER(Game::ClientChannel, Game::kGameImage, "", "ClientChannel")
{
    builder.Sealed();
    MANAGED_FIELD(m_Owner);
    MANAGED_FIELD(m_ClientText);
    MANAGED_FIELD(m_WaitingOpening);
    MANAGED_NATIVE_FIELD(m_OpeningWaits);
    MANAGED_NATIVE_FIELD(m_Fetching);
    MANAGED_NATIVE_FIELD(m_Configuration);
    MANAGED_FIELD(m_SoundHandler);
    MANAGED_FIELD(m_ResultHandler);
    MANAGED_FIELD(m_Channel);
    MANAGED_NATIVE_FIELD(m_Self);
    MANAGED_METHOD(Create);
    MANAGED_METHOD(SetSoundHandler);
    MANAGED_METHOD(Open);
    MANAGED_METHOD(IsOpen);
    MANAGED_METHOD(Close);
    MANAGED_METHOD(BackKey);
}

namespace Game
{
using managed::Ref;
using managed::String;

namespace
{
// The key the channel reads as it is made; the fetch brings the whole configuration.
const char* const kFirstChannelKey = "channel.default.groupId";
}  // namespace

Ref<ClientChannel> ClientChannel::Create(Ref<CloudIdentity> owner, Ref<String> clientText)
{
    if (!owner || !owner->service)
        return nullptr;
    Ref<ClientChannel> channel = managed::New<ClientChannel>();
    channel->m_Owner = owner;
    channel->m_ClientText = clientText ? clientText : String::Empty();
    // The handlers call back this object's handlers as they are at the time of the report.
    channel->m_Self = std::make_shared<ClientChannel*>(channel.Get());
    // Comes after m_Self is set, because the fetch's lambdas take their weak copies from it; a
    // copy of an empty m_Self would never find this object.
    channel->FetchConfiguration();
    return channel;
}

void ClientChannel::FetchConfiguration()
{
    // Without a native identity there is nothing to fetch with, so the channel is made right away
    // on this call.
    svc::Identity* identity = m_Owner ? m_Owner->GetNative() : nullptr;
    if (identity == nullptr)
        return MakeChannel();
    m_Fetching = true;
    m_Configuration = std::make_shared<svc::Configuration>(identity->getIdentityBase());
    std::weak_ptr<ClientChannel*> self = m_Self;
    m_Configuration->fetch(
        kFirstChannelKey,
        [self](const std::string&, const std::string&) {
            if (std::shared_ptr<ClientChannel*> alive = self.lock())
                (*alive)->OnConfiguration(true);
        },
        [self](const std::string&) {
            if (std::shared_ptr<ClientChannel*> alive = self.lock())
                (*alive)->OnConfiguration(false);
        });
}

void ClientChannel::OnConfiguration(bool fetched)
{
    // Cleared before the rest, since Open starts another fetch only while this is false. After a
    // failed fetch the channel is still null, and the next Open tries again.
    m_Fetching = false;
    if (fetched)
        MakeChannel();
    if (!m_OpeningWaits)
        return;
    m_OpeningWaits = false;
    // The waiting text is moved to a local and the flag cleared before going on, so one request
    // leads to at most one opening.
    Ref<String> opening = m_WaitingOpening;
    m_WaitingOpening = nullptr;
    if (m_Channel)
        return OpenNow(opening);
    if (Ref<ResultHandler> to = m_ResultHandler)
        to->Invoke(kUnreachable);
}

void ClientChannel::MakeChannel()
{
    // Keeps to one channel per object, and makes none after End, which clears m_Owner.
    if (m_Channel || !m_Owner)
        return;
    m_Channel = managed::New<Svc::Channel>(m_Owner->service, m_ClientText);
    std::weak_ptr<ClientChannel*> self = m_Self;
    m_Channel->setAudioActionHandler(Svc::Channel::AudioActionHandler::FromCallable(
        this, [self](Svc::Channel_AudioAction action, Ref<String>, Ref<String> name) {
            std::shared_ptr<ClientChannel*> alive = self.lock();
            if (!alive)
                return;
            // The handler is read at the time of the sound, so SetSoundHandler takes effect on a
            // channel that is already made, and a null handler silences it.
            if (Ref<SoundHandler> to = (*alive)->m_SoundHandler)
                to->Invoke(static_cast<int32_t>(action), name);
        }));
}

void ClientChannel::SetSoundHandler(Ref<SoundHandler> handler) { m_SoundHandler = std::move(handler); }

// Only the latest request counts while the configuration is awaited: Open with "a" and then "b"
// leaves "b" in m_WaitingOpening, and its result goes to the second handler.
void ClientChannel::Open(Ref<String> opening, Ref<ResultHandler> onResult)
{
    m_ResultHandler = std::move(onResult);
    if (m_Channel)
        return OpenNow(std::move(opening));
    if (!m_Owner)
        return;
    m_WaitingOpening = std::move(opening);
    m_OpeningWaits = true;
    // A fetch already running will serve this opening too. None is running here when the earlier
    // one failed.
    if (!m_Fetching)
        FetchConfiguration();
}

void ClientChannel::OpenNow(Ref<String> opening)
{
    Ref<Svc::Channel_Params> params = managed::New<Svc::Channel_Params>();
    // A null text leaves the argument unset; an empty one is still handed over.
    if (opening)
        params->set_configurationArgument1(opening);
    std::weak_ptr<ClientChannel*> self = m_Self;
    m_Channel->load(params, Svc::Channel::LoadResultHandler::FromCallable(this, [self](Svc::Channel_LoadResult result) {
        std::shared_ptr<ClientChannel*> alive = self.lock();
        if (!alive)
            return;
        // The local reference keeps the handler alive while it runs, even if it calls Open and so
        // replaces m_ResultHandler.
        if (Ref<ResultHandler> to = (*alive)->m_ResultHandler)
            to->Invoke(static_cast<int32_t>(result));
    }));
    params->Dispose();
}

bool ClientChannel::IsOpen() { return m_Channel && m_Channel->isViewOpen(); }

void ClientChannel::Close()
{
    // Dropping a waiting opening does not stop the fetch: the channel is still made when it
    // succeeds, ready for the next Open. The dropped opening reports no result.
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
    // A fetch under way reports nothing once its configuration is gone.
    m_Configuration.reset();
    m_Fetching = false;
    m_OpeningWaits = false;
    m_WaitingOpening = nullptr;
    // With the owner gone Open returns before it fetches, and MakeChannel makes nothing.
    m_Owner = nullptr;
    m_Channel = nullptr;
    m_SoundHandler = nullptr;
    m_ResultHandler = nullptr;
}
}  // namespace Game
