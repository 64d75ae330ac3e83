#pragma once
// CollectibleItem: a collectible that the player picks up in a level. When a part of a contraption
// touches it, it announces itself once with CollectiblePicked and goes. Its item key names the item
// a collected one adds to the player's items; its spawn point is where the director placed it.
#include "Platform/Managed/String.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace ZelvoEngine
{
class Collider;
}

namespace Game
{
class CollectibleSpawnPoint;

class CollectibleItem : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(CollectibleItem, ZelvoEngine::MonoBehaviour)
public:
    managed::Ref<managed::String> itemKey;
    managed::Ref<CollectibleSpawnPoint> spawnPoint;
    bool picked = false;

    void OnTriggerEnter(managed::Ref<ZelvoEngine::Collider> other);
};
}  // namespace Game
