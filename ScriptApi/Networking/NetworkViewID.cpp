/*
 * Converts view IDs between the script's value type and the engine's. Equals, get_isMine and
 * ToString go through ToEngine, so they follow the engine's own rules for comparison, ownership
 * and text.
 */
#include "ScriptApi/Networking/NetworkViewID.h"

#include "Platform/Managed/String.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkViewID.h"

MANAGED_REGISTER(ZelvoEngine::NetworkViewID, kEngineAssemblyName, "ZelvoEngine", "NetworkViewID")
{
    MANAGED_FIELD(levelPrefix).Private();
    MANAGED_FIELD(id).Private();
    MANAGED_FIELD(isSceneID).Private();
    MANAGED_METHOD(Equals);
    MANAGED_METHOD(get_isMine);
    MANAGED_METHOD(ToString);
}

namespace ZelvoEngine
{
NetworkViewID NetworkViewID::From(const ::NetworkViewID& viewID)
{
    NetworkViewID result;
    result.levelPrefix = viewID.levelPrefix;
    result.id = viewID.id;
    result.isSceneID = viewID.isSceneID;
    return result;
}

::NetworkViewID NetworkViewID::ToEngine() const
{
    // The script's flag is 32 bits wide and the engine's is given as one byte, so it is reduced to
    // 0 or 1 first: 256 gives 1, where a bare cast to uint8_t would give 0.
    return ::NetworkViewID{levelPrefix, id, static_cast<uint8_t>(isSceneID != 0 ? 1 : 0)};
}

bool NetworkViewID::Equals(NetworkViewID other) const { return ToEngine() == other.ToEngine(); }

bool NetworkViewID::get_isMine() const
{
    const NetworkManager* manager = GetNetworkManagerPtr();
    // Without a network manager no ID counts as this peer's own.
    return manager != nullptr && manager->IsOwnViewID(ToEngine());
}

managed::Ref<managed::String> NetworkViewID::ToString() const
{
    return managed::String::FromUtf8(ToEngine().ToString());
}
}  // namespace ZelvoEngine
