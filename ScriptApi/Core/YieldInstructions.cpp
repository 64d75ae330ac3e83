#include "ScriptApi/Core/YieldInstructions.h"

#include "Runtime/Mono/MonoManager.h"

MANAGED_REGISTER(ZelvoEngine::WaitInstruction, kEngineAssemblyName, "ZelvoEngine", "WaitInstruction") {}
MANAGED_REGISTER(ZelvoEngine::WaitForSeconds, kEngineAssemblyName, "ZelvoEngine", "WaitForSeconds")
{
    builder.Sealed();
    MANAGED_FIELD(seconds);
}
MANAGED_REGISTER(ZelvoEngine::WaitForFixedUpdate, kEngineAssemblyName, "ZelvoEngine", "WaitForFixedUpdate") { builder.Sealed(); }
MANAGED_REGISTER(ZelvoEngine::WaitForEndOfFrame, kEngineAssemblyName, "ZelvoEngine", "WaitForEndOfFrame") { builder.Sealed(); }
