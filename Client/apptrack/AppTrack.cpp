/*
 * Forwards the application's events and sales to the package's adapter. The constructor decides
 * once whether the package is loaded; later calls go to the adapter object either way, and event
 * kinds are first turned into tokens.
 */
#include "Client/apptrack/AppTrack.h"

#include "Client/apptrack/AppTrackSdk.h"
#include "Client/core/Exception.h"
#include "Client/identity/Identity.h"
#include "Quillon/source/lang/Log.h"

namespace svc {

struct AppTrack::State
{
    lang::Ptr<AppTrackSdk> sdk;
    EventTokens tokens;
};

AppTrack::AppTrack(Identity* identity, const Params& params) : m_params(params), m_state(new State())
{
    if (identity == nullptr)
        throw Exception("AppTrack: Identity is null.");
    // Made before the configuration is checked, so that the early return still leaves an object
    // for later calls.
    m_state->sdk = new AppTrackSdk();
    // Only the exact text false switches the package off.
    if (identity->getConfigurationValue(params.sdkName + "Enabled") == "false")
    {
        lang::log::write("AppTrack", lang::log::Error, "Ignoring %s SDK as configured by session configuration",
                         params.sdkName.c_str());
        return;
    }
    m_state->sdk->load(params.sdkName, params.appId, params.publisherId, params.debugMode);
}

// Defined here because unique_ptr needs the complete State to delete it.
AppTrack::~AppTrack() = default;

void AppTrack::setEventTokens(const EventTokens& tokens)
{
    m_state->tokens = tokens;
    const auto sale = tokens.find(Sale);
    if (sale != tokens.end())
        m_state->sdk->setSaleEventName(sale->second);
}

void AppTrack::event(Event event)
{
    // find() instead of [], which would add an empty token for an unknown kind.
    const auto found = m_state->tokens.find(event);
    if (found != m_state->tokens.end())
        m_state->sdk->event(found->second);
}

void AppTrack::event(const std::string& token)
{
    m_state->sdk->event(token);
}

void AppTrack::sale(const std::string& amount, const std::string& currency)
{
    m_state->sdk->sale(amount, currency);
}

}
