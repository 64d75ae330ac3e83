#pragma once
// PrefabListInstancer: at start, places a copy of each of its prefabs under itself, named like the
// prefab, 100 units behind its own position.
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class PrefabListInstancer : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(PrefabListInstancer, ZelvoEngine::MonoBehaviour)
public:
    static constexpr float kBehind = 100.0f;

    managed::Ref<managed::List<managed::Ref<ZelvoEngine::GameObject>>> prefabs;

    void Construct();
    void Start();
};
}  // namespace Game
