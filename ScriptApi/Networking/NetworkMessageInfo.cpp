/*
 * Copies the engine's message info into the value type handed to scripts, field by field, with the
 * view ID converted by NetworkViewID::From.
 */
#include "ScriptApi/Networking/NetworkMessageInfo.h"

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Networking/NetworkMessageInfo.h"

MANAGED_REGISTER(ZelvoEngine::NetworkMessageInfo, kEngineAssemblyName, "ZelvoEngine", "NetworkMessageInfo")
{
    MANAGED_FIELD(m_TimeStamp).Private();
    MANAGED_FIELD(m_Sender).Private();
    MANAGED_FIELD(m_ViewID).Private();
    MANAGED_METHOD(get_timestamp);
    MANAGED_METHOD(get_sender);
    MANAGED_METHOD(get_networkViewID);
}

namespace ZelvoEngine
{
NetworkMessageInfo NetworkMessageInfo::From(const ::NetworkMessageInfo& info)
{
    NetworkMessageInfo result;
    result.m_TimeStamp = info.timestamp;
    // The engine gives the sender as a bare player index; it replaces the default of -1, which
    // stands for no player.
    result.m_Sender.index = info.sender;
    result.m_ViewID = NetworkViewID::From(info.viewID);
    return result;
}
}  // namespace ZelvoEngine
