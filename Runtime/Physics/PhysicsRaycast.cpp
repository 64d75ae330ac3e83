/*
 * Answers ray casts for other subsystems in terms of instance IDs instead of component pointers. A
 * single ray goes through the physics manager, while a batch of segments talks to the scene
 * directly. The batch gathers candidate shapes once with a box around all segments, then sorts
 * them out per segment with cheap box tests before the exact shape test. Those exact tests take
 * the service's lock one at a time; the box tests and the choice of the closest hit run outside
 * it.
 */
#include "Runtime/Physics/PhysicsRaycast.h"

#include <cmath>

#include "Platform/Physics3D/Scene.h"
#include "Platform/Physics3D/Shape.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"

namespace physicsraycast_detail
{
// Gives thickness to boxes that would otherwise be flat, such as those of a level plane or of a
// segment along one axis.
constexpr float kBoundsMargin = 1e-5f;
constexpr float kShortestSegment = 1e-6f;
// Impact point and normal.
constexpr uint32_t kSegmentHints = physics3d::kRaycastImpact | physics3d::kRaycastNormal;

RaycastServiceHit ServiceHit(const Vector3f& point, const Vector3f& normal, const Collider& collider)
{
    RaycastServiceHit hit;
    hit.point = point;
    hit.normal = normal;
    hit.colliderInstanceID = collider.GetInstanceID();
    Rigidbody* body = collider.GetRigidbody();
    // A collider without a rigidbody reports its own ID as the body's, so a receiver finds an ID
    // in both fields.
    hit.bodyInstanceID = body != nullptr ? body->GetInstanceID() : collider.GetInstanceID();
    return hit;
}

AABB KitBoundsToBox(const physics3d::Bounds3& bounds)
{
    const Vector3f minimum = FromKit(bounds.min), maximum = FromKit(bounds.max);
    const Vector3f margin(kBoundsMargin, kBoundsMargin, kBoundsMargin);
    // The box is stored as centre and half size: a minimum of 2 and a maximum of 6 on one axis
    // give centre 4 and half size 2, plus the margin.
    return AABB((maximum + minimum) * 0.5f, (maximum - minimum) * 0.5f + margin);
}
}

using namespace physicsraycast_detail;

bool PhysicsRaycast::Raycast(const ::Ray& ray, float distance, uint32_t layerMask, RaycastServiceHit& hit)
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    RaycastHit found;
    // A hit on a shape without a collider counts as a miss, because ServiceHit needs the collider
    // for its IDs.
    if (manager == nullptr || !manager->Raycast(ray, found, distance, layerMask) || found.collider == nullptr)
        return false;
    hit = ServiceHit(found.point, found.normal, *found.collider);
    return true;
}

// Appends at most one record, the closest hit, for each segment. Records already in the list are
// kept, and the return value counts only those added by this call.
size_t PhysicsRaycast::CastSegments(const RaycastSegment* segments, size_t count, std::vector<RaycastSegmentHit>& hits,
                                    uint32_t layerMask, bool staticOnly)
{
    physics3d::Scene* scene = GetPhysicsScene();
    if (scene == nullptr || segments == nullptr || count == 0)
        return 0;
    const MinMaxAABB batch = BatchBounds(segments, count);
    const Vector3f margin(kBoundsMargin, kBoundsMargin, kBoundsMargin);
    const physics3d::Bounds3 bounds{ToKit(batch.min - margin), ToKit(batch.max + margin)};

    std::vector<physics3d::Shape*> shapes(kMaxBatchShapes, nullptr);
    const uint32_t shapeCount =
        scene->overlapAABBShapes(bounds, staticOnly ? physics3d::kStaticShapes : physics3d::kAllShapes,
                                 kMaxBatchShapes, shapes.data(), nullptr, layerMask, false);
    std::vector<AABB> boxes(shapeCount);
    for (uint32_t s = 0; s < shapeCount; ++s)
        boxes[s] = KitBoundsToBox(shapes[s]->getWorldBounds());

    size_t found = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const RaycastSegment& segment = segments[i];
        const Vector3f delta = segment.end - segment.start;
        const float length = Magnitude(delta);
        // Written as a negation so that a NaN length is skipped as well. It also keeps the
        // division below away from zero.
        if (!(length > kShortestSegment) || !SegmentOverlapsAny(segment, boxes.data(), boxes.size()))
            continue;
        const Vector3f direction = delta / length;
        // For a segment from (0,0,0) to (0,-4,0) this is (0,-2,0): the box centre is (0,-2,0), and
        // fabs turns the half size into (0,2,0), since a negative one would not describe a box.
        const Vector3f half = direction * length * 0.5f;
        const AABB segmentBox(segment.start + half,
                              Vector3f(std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)) + margin);
        const physics3d::Ray ray{ToKit(segment.start), ToKit(direction)};

        bool hasHit = false;
        float closest = 0.0f;
        RaycastServiceHit best;
        for (uint32_t s = 0; s < shapeCount; ++s)
        {
            const Collider* collider = static_cast<const Collider*>(shapes[s]->userData);
            if (collider == nullptr || collider->GetIsTrigger() || !IntersectAABBAABB(segmentBox, boxes[s]))
                continue;
            physics3d::RaycastHit kitHit;
            // The lock covers just the kit's ray test, and Signal must follow at once on hit and
            // miss alike, or the next wait would block. If the wait fails, the shape is left out.
            if (!m_Lock.WaitForSignal())
                continue;
            const bool hit = shapes[s]->raycast(ray, length, kSegmentHints, kitHit, false);
            m_Lock.Signal();
            if (!hit)
                continue;
            const Vector3f point = FromKit(kitHit.worldImpact);
            const float squaredDistance = SqrMagnitude(point - segment.start);
            // Squared distances order hits as true ones do, without a square root: hits at 3 and 2
            // compare as 9 and 4. On a tie the earlier shape stays.
            if (hasHit && !(squaredDistance < closest))
                continue;
            hasHit = true;
            closest = squaredDistance;
            best = ServiceHit(point, FromKit(kitHit.worldNormal), *collider);
        }
        if (!hasHit)
            continue;
        RaycastSegmentHit record;
        // Segments without a hit leave no record, so the index is what ties a record to its
        // segment.
        record.segmentIndex = static_cast<int32_t>(i);
        record.hit = best;
        hits.push_back(record);
        ++found;
    }
    return found;
}
