#pragma once
// PrefabSpawner: at start, sets its renderer's enabled state and places a copy of its prefab at its
// own pose, under itself when asked.
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class PrefabSpawner : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(PrefabSpawner, ZelvoEngine::MonoBehaviour)
public:
    managed::Ref<ZelvoEngine::GameObject> prefab;
    bool attachToSelf = true;
    bool rendererEnabled = true;

    void Start();
};
}  // namespace Game
