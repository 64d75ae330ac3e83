#pragma once
// SpawnEntry: a manager prefab that the start-up spawner creates only under its conditions.
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/GameObject.h"

namespace Game
{
class SpawnEntry final : public managed::Object
{
    MANAGED_CLASS(SpawnEntry, managed::Object)
public:
    void Construct();

    managed::Ref<managed::List<int32_t>> conditions;
    managed::Ref<ZelvoEngine::GameObject> prefab;
};
}  // namespace Game
