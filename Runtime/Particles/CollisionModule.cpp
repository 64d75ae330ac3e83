/*
 * Finds the planes or world surfaces that particles ran into during a step, then bounces, damps,
 * ages or kills those particles. Update first fills one result per particle with the plane it hit
 * and the IDs behind it, and resolves these in a second pass. User planes come from BuildPlanes,
 * which has to run beforehand; world planes come from raycasts and, when quality is above 0, also
 * from the cache. The raycast budget and the next window start live in the runtime state and carry
 * over between calls.
 */
#include "Runtime/Particles/CollisionModule.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "Runtime/Core/LabelledStlAllocator.h"
#include "Runtime/Modules/IRaycast.h"
#include "Runtime/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/ParticleArrays.h"
#include "Runtime/Particles/ParticleSystemState.h"

namespace
{
constexpr float kNoCollision = std::numeric_limits<float>::max();
constexpr float kWorldSurfaceOffset = 1e-5f;

// The plane holds the points x with Dot(normal, x) + distance = 0, in the space the particles are
// simulated in. The fresh flag marks particles cast without the cache, for which CrossingPoint
// relaxes its tests.
struct CollisionResult
{
    Vector3f normal;
    float distance = kNoCollision;
    bool fresh = false;
    int32_t colliderID = -1;
    int32_t bodyID = -1;
};

typedef std::vector<CollisionResult, LabelledStlAllocator<CollisionResult, kMemParticles>> ResultList;

CollisionCachePayload PlanePayload(const CollisionResult& result)
{
    CollisionCachePayload payload;
    std::memcpy(payload.bytes, &result.normal, sizeof(Vector3f));
    std::memcpy(payload.bytes + sizeof(Vector3f), &result.distance, sizeof(float));
    return payload;
}

void PlaneFromPayload(const CollisionCachePayload& payload, CollisionResult& result)
{
    std::memcpy(&result.normal, payload.bytes, sizeof(Vector3f));
    std::memcpy(&result.distance, payload.bytes + sizeof(Vector3f), sizeof(float));
}

Vector3f TotalVelocity(const ParticleArrays& p, size_t i)
{
    return p.velocity[i] + p.moduleVelocity[i];
}

// What the world detection needs besides the particles.
struct WorldQuery
{
    const ParticleSystemReadOnlyState& readOnly;
    ParticleSystemRuntimeState& state;
    CollisionCache* cache;
    IRaycast* raycast;
    uint32_t layers;
    float voxelSize;
    float dt;
};

// The first plane in list order that the particle touches wins, even if a later one is entered
// more deeply. With a floor at height 0 and radius 0.5, height 0.3 is a hit and 0.6 is not.
void DetectPlanes(const ParticleSystemRuntimeState& state, const ParticleArrays& p, size_t from, float radius,
                  ResultList& results, bool& anyCollision)
{
    const size_t count = p.GetCount();
    for (size_t i = from; i < count; ++i)
    {
        CollisionResult& result = results[i];
        result = CollisionResult();
        // ID 0 marks user planes; Update records no event for it.
        result.colliderID = result.bodyID = 0;
        for (const ParticleCollisionPlane& plane : state.collisionPlanes)
        {
            if (Dot(plane.normal, p.position[i]) + plane.distance <= radius)
            {
                result.normal = plane.normal;
                result.distance = plane.distance;
                anyCollision = true;
                break;
            }
        }
    }
}

// Casts the window [first, end) and reads the cache for the other particles from `from`.
int64_t DetectWorld(const WorldQuery& query, const ParticleArrays& p, size_t from, size_t first, size_t end,
                    ResultList& results, bool& anyCollision)
{
    const bool local = query.readOnly.moveWithTransform;
    const Matrix4x4f& toWorld = query.state.localToWorld;
    const Matrix4x4f& toLocal = query.state.worldToLocal;
    const size_t count = p.GetCount();
    const bool useCache = query.cache != nullptr;
    const float probe = std::max(query.voxelSize, 4.0f * query.voxelSize);

    std::vector<RaycastSegment, LabelledStlAllocator<RaycastSegment, kMemParticles>> segments;
    segments.reserve(end - first);
    for (size_t i = first; i < end; ++i)
    {
        const Vector3f p1 = p.position[i];
        // The particle has already moved, so its start is found by stepping back along its total
        // velocity.
        Vector3f p0 = p1 - TotalVelocity(p, i) * query.dt;
        Vector3f segmentEnd = p1;
        if (useCache)
        {
            const Vector3f travel = p1 - p0;
            const float length = Magnitude(travel);
            // The cast gets a set length along the direction of travel, so it can find a surface
            // before the particle reaches it. With a probe of 2 and a move of 0.1 the factor is
            // 20. A particle at rest gives a single point, which avoids a division by 0.
            segmentEnd = length > 0.0f ? p0 + travel * (probe / length) : p0;
        }
        results[i] = CollisionResult();
        results[i].fresh = !useCache;
        RaycastSegment segment;
        segment.start = local ? toWorld.MultiplyPoint3(p0) : p0;
        segment.end = local ? toWorld.MultiplyPoint3(segmentEnd) : segmentEnd;
        segment.index = static_cast<int32_t>(i);
        segments.push_back(segment);
    }

    std::vector<RaycastSegmentHit> hits;
    if (!segments.empty())
        query.raycast->CastSegments(segments.data(), segments.size(), hits, query.layers, useCache);
    for (const RaycastSegmentHit& hit : hits)
    {
        if (hit.segmentIndex < 0 || static_cast<size_t>(hit.segmentIndex) >= segments.size())
            continue;
        // segmentIndex counts within the batch, while index names the particle: with first = 100,
        // segment 3 belongs to particle 103.
        const RaycastSegment& segment = segments[static_cast<size_t>(hit.segmentIndex)];
        CollisionResult& result = results[static_cast<size_t>(segment.index)];
        const Vector3f point = local ? toLocal.MultiplyPoint3(hit.hit.point) : hit.hit.point;
        result.normal = local ? toLocal.MultiplyVector3(hit.hit.normal) : hit.hit.normal;
        // Solves the plane equation for the hit point, after point and normal were brought into
        // simulation space. Normal (0, 1, 0) at height 2 gives -2.
        result.distance = -Dot(point, result.normal);
        result.colliderID = hit.hit.colliderInstanceID;
        result.bodyID = hit.hit.bodyInstanceID;
        anyCollision = true;
        if (useCache)
            query.cache->Store(segment.start, segment.end - segment.start, PlanePayload(result), result.colliderID,
                               result.bodyID, query.voxelSize);
    }

    // Without a cache the caller's window spans all particles from `from` on, so none are left
    // over.
    if (!useCache)
        return static_cast<int64_t>(segments.size());
    for (size_t i = from; i < count; ++i)
    {
        if (i >= first && i < end)
            continue;
        results[i] = CollisionResult();
        const Vector3f p1 = p.position[i];
        const Vector3f p0 = p1 - TotalVelocity(p, i) * query.dt;
        const Vector3f start = local ? toWorld.MultiplyPoint3(p0) : p0;
        const Vector3f stop = local ? toWorld.MultiplyPoint3(p1) : p1;
        CollisionCachePayload payload;
        // Looks up the real move, not the probe length. A miss leaves distance at kNoCollision, so
        // Update passes over the particle.
        if (query.cache->Lookup(start, stop - start, payload, results[i].colliderID, results[i].bodyID,
                                query.voxelSize))
        {
            PlaneFromPayload(payload, results[i]);
            anyCollision = true;
        }
    }
    return static_cast<int64_t>(segments.size());
}

// The collisions of particles [fromIndex, count): with the planes, or with the world by raycasts (a
// window of them within the budget when the cache answers the rest); the number of raycasts made.
int64_t DetectCollisions(CollisionModule& module, const ParticleSystemReadOnlyState& readOnly,
                         ParticleSystemRuntimeState& state, const ParticleArrays& p, size_t fromIndex, float dt,
                         size_t windowStart, int64_t budget, ResultList& results, bool& anyCollision)
{
    const size_t count = p.GetCount();
    if (module.type == 0)
    {
        DetectPlanes(state, p, fromIndex, module.particleRadius, results, anyCollision);
        return 0;
    }
    IRaycast* raycast = GetIRaycast();
    if (raycast == nullptr)
    {
        for (size_t i = fromIndex; i < count; ++i)
            results[i] = CollisionResult();
        return 0;
    }
    const bool useCache = module.quality > 0;
    const WorldQuery query{readOnly, state, useCache ? &module.cache : nullptr, raycast, module.collidesWith,
                           module.voxelSize, dt};
    // The budget limits casts only with the cache: windowStart 100, budget 50 and 120 particles
    // give [100, 120). Without it every particle from fromIndex on is cast, whatever the budget.
    const size_t first = useCache ? windowStart : fromIndex;
    const size_t end = useCache ? static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(count),
                                                                        static_cast<int64_t>(windowStart) + budget))
                                : count;
    return DetectWorld(query, p, fromIndex, first, std::max(first, end), results, anyCollision);
}

// Where the particle's move over dt meets the plane of its collision (off a world surface by a
// little); false when it does not.
bool CrossingPoint(const CollisionResult& result, const Vector3f& position, const Vector3f& v, float dt, bool world,
                   float radius, Vector3f& q)
{
    const Vector3f n = result.normal;
    if (world)
    {
        const Vector3f displacement = v * dt;
        const float h = Dot(n, displacement);
        // A grazing move (h = 0) has no crossing point.
        if ((h >= 0.0f && !result.fresh) || h == 0.0f)
            return false;
        const Vector3f p0 = position - displacement;
        // The fraction of the move at which the particle's centre meets the plane: from height 1
        // down by 2 onto a floor at 0, h = -2 and t = 0.5.
        const float t = -(result.distance + Dot(n, p0)) / h;
        // With the cache, the plane may stem from another cast or lie beyond the move, so it
        // counts only if this move crosses it. A fresh hit was cast along exactly this move.
        if (!result.fresh && (t < 0.0f || t > 1.0f))
            return false;
        q = p0 + displacement * t + n * kWorldSurfaceOffset;
        return true;
    }
    const float s = result.distance + Dot(n, position);
    const float h = Dot(n, v);
    if (s > radius || h == 0.0f)
        return false;
    // Shifts along v to where the distance equals the radius: s = 0.2, radius 0.5 and h = -3 give
    // -0.1, a step back by 0.1 seconds of motion.
    q = position + v * (-(s - radius) / h);
    return true;
}

// The particle reflected at q off the plane of normal n, damped, keeping keep of its motion along n.
void Bounce(ParticleArrays& p, size_t i, const Vector3f& q, const Vector3f& n, const Vector3f& v, float damp,
            float keep)
{
    const Vector3f past = p.position[i] - q;
    const Vector3f r = (past - n * (2.0f * Dot(past, n))) * damp;
    p.position[i] = q + r - n * (keep * Dot(r, n));
    // The share keep of the rebound along n is taken away: v = (1, -2, 0) on a floor with damp 0.5
    // and keep 0.25 mirrors to (0.5, 1, 0) and ends as (0.5, 0.75, 0). moduleVelocity is
    // subtracted because TotalVelocity adds it back.
    const Vector3f w = (v - n * (2.0f * Dot(v, n))) * damp;
    p.velocity[i] = w - n * (keep * Dot(w, n)) - p.moduleVelocity[i];
}

// The event of a collision at q, in world space when the system moves with its transform.
ParticleCollisionEvent CollisionEventAt(const ParticleSystemReadOnlyState& readOnly,
                                        const ParticleSystemRuntimeState& state, const CollisionResult& result,
                                        const Vector3f& q, const Vector3f& v)
{
    const Vector3f& n = result.normal;
    ParticleCollisionEvent event;
    event.intersection = readOnly.moveWithTransform ? state.localToWorld.MultiplyPoint3(q) : q;
    event.normal = readOnly.moveWithTransform ? state.localToWorld.MultiplyVector3(n) : n;
    event.velocity = readOnly.moveWithTransform ? state.localToWorld.MultiplyVector3(v) : v;
    event.colliderInstanceID = result.colliderID;
    event.bodyInstanceID = result.bodyID;
    return event;
}
}  // namespace

void CollisionModule::BuildPlanes(const ParticleSystemReadOnlyState& readOnly, ParticleSystemRuntimeState& state) const
{
    state.collisionPlanes.clear();
    for (int32_t id : planes)
    {
        // Unset IDs, IDs that yield no object and objects that are not transforms are skipped, so
        // the result can be shorter than planes.
        Object* object = id != 0 ? Object::IDToPointer(id) : nullptr;
        if (object == nullptr || !object->IsDerivedFrom(kTransformClassID))
            continue;
        const Matrix4x4f world = static_cast<Transform*>(object)->GetLocalToWorldMatrixNoScale();
        Vector3f position = world.GetPosition();
        // The plane faces along the transform's own y axis, the second column.
        Vector3f normal(world.Get(0, 1), world.Get(1, 1), world.Get(2, 1));
        if (readOnly.moveWithTransform)
        {
            position = state.worldToLocal.MultiplyPoint3(position);
            normal = state.worldToLocal.MultiplyVector3(normal);
        }
        // The conversion to local space may have scaled the normal, so its length is measured; the
        // negated test skips zero and NaN.
        const float length = Magnitude(normal);
        if (!(length > 0.0f))
            continue;
        ParticleCollisionPlane plane;
        plane.normal = normal / length;
        // Divided by the same length as the normal: (0, 2, 0) through height 3 gives -6 / 2 = -3.
        plane.distance = -Dot(normal, position) / length;
        state.collisionPlanes.push_back(plane);
    }
}

void CollisionModule::FreePlanes(ParticleSystemRuntimeState& state)
{
    state.collisionPlanes.clear();
    state.collisionPlanes.shrink_to_fit();
}

void CollisionModule::Update(const ParticleSystemReadOnlyState& readOnly, ParticleSystemRuntimeState& state,
                             ParticleArrays& particles, size_t fromIndex, float dt, const ParticleCollisionHooks* hooks)
{
    ParticleArrays& p = particles;
    size_t count = p.GetCount();
    if (fromIndex >= count)
        return;
    p.SetCollisionEventsEnabled(collisionMessages);

    const float keep = 1.0f - bounce;
    const float minKillSpeedSquared = minKillSpeed * minKillSpeed;
    const float damp = 1.0f - dampen;
    const bool world = type != 0;
    const int64_t budget = std::max<int64_t>(state.raycastBudget, 0);
    // The window resumes where the last one ended and starts over at fromIndex once past the end:
    // 100 particles with a budget of 40 each time start at 0, 40, 80 and 0 again.
    size_t windowStart = fromIndex;
    if (state.nextRaycastIndex >= 0 && static_cast<size_t>(state.nextRaycastIndex) < count)
        windowStart = std::max(static_cast<size_t>(state.nextRaycastIndex), fromIndex);

    ResultList results(count);
    bool anyCollision = false;
    const int64_t raycasts =
        DetectCollisions(*this, readOnly, state, p, fromIndex, dt, windowStart, budget, results, anyCollision);
    state.nextRaycastIndex = static_cast<int64_t>(windowStart) + budget;
    // Casts made without the cache can exceed the budget, hence the floor at 0.
    state.raycastBudget = std::max<int64_t>(budget - raycasts, 0);
    if (!anyCollision)
        return;

    const bool recordEvents = p.collisionEventsEnabled;
    ParticleArrays::CollisionEventList& events = p.collisionEvents[p.currentCollisionEvents];
    // The header has no increment: after a kill, slot i holds another particle that still has to
    // be handled.
    for (size_t i = fromIndex; i < count;)
    {
        const CollisionResult result = results[i];
        if (result.distance == kNoCollision)
        {
            ++i;
            continue;
        }
        // Taken before the bounce, so the event reports the velocity of impact.
        const Vector3f v = TotalVelocity(p, i);
        Vector3f q;
        if (!CrossingPoint(result, p.position[i], v, dt, world, particleRadius, q))
        {
            ++i;
            continue;
        }
        Bounce(p, i, q, result.normal, v, damp, keep);
        if (hooks != nullptr)
            hooks->collided(hooks->context, p, i);
        // The loss is a share of the starting lifetime, not of what is left: 0.25 of 4 seconds
        // takes 1.
        p.remainingLifetime[i] -= energyLossOnCollision * p.startLifetime[i];
        if (recordEvents && result.colliderID != 0)
            events.push_back(CollisionEventAt(readOnly, state, result, q, v));
        if (p.remainingLifetime[i] < 0.0f || SqrMagnitude(TotalVelocity(p, i)) < minKillSpeedSquared)
        {
            if (hooks != nullptr)
                hooks->dying(hooks->context, p, i);
            // The loop relies on KillParticle filling slot i with the last particle and lowering
            // count, so that particle's result has to move along first, while count - 1 still
            // names it.
            results[i] = results[count - 1];
            KillParticle(p, i, count);
            continue;
        }
        ++i;
    }
    p.Resize(count);
    // Brings events with the same body next to each other. std::sort is not stable, so the order
    // within one body is open.
    if (recordEvents)
        std::sort(events.begin(), events.end(), [](const ParticleCollisionEvent& a, const ParticleCollisionEvent& b) {
            return a.bodyInstanceID < b.bodyInstanceID;
        });
}
