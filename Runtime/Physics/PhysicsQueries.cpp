// The physics manager's queries of the main scene.

#include <cmath>

#include "Platform/Physics3D/Reports.h"
#include "Platform/Physics3D/Scene.h"
#include "Platform/Physics3D/Shape.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Physics/PhysicsManager.h"

namespace physicsqueries_detail
{
// All bits are set because FromKitHit copies every part of the hit: point, normal, face, distance
// and uv.
constexpr uint32_t kAllHints = 0xFFFFFFFFu;
// A sweep needs a finite motion vector. Multiplying a direction by infinity would give infinities,
// and NaN for its zero components.
constexpr float kInfiniteSweepLength = 1000000.0f;

float KitDistance(float distance)
{
    // Only positive infinity is replaced, by the largest value the kit takes; a distance of 50
    // stays 50.
    return distance == INFINITY ? physics3d::kMaxFloat : distance;
}

physics3d::Ray KitRay(const ::Ray& ray)
{
    return physics3d::Ray{ToKit(ray.origin), ToKit(ray.direction)};
}

RaycastHit FromKitHit(const physics3d::RaycastHit& kit)
{
    RaycastHit hit;
    hit.point = FromKit(kit.worldImpact);
    hit.normal = FromKit(kit.worldNormal);
    hit.faceID = kit.faceID;
    hit.distance = kit.distance;
    hit.uv = Vector2f(kit.u, kit.v);
    // The engine collider is found through the shape's userData. A shape without one still gives a
    // hit, with a null collider that callers must be ready for.
    hit.collider = kit.shape != nullptr ? static_cast<Collider*>(kit.shape->userData) : nullptr;
    return hit;
}

class RaycastCollector : public physics3d::UserRaycastReport
{
public:
    explicit RaycastCollector(std::vector<RaycastHit>& hits) : m_Hits(hits) {}
    bool onHit(const physics3d::RaycastHit& hit) override
    {
        m_Hits.push_back(FromKitHit(hit));
        return true;
    }

private:
    std::vector<RaycastHit>& m_Hits;
};

// Keeps the colliders whose shapes themselves reach into the sphere.
class CollideShapesReport : public physics3d::UserEntityReport
{
public:
    CollideShapesReport(std::vector<Collider*>& colliders, const physics3d::Sphere& sphere)
        : m_Colliders(colliders), m_Sphere(sphere)
    {
    }
    bool onEvent(uint32_t count, physics3d::Shape** shapes) override
    {
        // The count is an upper bound for this batch, as some shapes may fail the test below. It
        // is added to the present size because earlier batches may already have left colliders in
        // the list.
        m_Colliders.reserve(m_Colliders.size() + count);
        for (uint32_t i = 0; i < count; ++i)
            if (shapes[i]->userData != nullptr && shapes[i]->checkOverlapSphere(m_Sphere))
                m_Colliders.push_back(static_cast<Collider*>(shapes[i]->userData));
        return true;
    }

private:
    std::vector<Collider*>& m_Colliders;
    physics3d::Sphere m_Sphere;
};

std::vector<RaycastHit>& SharedRaycastAllHits()
{
    // One list serves all RaycastAll calls, which reuses its memory but means that a returned
    // reference shows only the newest results. Whoever needs them beyond the next call must copy
    // them.
    static std::vector<RaycastHit> hits;
    return hits;
}
}

using namespace physicsqueries_detail;

// Finds the closest shape along the ray. The hit is written only when true is returned; on a miss
// or without a scene it keeps its old content.
bool PhysicsManager::Raycast(const ::Ray& ray, RaycastHit& hit, float distance, uint32_t layerMask)
{
    physics3d::Scene* scene = GetPhysicsScene();
    if (scene == nullptr)
        return false;
    physics3d::RaycastHit kitHit;
    physics3d::Shape* shape = scene->raycastClosestShape(KitRay(ray), physics3d::kAllShapes, kitHit, layerMask,
                                                         KitDistance(distance), kAllHints);
    if (shape == nullptr)
        return false;
    hit = FromKitHit(kitHit);
    return true;
}

const std::vector<RaycastHit>& PhysicsManager::RaycastAll(const ::Ray& ray, float distance, uint32_t layerMask)
{
    std::vector<RaycastHit>& hits = SharedRaycastAllHits();
    // Cleared before the scene is looked up, so that a missing scene gives an empty list and not
    // the results of the previous call.
    hits.clear();
    if (physics3d::Scene* scene = GetPhysicsScene())
    {
        RaycastCollector collector(hits);
        scene->raycastAllShapes(KitRay(ray), collector, physics3d::kAllShapes, layerMask, KitDistance(distance),
                                kAllHints);
    }
    return hits;
}

bool PhysicsManager::CapsuleCast(const Vector3f& point1, const Vector3f& point2, float radius,
                                 const Vector3f& direction, RaycastHit& hit, float distance, uint32_t layerMask)
{
    physics3d::Scene* scene = GetPhysicsScene();
    if (scene == nullptr)
        return false;
    // The length is kept because it is used twice: to build the motion vector and to turn the
    // sweep's fraction back into a distance.
    const float length = distance == INFINITY ? kInfiniteSweepLength : distance;
    physics3d::Capsule capsule{ToKit(point1), ToKit(point2), radius};
    physics3d::SweepQueryHit sweep;
    if (scene->linearCapsuleSweep(capsule, ToKit(direction * length),
                                  physics3d::kSweepStatics | physics3d::kSweepDynamics, sweep, layerMask) == 0)
        return false;
    // Reset first because the sweep supplies no uv, which would otherwise keep whatever the caller
    // had in it.
    hit = RaycastHit();
    hit.collider = sweep.hitShape != nullptr ? static_cast<Collider*>(sweep.hitShape->userData) : nullptr;
    hit.point = FromKit(sweep.point);
    hit.normal = FromKit(sweep.normal);
    hit.faceID = sweep.faceID;
    // The kit reports the hit as a fraction of the motion: a length of 20 and a fraction of 0.25
    // give a distance of 5. That is a true world distance only if the direction has unit length.
    hit.distance = length * sweep.t;
    return true;
}

// The result lives in a member that the next call overwrites, so the reference must not be relied
// on after that. Without a scene the list is empty.
const std::vector<Collider*>& PhysicsManager::OverlapSphere(const Vector3f& center, float radius, uint32_t layerMask)
{
    m_OverlapColliders.clear();
    if (physics3d::Scene* scene = GetPhysicsScene())
    {
        const physics3d::Sphere sphere{ToKit(center), radius};
        CollideShapesReport report(m_OverlapColliders, sphere);
        // No result buffer is passed, hence the 0 and nullptr: the shapes arrive through the
        // report, which appends to m_OverlapColliders.
        scene->overlapSphereShapes(sphere, physics3d::kAllShapes, 0, nullptr, &report, layerMask, false);
    }
    return m_OverlapColliders;
}

bool PhysicsManager::CheckSphere(const Vector3f& center, float radius, uint32_t layerMask)
{
    physics3d::Scene* scene = GetPhysicsScene();
    return scene != nullptr &&
           scene->checkOverlapSphere(physics3d::Sphere{ToKit(center), radius}, physics3d::kAllShapes, layerMask);
}
