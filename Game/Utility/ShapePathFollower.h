#pragma once
// ShapePathFollower: moves its object `step` units per frame towards a target on a shape path,
// advancing the path parameter by the frame time whenever it reaches the target.
#include "Game/Utility/ShapePath.h"

namespace Game
{
class ShapePathFollower final : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ShapePathFollower, ZelvoEngine::MonoBehaviour)
public:
    managed::Ref<ShapePath> path;
    float step = 0.01f;  // distance moved per frame, and the arrival radius
    float t = 0;
    managed::Ref<ZelvoEngine::Transform> cachedTransform;
    ZelvoEngine::Vector3 target;

    void Start();
    // A path whose samples all lie within `step` of the object is caught up with at most one
    // full wrap of t per frame.
    void Update();
    void OnDrawGizmos();

private:
    ZelvoEngine::Vector3 PathPoint(float at);
};
}  // namespace Game
