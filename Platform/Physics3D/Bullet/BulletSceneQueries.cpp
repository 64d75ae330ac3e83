// A Bullet scene's queries: rays, overlaps of spheres and boxes, and capsule sweeps, filtered by
// shape kind and group as the kit's callers ask.

#include <algorithm>
#include <cmath>

#include "Platform/Physics3D/Bullet/BulletPhysics.h"

namespace physics3d
{
// A null shape fails, so callers can pass the result of ShapeOfQueryHit straight in. groups is a
// bit mask indexed by the shape's group: 0x5 admits groups 0 and 2. The shift needs a group below
// 32, the range setGroup enforces.
bool BulletScene::PassesQueryFilter(const BulletShape* shape, int shapesType, uint32_t groups, bool forRaycast) const
{
    if (shape == nullptr || ((groups >> shape->getGroup()) & 1u) == 0)
        return false;
    // Only rays honour this flag; an overlap query still finds a shape that has raycasting
    // disabled.
    if (forRaycast && shape->getFlag(kShapeDisableRaycasting))
        return false;
    bool isStatic = !shape->Owner().isDynamic();
    return isStatic ? (shapesType & kStaticShapes) != 0 : (shapesType & kDynamicShapes) != 0;
}

namespace
{
// The comparisons are inclusive, so boxes that merely share a face overlap: a maximum x of 1
// against a minimum x of 1 counts.
bool BoundsOverlap(const Bounds3& a, const Bounds3& b)
{
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
           a.min.z <= b.max.z && b.min.z <= a.max.z;
}

// Turns what Bullet reports into the shape that was hit. A trigger object holds a single shape in
// its user pointer, so it needs no shape info; an actor's object holds many, and without info the
// shape can't be told, which gives null.
BulletShape* ShapeOfQueryHit(const btCollisionObject* object, const btCollisionWorld::LocalShapeInfo* info,
                             const Vec3& point)
{
    if (info == nullptr)
        return object->getUserIndex() == kBulletTriggerObject ? static_cast<BulletShape*>(object->getUserPointer())
                                                              : nullptr;
    return ResolveShape(object, info->m_shapePart, info->m_triangleIndex, point);
}

// The triangle of a mesh hit, or -1.
int TriangleOfQueryHit(const btCollisionObject* object, const btCollisionWorld::LocalShapeInfo* info)
{
    if (info == nullptr)
        return -1;
    // A trigger object holds the mesh itself; a compound tags mesh hits with the part.
    if (object->getUserIndex() == kBulletTriggerObject || info->m_shapePart >= 0)
        return info->m_triangleIndex;
    // For a compound's convex child Bullet puts the child's index into m_triangleIndex and leaves
    // the part at -1. Returning that index would make a box hit look like a triangle hit.
    return -1;
}

// The solid shapes of an actor's object, or the shape of a trigger object.
std::vector<BulletShape*> ShapesOfObject(const btCollisionObject* object)
{
    if (object->getUserIndex() == kBulletTriggerObject)
        return {static_cast<BulletShape*>(object->getUserPointer())};
    std::vector<BulletShape*> shapes;
    // Objects of neither kind give an empty list, since their user pointer can't be read as a
    // shape or an actor.
    if (object->getUserIndex() != kBulletActorObject)
        return shapes;
    const BulletActor& actor = *static_cast<BulletActor*>(object->getUserPointer());
    for (uint32_t i = 0; i < actor.getNbShapes(); ++i)
    {
        BulletShape* shape = static_cast<BulletShape*>(actor.getShapes()[i]);
        if (!shape->IsTrigger())
            shapes.push_back(shape);
    }
    return shapes;
}

// Collects the hits of one ray from two sources: exact hits found in needsCollision and Bullet's
// own hits given to addSingleResult. After rayTest returns, Closest merges them for a single
// answer, or Report hands them all out.
struct ShapeRayCallback : btCollisionWorld::RayResultCallback
{
    ShapeRayCallback(const BulletScene& scene, const Ray& ray, float length, int shapesType, uint32_t groups,
                     bool all, UserRaycastReport* report)
        : m_Scene(scene), m_Ray(ray), m_From(ToBt(ray.orig)), m_To(ToBt(ray.orig + ray.dir * length)),
          m_ShapesType(shapesType), m_Groups(groups), m_All(all), m_Report(report), m_Length(length)
    {
    }

    // Bullet's ray test of spheres and capsules is iterative and off by up to
    // a degree; they are answered here, exactly, as the ray reaches their
    // objects, and Bullet tests only the other shapes.
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        // The base class's group and mask test comes first, so an object it refuses adds no exact
        // hits either.
        if (!RayResultCallback::needsCollision(proxy))
            return false;
        bool othersLeft = false;
        for (BulletShape* shape : ShapesOfObject(static_cast<const btCollisionObject*>(proxy->m_clientObject)))
        {
            if (!shape->HasExactRaycast())
            {
                othersLeft = true;
                continue;
            }
            RaycastHit hit;
            if (m_Scene.PassesRaycastFilter(shape, m_ShapesType, m_Groups) &&
                shape->RaycastExactly(m_Ray, m_Length, hit))
                m_Hits.push_back(hit);
        }
        // False when the object holds nothing but exactly answered shapes, which spares Bullet the
        // narrow test. An object with a sphere and a box returns true, and Bullet then tests the
        // sphere as well; addSingleResult drops that hit.
        return othersLeft;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
    {
        const btCollisionObject* object = result.m_collisionObject;
        // rayTest must be run with the callback's own m_From and m_To, because the fraction is
        // turned back into a world point along that segment.
        const Vec3 point = FromBt(m_From.lerp(m_To, result.m_hitFraction));
        BulletShape* shape = ShapeOfQueryHit(object, result.m_localShapeInfo, point);
        // Returning the unchanged fraction lets the ray go on behind a rejected shape. The
        // HasExactRaycast check keeps a sphere or capsule in a mixed actor from being answered
        // twice.
        if (!m_Scene.PassesRaycastFilter(shape, m_ShapesType, m_Groups) || shape->HasExactRaycast())
            return m_closestHitFraction;
        RaycastHit hit;
        hit.shape = shape;
        btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                              : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        hit.worldNormal = FromBt(normal);
        hit.worldImpact = point;
        // A fraction of 0.25 on a length of 40 gives a distance of 10. The exact hits are compared
        // with this value, so both must be measured along the same ray.
        hit.distance = float(result.m_hitFraction) * m_Length;
        // Runs after worldImpact is set, because the barycentric coordinates are computed from
        // that point.
        if (shape->getType() == kShapeMesh)
            shape->FillTriangleHit(TriangleOfQueryHit(object, result.m_localShapeInfo), hit);
        if (m_All)
        {
            // A mesh reports every triangle the ray crosses; a shape has one hit, its nearest.
            auto same = std::find_if(m_Hits.begin(), m_Hits.end(),
                                     [&](const RaycastHit& other) { return other.shape == shape; });
            if (same == m_Hits.end())
                m_Hits.push_back(hit);
            else if (hit.distance < same->distance)
                *same = hit;
            // The fraction stays as it was, so Bullet doesn't shorten the ray and hits farther
            // away are still reported.
            return m_closestHitFraction;
        }
        // Recording the fraction shortens the ray for Bullet, which then passes on nearer hits
        // only; that is why m_Closest can be overwritten without a comparison. m_collisionObject
        // marks m_Closest as filled.
        m_Closest = hit;
        m_collisionObject = object;
        m_closestHitFraction = result.m_hitFraction;
        return result.m_hitFraction;
    }

    // The nearest of Bullet's closest hit and the exact hits, or null.
    const RaycastHit* Closest() const
    {
        const RaycastHit* closest = m_collisionObject != nullptr ? &m_Closest : nullptr;
        // The exact hits never shortened Bullet's ray, so they have to be compared here. On equal
        // distances Bullet's hit is kept.
        for (const RaycastHit& hit : m_Hits)
            if (closest == nullptr || hit.distance < closest->distance)
                closest = &hit;
        return closest;
    }

    // All hits go to the report, nearest per shape, until it asks to stop.
    void Report()
    {
        // Hits go out in the order they were found, not sorted by distance. The hit at which the
        // report stops is counted too: of three hits, a refusal at the second leaves m_Count at 2.
        for (const RaycastHit& hit : m_Hits)
        {
            ++m_Count;
            if (!m_Report->onHit(hit))
                return;
        }
    }

    const BulletScene& m_Scene;
    Ray m_Ray;
    btVector3 m_From, m_To;
    int m_ShapesType;
    uint32_t m_Groups;
    bool m_All;
    UserRaycastReport* m_Report;
    float m_Length;
    RaycastHit m_Closest;
    // Every hit when reporting all; the exact hits otherwise. Filled while
    // Bullet asks which objects to test, hence mutable.
    mutable std::vector<RaycastHit> m_Hits;
    uint32_t m_Count = 0;
};

// Gathers the objects whose broadphase boxes meet the queried bounds. This is a coarse answer, as
// an actor's box spans all its solid shapes; ShapesInBounds then checks shape by shape.
struct ObjectsInBoundsCallback : btBroadphaseAabbCallback
{
    bool process(const btBroadphaseProxy* proxy) override
    {
        objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    std::vector<const btCollisionObject*> objects;
};

// Hands the found shapes to the caller's array (up to its size) and report.
uint32_t DeliverOverlaps(std::vector<BulletShape*>& found, uint32_t nbShapes, Shape** shapes, UserEntityReport* report)
{
    // With an array the result is the number stored, without one the number found. Five shapes and
    // room for three store and return 3, while the report still receives all five in one batch.
    uint32_t stored = 0;
    if (shapes != nullptr)
        for (; stored < nbShapes && stored < found.size(); ++stored)
            shapes[stored] = found[stored];
    if (report != nullptr && !found.empty())
    {
        // The report takes Shape pointers, so the list is converted into a new one. That array
        // lives only for the duration of the onEvent call.
        std::vector<Shape*> batch(found.begin(), found.end());
        report->onEvent(static_cast<uint32_t>(batch.size()), batch.data());
    }
    return shapes != nullptr ? stored : static_cast<uint32_t>(found.size());
}
}

// The ray form of the filter, which also turns away shapes flagged kShapeDisableRaycasting.
// ShapeRayCallback uses it for both of its hit sources.
bool BulletScene::PassesRaycastFilter(const BulletShape* shape, int shapesType, uint32_t groups) const
{
    return PassesQueryFilter(shape, shapesType, groups, true);
}

// Finds the nearest shape that passes the filter. hit is written only on success; on a miss or
// invalid input it keeps its old contents and the result is null.
Shape* BulletScene::raycastClosestShape(const Ray& ray, int shapesType, RaycastHit& hit, uint32_t groups,
                                       float maxDistance, uint32_t) const
{
    if (!IsFinite(ray.orig) || !IsFinite(ray.dir) || std::isnan(maxDistance) || maxDistance <= 0.0f)
        return nullptr;
    // An infinite maxDistance is allowed and cut to 1e18. Multiplying a direction by infinity
    // would turn its zero components into NaN and spoil the end point; 1e18 squared still fits in
    // a float.
    ShapeRayCallback callback(*this, ray, std::min(maxDistance, 1e18f), shapesType, groups, false, nullptr);
    m_World->rayTest(callback.m_From, callback.m_To, callback);
    const RaycastHit* closest = callback.Closest();
    if (closest == nullptr)
        return nullptr;
    // closest points into the callback, so the hit is copied out before the callback goes out of
    // scope.
    hit = *closest;
    return hit.shape;
}

// The report is called after rayTest has finished, so the caller's code never runs inside Bullet's
// traversal. The result counts the hits delivered, at most one for each shape.
uint32_t BulletScene::raycastAllShapes(const Ray& ray, UserRaycastReport& report, int shapesType, uint32_t groups,
                                      float maxDistance, uint32_t) const
{
    if (!IsFinite(ray.orig) || !IsFinite(ray.dir) || std::isnan(maxDistance) || maxDistance <= 0.0f)
        return 0;
    ShapeRayCallback callback(*this, ray, std::min(maxDistance, 1e18f), shapesType, groups, true, &report);
    m_World->rayTest(callback.m_From, callback.m_To, callback);
    callback.Report();
    return callback.m_Count;
}

// The common first step of the sphere and box overlaps. The broadphase supplies objects, then each
// shape must pass the filter and meet the bounds with its own box, so a far shape of a near actor
// drops out.
std::vector<BulletShape*> BulletScene::ShapesInBounds(const Bounds3& bounds, int shapesType, uint32_t groups) const
{
    ObjectsInBoundsCallback callback;
    m_World->getBroadphase()->aabbTest(ToBt(bounds.min), ToBt(bounds.max), callback);
    std::vector<BulletShape*> found;
    for (const btCollisionObject* object : callback.objects)
    {
        if (object->getUserIndex() == kBulletTriggerObject)
        {
            BulletShape* shape = static_cast<BulletShape*>(object->getUserPointer());
            if (PassesQueryFilter(shape, shapesType, groups, false) && BoundsOverlap(shape->getWorldBounds(), bounds))
                found.push_back(shape);
            continue;
        }
        if (object->getUserIndex() != kBulletActorObject)
            continue;
        const BulletActor& actor = *static_cast<BulletActor*>(object->getUserPointer());
        for (uint32_t i = 0; i < actor.getNbShapes(); ++i)
        {
            BulletShape* shape = static_cast<BulletShape*>(actor.getShapes()[i]);
            // Trigger shapes have objects of their own, found above.
            if (!shape->IsTrigger() && PassesQueryFilter(shape, shapesType, groups, false) &&
                BoundsOverlap(shape->getWorldBounds(), bounds))
                found.push_back(shape);
        }
    }
    return found;
}

// Without accurateCollision this compares boxes only. A sphere of radius 1 at the origin then also
// finds a shape near (1, 1, 1), although that corner is about 1.73 from the centre; the accurate
// pass removes it.
uint32_t BulletScene::overlapSphereShapes(const Sphere& sphere, int shapesType, uint32_t nbShapes, Shape** shapes,
                                         UserEntityReport* report, uint32_t groups, bool accurateCollision) const
{
    if (!IsFinite(sphere.center) || !std::isfinite(sphere.radius) || sphere.radius < 0.0f)
        return 0;
    const Vec3 extent(sphere.radius, sphere.radius, sphere.radius);
    std::vector<BulletShape*> found = ShapesInBounds(Bounds3{sphere.center - extent, sphere.center + extent},
                                                     shapesType, groups);
    if (accurateCollision)
        found.erase(std::remove_if(found.begin(), found.end(),
                                   [&](BulletShape* shape) { return !shape->checkOverlapSphere(sphere); }),
                    found.end());
    return DeliverOverlaps(found, nbShapes, shapes, report);
}

uint32_t BulletScene::overlapAABBShapes(const Bounds3& worldBounds, int shapesType, uint32_t nbShapes, Shape** shapes,
                                       UserEntityReport* report, uint32_t groups, bool accurateCollision) const
{
    if (!IsFinite(worldBounds.min) || !IsFinite(worldBounds.max))
        return 0;
    std::vector<BulletShape*> found = ShapesInBounds(worldBounds, shapesType, groups);
    if (accurateCollision)
    {
        // Bullet wants a centre and half extents: bounds from (0, 0, 0) to (2, 4, 6) give (1, 2,
        // 3) for both. The box object is a temporary on the stack and is never added to the world.
        const Vec3 halfExtents = (worldBounds.max - worldBounds.min) * 0.5f;
        btBoxShape boxShape(ToBt(halfExtents));
        btCollisionObject box;
        box.setCollisionShape(&boxShape);
        box.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt((worldBounds.max + worldBounds.min) * 0.5f)));
        found.erase(std::remove_if(found.begin(), found.end(),
                                   [&](BulletShape* shape)
                                   {
                                       // A temporary object carries just this one shape. Testing
                                       // the actor's own object would let its other shapes answer
                                       // as well.
                                       btCollisionObject object;
                                       object.setCollisionShape(shape->GetBtShape());
                                       object.setWorldTransform(ToBt(shape->getGlobalPose()));
                                       struct Touch : btCollisionWorld::ContactResultCallback
                                       {
                                           btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper*,
                                                                    int, int, const btCollisionObjectWrapper*, int,
                                                                    int) override
                                           {
                                               // Bullet can report a contact point with a positive
                                               // distance, which is a gap, so only zero or less
                                               // counts. Once set, touching stays set whatever
                                               // later points say.
                                               touching = touching || p.getDistance() <= 0.0f;
                                               return 0;
                                           }
                                           bool touching = false;
                                       } touch;
                                       m_World->contactPairTest(&box, &object, touch);
                                       return !touch.touching;
                                   }),
                    found.end());
    }
    return DeliverOverlaps(found, nbShapes, shapes, report);
}

bool BulletScene::checkOverlapSphere(const Sphere& sphere, int shapesType, uint32_t groups) const
{
    // The null array matters: it makes DeliverOverlaps return the number found. With an array and
    // a size of 0 the result would be 0 every time.
    return overlapSphereShapes(sphere, shapesType, 0, nullptr, nullptr, groups, true) > 0;
}

// Sweeps the capsule along motion and returns 1 with the nearest hit, or 0 with hit left
// untouched. The hit's t is a fraction of motion: 0.25 of a motion 8 long means contact after 2.
uint32_t BulletScene::linearCapsuleSweep(const Capsule& capsule, const Vec3& motion, uint32_t sweepFlags,
                                        SweepQueryHit& hit, uint32_t groups) const
{
    if (!IsFinite(capsule.p0) || !IsFinite(capsule.p1) || !IsFinite(motion) || !std::isfinite(capsule.radius) ||
        capsule.radius <= 0.0f || LengthSquared(motion) == 0.0f)
        return 0;
    Vec3 axis = capsule.p1 - capsule.p0;
    float height = Length(axis);
    // Bullet's capsule height is the distance between the cap centres, just what p0 and p1 give.
    // When they coincide, height is 0, the capsule is a sphere, and no axis is normalised.
    btCapsuleShape shape(capsule.radius, height);
    btQuaternion orientation = btQuaternion::getIdentity();
    if (height > 0.0f)
    {
        btVector3 up(0, 1, 0);
        btVector3 direction = ToBt(axis * (1.0f / height));
        // Bullet's capsule stands along y, so it must be turned onto the axis. For direction (1,
        // 0, 0) the cross product is (0, 0, -1), and 90 degrees about it takes y to x.
        btVector3 turnAxis = up.cross(direction);
        // Parallel axes give a cross product near zero that can't be normalised. Straight up keeps
        // the identity; straight down is a half turn about x.
        if (turnAxis.length2() > 1e-12f)
            orientation = btQuaternion(turnAxis.normalized(), up.angle(direction));
        else if (direction.y() < 0)
            orientation = btQuaternion(btVector3(1, 0, 0), SIMD_PI);
    }
    Vec3 center = (capsule.p0 + capsule.p1) * 0.5f;
    // Both ends share one orientation, so the capsule moves without turning.
    btTransform from(orientation, ToBt(center)), to(orientation, ToBt(center + motion));

    struct Callback : btCollisionWorld::ConvexResultCallback
    {
        const BulletScene* scene;
        int shapesType;
        uint32_t groups;
        SweepQueryHit best;
        bool found = false;
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
        {
            const btCollisionObject* object = result.m_hitCollisionObject;
            const Vec3 point = FromBt(result.m_hitPointLocal);
            BulletShape* shape = ShapeOfQueryHit(object, result.m_localShapeInfo, point);
            // As with rays, the unchanged fraction lets the sweep carry on past a shape that is
            // filtered out.
            if (!scene->PassesQueryFilterPublic(shape, shapesType, groups))
                return m_closestHitFraction;
            best.t = float(result.m_hitFraction);
            best.hitShape = shape;
            best.point = point;
            const int triangle = TriangleOfQueryHit(object, result.m_localShapeInfo);
            // A hit without a triangle gets 0, which is also the number of a mesh's first
            // triangle, so faceID says something only when the hit shape is a mesh.
            best.faceID = triangle >= 0 ? static_cast<uint32_t>(triangle) : 0;
            btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                                  : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
            best.normal = FromBt(normal);
            found = true;
            // Lowering the fraction makes Bullet offer nearer hits only, so the last accepted hit
            // is the nearest and best needs no comparison.
            m_closestHitFraction = result.m_hitFraction;
            return result.m_hitFraction;
        }
    } callback;
    // scene, shapesType and groups have no initial values, so they must be set before the sweep
    // starts.
    callback.scene = this;
    callback.shapesType = (sweepFlags & kSweepStatics ? kStaticShapes : 0) | (sweepFlags & kSweepDynamics ? kDynamicShapes : 0);
    callback.groups = groups;
    m_World->convexSweepTest(&shape, from, to, callback);
    if (!callback.found)
        return 0;
    hit = callback.best;
    return 1;
}
}
