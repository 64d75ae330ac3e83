#pragma once
// Physics2D: ray casts against the 2D colliders, and a 3D ray (a camera's)
// against them. Casts without a depth range search every depth.
#include <cstdint>

#include "Platform/Managed/Array.h"
#include "Platform/Managed/Registration.h"
#include "ScriptApi/Math/Ray.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Physics/RaycastHit2D.h"

namespace ZelvoEngine
{
class Physics2D final : public managed::Object
{
    MANAGED_CLASS(Physics2D, managed::Object)
public:
    // The nearest hit, or the all-zero record (null collider) for a miss.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask);
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask, float minDepth,
                                float maxDepth);
    // Every hit, nearest first, one per collider; an empty array for none.
    static managed::Ref<managed::Array<RaycastHit2D>> RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                                 int32_t layerMask);
    // Fills the array from its start with the hits nearest along the ray; returns how many.
    static int32_t GetRayIntersectionNonAlloc(Ray ray, managed::Ref<managed::Array<RaycastHit2D>> results,
                                              float distance, int32_t layerMask);

private:
    static void Internal_Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask, float minDepth,
                                 float maxDepth, RaycastHit2D& hit);
};
}  // namespace ZelvoEngine
