#pragma once
// CollectibleSpawnPoint: marks a place of a level where a collectible item may appear. Spawn points
// are children of the level's collectible root and are told apart by their object names.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class CollectibleSpawnPoint : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(CollectibleSpawnPoint, ZelvoEngine::MonoBehaviour)
};
}  // namespace Game
