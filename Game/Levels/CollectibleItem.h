#pragma once
// CollectibleItem: a collectible that the player picks up in a level; it announces itself with CollectiblePicked.
// Declared here so that the game's events can carry it; its members come with its own work.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class CollectibleItem : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(CollectibleItem, ZelvoEngine::MonoBehaviour)
};
}  // namespace Game
