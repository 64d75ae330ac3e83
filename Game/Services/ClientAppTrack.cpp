/*
 * Passes events and sales to a native tracking service that this object owns. Open hands the
 * service over and Close destroys it; outside that span each tracking call does nothing.
 */
#include "Game/Services/ClientAppTrack.h"

#include "Client/apptrack/AppTrack.h"
#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::ClientAppTrack, Game::kGameImage, "", "ClientAppTrack")
{
    builder.Sealed();
    MANAGED_NATIVE_FIELD(m_Service);
    MANAGED_METHOD(trackEvent);
    MANAGED_METHOD(trackEventToken);
    MANAGED_METHOD(trackSale);
    MANAGED_METHOD(Close);
}

namespace Game
{
// Kept out of the header, where svc::AppTrack is incomplete and the unique_ptr could not delete
// it.
ClientAppTrack::~ClientAppTrack() = default;

void ClientAppTrack::Open(std::unique_ptr<svc::AppTrack> service) { m_Service = std::move(service); }

// Pointers obtained from GetNative before this call are dangling afterwards.
void ClientAppTrack::Close() { m_Service.reset(); }

void ClientAppTrack::trackEvent(int32_t event)
{
    if (m_Service)
        m_Service->event(static_cast<svc::AppTrack::Event>(event));
}

void ClientAppTrack::trackEventToken(managed::Ref<managed::String> token)
{
    if (m_Service && token)
        m_Service->event(token->ToUtf8());
}

void ClientAppTrack::trackSale(managed::Ref<managed::String> amount, managed::Ref<managed::String> currency)
{
    // Both texts are required: "4.99" with a null currency sends nothing.
    if (m_Service && amount && currency)
        m_Service->sale(amount->ToUtf8(), currency->ToUtf8());
}
}  // namespace Game
