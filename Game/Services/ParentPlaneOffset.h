#pragma once
// ParentPlaneOffset: keeps its object one unit in front of the world's z = 0 plane, in its
// parent's space, every frame.
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"

namespace Game
{
class ParentPlaneOffset : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ParentPlaneOffset, ZelvoEngine::MonoBehaviour)
public:
    managed::Ref<ZelvoEngine::Transform> cachedTransform;

    void Awake() { cachedTransform = get_transform(); }
    void Update();
};
}  // namespace Game
