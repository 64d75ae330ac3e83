/*
 * Copies one engine host record into a new managed object that scripts can hold. From carries the
 * numbers over, turns the UTF-8 strings into managed strings and the address list into a managed
 * array, and does not keep the record itself.
 */
#include "ScriptApi/Networking/HostData.h"

#include "Platform/Managed/Array.h"
#include "Platform/Managed/String.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Networking/MasterServerInterface.h"

MANAGED_REGISTER(ZelvoEngine::HostData, kEngineAssemblyName, "ZelvoEngine", "HostData")
{
    builder.Sealed();
    MANAGED_FIELD(m_Nat).Private();
    MANAGED_FIELD(m_GameType).Private();
    MANAGED_FIELD(m_GameName).Private();
    MANAGED_FIELD(m_ConnectedPlayers).Private();
    MANAGED_FIELD(m_PlayerLimit).Private();
    MANAGED_FIELD(m_IP).Private();
    MANAGED_FIELD(m_Port).Private();
    MANAGED_FIELD(m_PasswordProtected).Private();
    MANAGED_FIELD(m_Comment).Private();
    MANAGED_FIELD(m_GUID).Private();
}

namespace ZelvoEngine
{
managed::Ref<HostData> HostData::From(const ::HostData& host)
{
    managed::Ref<HostData> result = managed::New<HostData>();
    result->m_Nat = host.useNat;
    result->m_GameType = managed::String::FromUtf8(host.gameType);
    result->m_GameName = managed::String::FromUtf8(host.gameName);
    result->m_ConnectedPlayers = host.connectedPlayers;
    result->m_PlayerLimit = host.playerLimit;
    // The array gets its length before it is filled, since elements are assigned by index: two
    // addresses give length 2 and slots 0 and 1, and an empty list asks for length 0 and skips the
    // loop.
    result->m_IP = managed::Array<managed::Ref<managed::String>>::New(static_cast<int32_t>(host.addresses.size()));
    for (size_t i = 0; i < host.addresses.size(); ++i)
        (*result->m_IP)[static_cast<int32_t>(i)] = managed::String::FromUtf8(host.addresses[i]);
    result->m_Port = host.port;
    // The managed field is an int32_t, so the flag is stored as exactly 1 or 0.
    result->m_PasswordProtected = host.passwordProtected ? 1 : 0;
    result->m_Comment = managed::String::FromUtf8(host.comment);
    result->m_GUID = managed::String::FromUtf8(host.guid);
    return result;
}
}  // namespace ZelvoEngine
