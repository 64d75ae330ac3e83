#pragma once
// CollectibleItem: a collectible that the player picks up in a level; it announces itself with CollectiblePicked.
// Its item key names the item a collected one adds to the player's items.
#include "Platform/Managed/String.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class CollectibleItem : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(CollectibleItem, ZelvoEngine::MonoBehaviour)
public:
    managed::Ref<managed::String> itemKey;
};
}  // namespace Game
