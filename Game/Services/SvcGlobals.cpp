/*
 * Forwards the game's calls to the cloud client's process-wide functions and picks the address the
 * client is started with. Two addresses are kept apart: a managed static that scripts can set and
 * a native string for the program's switch. GetDefaultServerAddress reads them anew at each call,
 * so a change reaches only those who ask after it.
 */
#include "Game/Services/SvcGlobals.h"

// Below the proxies: the client's process-wide entry points, which no proxy carries
// (docs/game-and-cloud-client.md).
#include "Client/core/Cloud.h"
#include "Game/Framework/GameScripts.h"
// Below the proxies too: ending every HTTP exchange at shutdown (docs/game-and-cloud-client.md).
#include "Quillon/source/net/HttpRequest.h"

MANAGED_REGISTER(Game::SvcGlobals, Game::kGameImage, "", "SvcGlobals")
{
    builder.Abstract().Sealed();
    MANAGED_STATIC_FIELD(serverAddress);
    MANAGED_METHOD(InitDefaultPaths);
    MANAGED_METHOD(DisableStdoutLog);
    MANAGED_METHOD(SetTimeout);
    MANAGED_METHOD(GetTimeout);
    MANAGED_METHOD(Tick);
    MANAGED_METHOD(Suspend);
    MANAGED_METHOD(Resume);
    MANAGED_METHOD(GetDefaultServerAddress);
    MANAGED_METHOD(SetServerAddress);
}

namespace Game
{
using managed::Ref;
using managed::String;

Ref<String> SvcGlobals::serverAddress;

namespace
{
// A null managed string becomes an empty one, so the meta data can be built from missing names.
std::string GlobalsText(const Ref<String>& text) { return text ? text->ToUtf8() : std::string(); }

std::string& ProgramServerAddress()
{
    // A static inside the function is built on first use, so the address can be set whatever the
    // order of static initialisation.
    static std::string address;
    return address;
}
}  // namespace

void SvcGlobals::InitDefaultPaths(Ref<String> publisher, Ref<String> product)
{
    svc::Cloud::initDefaultPaths(svc::Cloud::AppMetaData(GlobalsText(publisher), GlobalsText(product)));
}

void SvcGlobals::DisableStdoutLog() { svc::Cloud::disableStdoutLogging(); }
void SvcGlobals::SetTimeout(int32_t milliseconds) { svc::Cloud::setNetworkTimeout(milliseconds); }
int32_t SvcGlobals::GetTimeout() { return svc::Cloud::getNetworkTimeout(); }
void SvcGlobals::Tick() { svc::Cloud::update(); }
void SvcGlobals::Suspend() { svc::Cloud::onPause(); }
void SvcGlobals::Resume() { svc::Cloud::onResume(); }
// The flag is only set here and not cleared, so this call belongs at the very end of the run.
void SvcGlobals::EndRequests() { net::setExchangesEnded(true); }

Ref<String> SvcGlobals::GetDefaultServerAddress()
{
    // The first non-empty address wins: the script's, then the program's, then the production
    // server. Null and empty both count as unset.
    if (serverAddress && serverAddress->get_Length() > 0)
        return serverAddress;
    if (!ProgramServerAddress().empty())
        return String::FromUtf8(ProgramServerAddress());
    return String::FromUtf8(svc::Cloud::ServerProduction);
}

void SvcGlobals::SetProgramServerAddress(const std::string& address) { ProgramServerAddress() = address; }
bool SvcGlobals::HasProgramServerAddress() { return !ProgramServerAddress().empty(); }

void SvcGlobals::SetServerAddress(Ref<String> address) { serverAddress = std::move(address); }
}  // namespace Game
