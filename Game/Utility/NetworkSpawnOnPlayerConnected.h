#pragma once
// NetworkSpawnOnPlayerConnected: on the server, when the first player connects, instantiates its
// prefab over the network (in `group`) at its own pose, so that every peer gets the clone (the
// network demo's second box comes this way).
#include <cstdint>

#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Networking/NetworkPlayer.h"

namespace Game
{
class NetworkSpawnOnPlayerConnected final : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(NetworkSpawnOnPlayerConnected, ZelvoEngine::MonoBehaviour)
public:
    managed::Ref<ZelvoEngine::GameObject> prefab;
    int32_t group = 0;

    void OnPlayerConnected(ZelvoEngine::NetworkPlayer player);

private:
    bool spawned = false;
};
}  // namespace Game
