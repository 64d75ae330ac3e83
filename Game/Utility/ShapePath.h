#pragma once
// ShapePath: a Bezier chain held by a scene object, in the object's space without its transform:
// evaluation adds the offset the caller gives.
#include "Game/Utility/ShapePointList.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"

namespace Game
{
class ShapePath final : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ShapePath, ZelvoEngine::MonoBehaviour)
public:
    int32_t sampleCount = 10;  // samples around the path when its meshes are built
    bool closed = false;
    managed::Ref<ShapePointList> points;
    managed::Ref<ZelvoEngine::Transform> cachedTransform;

    managed::Ref<ShapePointList> GetPoints() { return points; }
    void SetPoints(managed::Ref<ShapePointList> value) { points = std::move(value); }
    managed::Ref<ZelvoEngine::Transform> GetTransform() { return cachedTransform; }
    void Awake();
    // Builds the shape mesh of this object again, when it has one.
    void RebuildMesh();
};
}  // namespace Game
