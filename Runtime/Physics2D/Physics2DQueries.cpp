// The 2D queries of the manager: ray and segment casts through Box2D's ray
// cast, point overlaps through its box query, and 3D rays meeting 2D
// colliders at their own depths.

#include <box2d/box2d.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DState.h"
#include "Runtime/Physics2D/Physics2DUserData.h"
#include "Runtime/Physics2D/RaycastHit2D.h"

namespace physics2dqueries_detail
{
// An infinite distance casts this far.
constexpr float kInfiniteCastLength = 100000.0f;
// Compared with a squared length. LinecastAll treats a segment at or below it as a point: no ray
// is cast and the backward normal is zero.
constexpr float kMinimumSegmentSquared = 1.4210855e-14f;
// A 3D ray that covers less z than this is taken as parallel to the colliders' planes and finds
// nothing.
constexpr float kMinimumDepthTravel = 0.000001f;

// A closed z interval built from bounds in either order: DepthRange(5, -2) holds -2 to 5.
// GetRayIntersectionAll depends on this, as it passes the start and end z of a ray that may point
// either way.
struct DepthRange
{
    float minimum;
    float maximum;

    DepthRange(float low, float high)
    {
        minimum = low == -INFINITY ? -FLT_MAX : low;
        maximum = high == INFINITY ? FLT_MAX : high;
        // Equal bounds are swapped as well, to no effect. A NaN bound also ends up here, and
        // Contains is then false for every depth, so the query finds nothing.
        if (!(minimum < maximum))
            std::swap(minimum, maximum);
    }
    bool Contains(float z) const { return z >= minimum && z <= maximum; }
};

float DepthOf(const Collider2D& collider)
{
    GameObject* gameObject = collider.GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? static_cast<Transform*>(gameObject->QueryTransform()) : nullptr;
    // A collider without a game object or transform counts as lying at z 0.
    return transform != nullptr ? transform->GetPosition().z : 0.0f;
}

bool RaycastsHitTriggers()
{
    Physics2DSettings* settings = GetPhysics2DSettings();
    // Without a settings object triggers are reported.
    return settings == nullptr || settings->GetRaycastsHitTriggers();
}

// The fixture's collider when the query may report it.
Collider2D* Candidate(const b2Fixture& fixture, int layerMask, const DepthRange& depths, bool hitTriggers)
{
    if (fixture.IsSensor() && !hitTriggers)
        return nullptr;
    Collider2D* collider = ColliderOfFixture(fixture);
    if (collider == nullptr)
        return nullptr;
    GameObject* gameObject = collider->GetGameObjectPtr();
    // The cast makes the shift bring in zeros for a mask of -1. For mask 4 and layer 2, 4 >> 2
    // leaves bit 0 set and the collider passes. The layer must be within 0 to 31 for the shift to
    // be defined.
    if (gameObject == nullptr || ((static_cast<uint32_t>(layerMask) >> gameObject->GetLayer()) & 1u) == 0)
        return nullptr;
    return depths.Contains(DepthOf(*collider)) ? collider : nullptr;
}

Vector2f Normalized(const Vector2f& v)
{
    const float length = Magnitude(v);
    // A zero vector comes back unchanged instead of being divided by zero, so a cast without a
    // direction shrinks to its origin.
    return length > 0.0f ? v / length : v;
}

// The ray's hits, one per collider: the nearest point where it enters each.
class Raycast2DQuery : public b2RayCastCallback
{
public:
    // The results vector is filled by reference and must outlive the query. It may already hold
    // the colliders around the start, which ReportFixture then compares with like its own hits.
    // The trigger setting is read once per query.
    Raycast2DQuery(int layerMask, const DepthRange& depths, const Vector2f& start,
                   std::vector<RaycastHit2D>& results)
        : m_LayerMask(layerMask), m_Depths(depths), m_Start(start), m_HitTriggers(RaycastsHitTriggers()),
          m_Results(results)
    {
    }

    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override
    {
        Collider2D* collider = Candidate(*fixture, m_LayerMask, m_Depths, m_HitTriggers);
        if (collider == nullptr || !std::isfinite(fraction))
            return -1.0f;
        RaycastHit2D hit;
        hit.centroid = hit.point = Vector2f(point.x, point.y);
        hit.normal = Vector2f(normal.x, normal.y);
        hit.distance = fraction > 0.0f ? Magnitude(hit.point - m_Start) : 0.0f;
        hit.fraction = fraction;
        hit.collider = collider;
        // A collider may own several fixtures, and Box2D reports them in no set order. Fractions
        // 0.6 and then 0.3 for one collider leave a single hit at 0.3.
        auto same = std::find_if(m_Results.begin(), m_Results.end(),
                                 [collider](const RaycastHit2D& other) { return other.collider == collider; });
        if (same == m_Results.end())
            m_Results.push_back(hit);
        else if (same->fraction > fraction)
            *same = hit;
        // Never shorten the ray: every fixture along it is seen.
        return 1.0f;
    }

private:
    int m_LayerMask;
    DepthRange m_Depths;
    Vector2f m_Start;
    bool m_HitTriggers;
    std::vector<RaycastHit2D>& m_Results;
};

class OverlapPointQuery2D : public b2QueryCallback
{
public:
    OverlapPointQuery2D(const Vector2f& point, int layerMask, const DepthRange& depths,
                        std::vector<Collider2D*>& results)
        : m_Point(point), m_LayerMask(layerMask), m_Depths(depths), m_HitTriggers(RaycastsHitTriggers()),
          m_Results(results)
    {
    }

    bool ReportFixture(b2Fixture* fixture) override
    {
        Collider2D* collider = Candidate(*fixture, m_LayerMask, m_Depths, m_HitTriggers);
        // The box query reports fixtures whose bounds meet the point, so TestPoint decides on the
        // real shape. A collider already found is not tested again for its other fixtures.
        if (collider != nullptr && std::find(m_Results.begin(), m_Results.end(), collider) == m_Results.end() &&
            fixture->GetShape()->TestPoint(fixture->GetBody()->GetTransform(), b2Vec2(m_Point.x, m_Point.y)))
            m_Results.push_back(collider);
        // Returning true keeps the query going to the remaining fixtures.
        return true;
    }

private:
    Vector2f m_Point;
    int m_LayerMask;
    DepthRange m_Depths;
    bool m_HitTriggers;
    std::vector<Collider2D*>& m_Results;
};

// The segment of a cast from origin along direction, and whether its length was infinite.
Vector2f CastEnd(const Vector2f& origin, const Vector2f& direction, float distance)
{
    const Vector2f unit = Normalized(direction);
    const float length = distance == INFINITY ? kInfiniteCastLength : distance;
    // Direction (3, 4) with distance 10 becomes (0.6, 0.8) and ends at the origin plus (6, 8). A
    // negative distance casts backwards.
    Vector2f end = origin + unit * length;
    // A finite distance can still be too large for the arithmetic, and NaN fails the test as well;
    // both fall back to the length of an infinite cast.
    if (!std::isfinite(Magnitude(end - origin)))
        end = origin + unit * kInfiniteCastLength;
    return end;
}

void ScaleInfiniteFractions(float distance, std::vector<RaycastHit2D>& hits)
{
    // The cast measures fractions of 100000 units, which says little when no length was given.
    // Scaling turns 0.0005 into 50, the distance in units. A finite distance that fell back in
    // CastEnd is not scaled.
    if (distance == INFINITY)
        for (RaycastHit2D& hit : hits)
            hit.fraction *= kInfiniteCastLength;
}
}

using namespace physics2dqueries_detail;

int Physics2DManager::OverlapPointAll(const Vector2f& point, int layerMask, float minDepth, float maxDepth,
                                      std::vector<Collider2D*>& results)
{
    // Cleared before the early return, so the vector agrees with the returned 0.
    results.clear();
    b2World* world = GetPhysics2DWorld();
    if (world == nullptr || !std::isfinite(point.x) || !std::isfinite(point.y))
        return 0;
    OverlapPointQuery2D query(point, layerMask, DepthRange(minDepth, maxDepth), results);
    b2AABB box;
    box.lowerBound = box.upperBound = b2Vec2(point.x, point.y);
    world->QueryAABB(&query, box);
    // Colliders at the same depth keep the order in which Box2D reported them.
    std::stable_sort(results.begin(), results.end(),
                     [](Collider2D* a, Collider2D* b) { return DepthOf(*a) < DepthOf(*b); });
    return static_cast<int>(results.size());
}

int Physics2DManager::LinecastAll(const Vector2f& start, const Vector2f& end, int layerMask, float minDepth,
                                  float maxDepth, std::vector<RaycastHit2D>& results)
{
    results.clear();
    b2World* world = GetPhysics2DWorld();
    if (world == nullptr)
        return 0;
    const DepthRange depths(minDepth, maxDepth);
    const float lengthSquared = SqrMagnitude(end - start);
    Physics2DSettings* settings = GetPhysics2DSettings();
    // Box2D's ray cast does not report a solid shape that contains the start, so those colliders
    // are found by a point overlap and put in ahead of the cast. Their normal points back along
    // the segment. This part also runs for a segment too short to cast, whose result is then these
    // colliders alone.
    if (settings == nullptr || settings->GetRaycastsStartInColliders())
    {
        std::vector<Collider2D*> containing;
        // The bounds are already ordered and finite, so building a second DepthRange from them
        // gives the same interval.
        OverlapPointAll(start, layerMask, depths.minimum, depths.maximum, containing);
        const Vector2f back = lengthSquared > kMinimumSegmentSquared ? Normalized(start - end) : Vector2f(0, 0);
        for (Collider2D* collider : containing)
        {
            RaycastHit2D hit;
            hit.centroid = hit.point = start;
            hit.normal = back;
            hit.collider = collider;
            results.push_back(hit);
        }
    }
    // Box2D refuses a segment of no length, and one of infinite or NaN length holds no ray.
    if (lengthSquared > kMinimumSegmentSquared && std::isfinite(lengthSquared) && std::isfinite(start.x) &&
        std::isfinite(start.y))
    {
        Raycast2DQuery query(layerMask, depths, start, results);
        world->RayCast(&query, b2Vec2(start.x, start.y), b2Vec2(end.x, end.y));
        // The sort is stable, so the colliders around the start, which share one fraction, stay in
        // order of rising z.
        std::stable_sort(results.begin(), results.end(),
                         [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
    }
    return static_cast<int>(results.size());
}

int Physics2DManager::RaycastAll(const Vector2f& origin, const Vector2f& direction, float distance, int layerMask,
                                 float minDepth, float maxDepth, std::vector<RaycastHit2D>& results)
{
    LinecastAll(origin, CastEnd(origin, direction, distance), layerMask, minDepth, maxDepth, results);
    ScaleInfiniteFractions(distance, results);
    return static_cast<int>(results.size());
}

int Physics2DManager::Raycast(const Vector2f& origin, const Vector2f& direction, float distance, int layerMask,
                              float minDepth, float maxDepth, RaycastHit2D* results, int capacity)
{
    if (capacity <= 0 || results == nullptr)
        return 0;
    std::vector<RaycastHit2D> hits;
    RaycastAll(origin, direction, distance, layerMask, minDepth, maxDepth, hits);
    // The hits are sorted by now, so a small capacity drops the farthest: 5 hits with room for 2
    // give the nearest 2. Entries past count are not written.
    const int count = std::min(static_cast<int>(hits.size()), capacity);
    std::copy(hits.begin(), hits.begin() + count, results);
    return count;
}

int Physics2DManager::GetRayIntersectionAll(const Ray& ray, float distance, int layerMask,
                                            std::vector<RaycastHit2D>& results)
{
    results.clear();
    const float directionLength = Magnitude(ray.direction);
    const Vector3f unit = directionLength > 0.0f ? ray.direction / directionLength : ray.direction;
    const bool infinite = distance == INFINITY;
    const float length = infinite ? kInfiniteCastLength : distance;
    // Turns units along the ray into a fraction of the distance; for an infinite cast the units
    // stay. A zero distance makes this infinite, but the depth test below returns before it is
    // used.
    const float scale = infinite ? 1.0f : 1.0f / distance;
    const float endZ = ray.origin.z + length * unit.z;
    // Written as a negated comparison so that a NaN depth is turned away too.
    if (!(std::fabs(ray.origin.z - endZ) >= kMinimumDepthTravel))
        return 0;

    std::vector<RaycastHit2D> hits;
    const Vector2f start(ray.origin.x, ray.origin.y);
    // The ray is flattened onto the xy plane to gather candidates, with its own z travel as the
    // depth range. A ray straight along z flattens to a point, so its candidates come only from
    // the colliders containing the start.
    LinecastAll(start, Vector2f(ray.origin.x + length * unit.x, ray.origin.y + length * unit.y), layerMask,
                ray.origin.z, endZ, hits);
    // The nearest plane along the ray first.
    const bool towardsPositiveZ = unit.z > 0.0f;
    std::stable_sort(hits.begin(), hits.end(), [towardsPositiveZ](const RaycastHit2D& a, const RaycastHit2D& b) {
        return towardsPositiveZ ? DepthOf(*a.collider) < DepthOf(*b.collider)
                                : DepthOf(*a.collider) > DepthOf(*b.collider);
    });
    // With a unit direction, t below is a length in world units.
    const Ray unitRay(ray.origin, unit);
    for (RaycastHit2D& hit : hits)
    {
        float t = 0.0f;
        // The plane with normal z and offset -3 holds the points at z 3, the collider's own depth.
        // From z -7 straight along positive z, t is 10.
        if (!IntersectRayPlane(unitRay, Plane(Vector3f(0, 0, 1), -DepthOf(*hit.collider)), t))
            continue;
        const Vector2f point(ray.origin.x + t * unit.x, ray.origin.y + t * unit.y);
        // The flattened cast accepts a collider crossed at another depth, so the point where the
        // ray meets this collider's plane is tested against its shape.
        if (!hit.collider->OverlapPoint(point))
            continue;
        hit.point = point;
        // Both fields get the same number: t 5 with distance 20 gives 0.25, and with an infinite
        // distance 5. The normal and centroid remain those of the flattened cast.
        hit.distance = hit.fraction = t * scale;
        results.push_back(hit);
    }
    return static_cast<int>(results.size());
}

int Physics2DManager::GetRayIntersection(const Ray& ray, float distance, int layerMask, RaycastHit2D* results,
                                         int capacity)
{
    if (capacity <= 0 || results == nullptr)
        return 0;
    std::vector<RaycastHit2D> hits;
    GetRayIntersectionAll(ray, distance, layerMask, hits);
    // The nearest planes come first, so these are the hits kept when capacity is short.
    const int count = std::min(static_cast<int>(hits.size()), capacity);
    std::copy(hits.begin(), hits.begin() + count, results);
    return count;
}
