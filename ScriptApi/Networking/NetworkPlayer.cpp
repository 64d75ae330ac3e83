/*
 * Registers the player value type with its index field and Equals.
 */
#include "ScriptApi/Networking/NetworkPlayer.h"

#include "Runtime/Mono/MonoManager.h"

MANAGED_REGISTER(ZelvoEngine::NetworkPlayer, kEngineAssemblyName, "ZelvoEngine", "NetworkPlayer")
{
    MANAGED_FIELD(index);
    MANAGED_METHOD(Equals);
}
