/*
 * Answers a player's connection by making one networked copy of a prefab, on the server only; once
 * the flag is set, later connections return early.
 */
#include "Game/Utility/NetworkSpawnOnPlayerConnected.h"

#include <string>

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Networking/Network.h"

MANAGED_REGISTER(Game::NetworkSpawnOnPlayerConnected, Game::kGameImage, "", "NetworkSpawnOnPlayerConnected")
{
    builder.Sealed();
    MANAGED_FIELD(prefab);
    MANAGED_FIELD(group);
    MANAGED_FIELD(spawned).Private();
    MANAGED_METHOD(OnPlayerConnected);
}

namespace Game
{
void NetworkSpawnOnPlayerConnected::OnPlayerConnected(ZelvoEngine::NetworkPlayer player)
{
    if (spawned || !prefab || !ZelvoEngine::Network::get_isServer())
        return;
    // Set before the call, so the one attempt is used up even when Instantiate returns nothing; a
    // connection that comes while there is no prefab leaves it unused.
    spawned = true;
    managed::Ref<ZelvoEngine::Transform> own = get_transform();
    managed::Ref<ZelvoEngine::Object> clone =
        ZelvoEngine::Network::Instantiate(prefab.Get(), own->get_position(), own->get_rotation(), group);
    if (clone)
        ZelvoEngine::Debug::Log(
            managed::String::FromUtf8("Instantiated over the network for player " + std::to_string(player.index)));
}
}  // namespace Game
