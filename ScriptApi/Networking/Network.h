#pragma once
// ZelvoEngine.Network: the game's network manager as scripts see it: whether this peer is the
// server or a client, and network instantiation of a prefab that the manager lists. Every member
// is an engine call.
#include <cstdint>

#include "Platform/Managed/Managed.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Vector3.h"

namespace ZelvoEngine
{
class Network final : public managed::Object
{
    MANAGED_CLASS(Network, managed::Object)
public:
    static bool get_isServer();
    static bool get_isClient();
    // Clones the prefab here and on every other peer (buffered for players joining later), its
    // network views numbered with this peer's view IDs. Null (logged) when it cannot: no game
    // running, or a prefab the network manager does not list. A null prefab is an ArgumentException.
    static managed::Ref<ZelvoEngine::Object> Instantiate(managed::Object* prefab, Vector3 position, Quaternion rotation,
                                            int32_t group);
};
}  // namespace ZelvoEngine
