#pragma once
// ZelvoEngine.Physics: the scene queries of 3D physics. Casts skip layer 2
// ("Ignore Raycast") unless given a mask, reach to infinity unless given a
// distance, and find nothing for a direction shorter than 1e-5.
#include <cstdint>

#include "Platform/Managed/Managed.h"
#include "ScriptApi/Math/Ray.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Physics/RaycastHit.h"

namespace ZelvoEngine
{
class Collider;

class Physics : public managed::Object
{
    MANAGED_CLASS(Physics, managed::Object)
public:
    static constexpr int32_t kDefaultRaycastLayers = -5;
    static constexpr int32_t kAllLayers = -1;

    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float distance, int32_t layerMask);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float distance);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit);
    static bool Raycast(Ray ray, RaycastHit& hit, float distance, int32_t layerMask);
    static bool Raycast(Ray ray, RaycastHit& hit, float distance);
    static bool Raycast(Ray ray, RaycastHit& hit);
    // Every hit, in the order the kit reports them.
    static managed::Ref<managed::Array<RaycastHit>> RaycastAll(Vector3 origin, Vector3 direction, float distance,
                                                               int32_t layerMask);
    static managed::Ref<managed::Array<RaycastHit>> RaycastAll(Ray ray, float distance, int32_t layerMask);
    // A sphere cast is a capsule cast whose two end points coincide.
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit);
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float distance,
                           int32_t layerMask);
    // The colliders whose shapes reach into the sphere, on every layer.
    static managed::Ref<managed::Array<managed::Ref<Collider>>> OverlapSphere(Vector3 position, float radius);
    static bool CheckSphere(Vector3 position, float radius, int32_t layerMask);
    static void IgnoreCollision(managed::Ref<Collider> collider1, managed::Ref<Collider> collider2, bool ignore);
    static void IgnoreCollision(managed::Ref<Collider> collider1, managed::Ref<Collider> collider2);

    static bool Internal_Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float distance,
                                 int32_t layerMask);
    static bool Internal_CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction,
                                     RaycastHit& hit, float distance, int32_t layerMask);
};
}  // namespace ZelvoEngine
