#pragma once
// CollectedPartEntry: a kind of part collected in a sandbox level that the part tray has not taken
// in yet: the director flies each into its tray entry and gives the count back to it.
#include "ScriptApi/Core/GameObject.h"

namespace Game
{
class CollectedPartEntry final : public managed::Object
{
    MANAGED_CLASS(CollectedPartEntry, managed::Object)
public:
    managed::Ref<ZelvoEngine::GameObject> prefab;
    int32_t count = 0;
};
}  // namespace Game
