#pragma once
// ConsumableItem: one item the player holds a stock of (its name, the progress key of the stock, and
// how it looks), as the game data lists them.
#include "Platform/Managed/String.h"
#include "ScriptApi/Core/GameObject.h"

namespace Game
{
class ConsumableItem final : public managed::Object
{
    MANAGED_CLASS(ConsumableItem, managed::Object)
public:
    managed::Ref<managed::String> name;
    managed::Ref<managed::String> stockKey;
    managed::Ref<ZelvoEngine::GameObject> visualPrefab;
};
}  // namespace Game
