#pragma once
// PrefabReplacer: a placeholder that, at start, puts a copy of its prefab in its own place (parent,
// local position, rotation and scale) and removes itself.
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class PrefabReplacer : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(PrefabReplacer, ZelvoEngine::MonoBehaviour)
public:
    managed::Ref<ZelvoEngine::GameObject> prefab;

    void Start();
};
}  // namespace Game
