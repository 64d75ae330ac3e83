/*
 * Registers the RPC attribute class and lets a script method be allowed by handing its class and
 * name to the engine's registration.
 */
#include "ScriptApi/Networking/RPC.h"

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Networking/NetworkScriptCalls.h"

MANAGED_REGISTER(ZelvoEngine::RPC, kEngineAssemblyName, "ZelvoEngine", "RPC") { builder.Sealed(); }

namespace ZelvoEngine
{
void RPC::Allow(managed::Class* scriptClass, const std::string& methodName)
{
    RegisterNetworkRPCMethod(scriptClass, methodName);
}
}  // namespace ZelvoEngine
