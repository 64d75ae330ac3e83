#pragma once
// TransformSearch: finding a named child anywhere below a transform, and finding or making a
// direct child of a name.
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Quaternion.h"

namespace Game
{
class TransformSearch final : public managed::Object
{
    MANAGED_CLASS(TransformSearch, managed::Object)
public:
    // A direct child of that name first; otherwise each child's whole subtree in child order, the
    // first hit winning. Null when there is none (or no transform).
    static managed::Ref<ZelvoEngine::Transform> FindDeep(managed::Ref<ZelvoEngine::Transform> transform,
                                                         managed::Ref<managed::String> name);
    // The parent's direct child of that name; otherwise a clone of the prefab at the position and
    // rotation, so named and parented. InvalidCastException when the prefab is not a game object.
    static managed::Ref<ZelvoEngine::Transform> FindOrCreateChild(managed::Ref<ZelvoEngine::Transform> parent,
                                                                  managed::Ref<managed::String> name,
                                                                  managed::Ref<ZelvoEngine::Object> prefab,
                                                                  ZelvoEngine::Vector3 position,
                                                                  ZelvoEngine::Quaternion rotation);
};
}  // namespace Game
