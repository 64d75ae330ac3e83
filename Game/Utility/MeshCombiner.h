#pragma once
// MeshCombiner: merges the meshes of an object and its children, in world space, into one mesh of
// the object's own mesh filter, and marks them all static.
#include "ScriptApi/Core/Component.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class MeshCombiner : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(MeshCombiner, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kCombinedMeshName = "Combined Mesh";

    static void CombineChildren(managed::Ref<ZelvoEngine::Component> root);
};
}  // namespace Game
