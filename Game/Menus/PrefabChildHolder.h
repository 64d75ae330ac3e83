#pragma once
// PrefabChildHolder: holds a copy of a prefab as its child while it lives, releasing unused assets
// around it. Going, it records a first showing that the gameplay director waits to record.
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class PrefabChildHolder : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(PrefabChildHolder, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kFirstShownKey = "first_show_done";

    managed::Ref<ZelvoEngine::GameObject> prefab;
    managed::Ref<ZelvoEngine::GameObject> instance;

    void Start();
    void OnDestroy();
};
}  // namespace Game
