/*
 * Ties one shape of an actor to its Bullet collision shape and keeps the two in step. Construction
 * copies the description and builds the Bullet shape, and Attach then puts it to use: a solid
 * becomes a child of the actor's compound, a trigger gets a collision object of its own, and a
 * wheel is only marked. Changes of size go through the same cycle of Detach, RebuildBtShape and
 * Attach, because the old Bullet shape is destroyed while others could still point to it. Queries
 * on a single shape use that Bullet shape at the shape's global pose, except for exact rays
 * against spheres and capsules.
 */
#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "Platform/Physics3D/Bullet/BulletPhysics.h"
#include "Platform/Physics3D/RayShapeIntersection.h"

namespace physics3d
{
namespace
{
constexpr float kPi = 3.14159265f;
// Keeps a zero-sized box a valid convex shape.
constexpr float kMinimumBoxMargin = 1e-4f;
}

// desc.type decides which description class the reference is cast to, so it must match the real
// one; a type not named in the chain is read as a triangle mesh. The shape isn't attached yet when
// construction ends.
BulletShape::BulletShape(BulletActor& actor, const ShapeDesc& desc, uint64_t serial)
    : m_Actor(actor), m_Serial(serial), m_Type(desc.type), m_Flags(desc.shapeFlags), m_Group(desc.group),
      m_Material(desc.materialIndex), m_LocalPose(desc.localPose), m_Skeleton(desc.ccdSkeleton)
{
    userData = desc.userData;
    if (desc.type == kShapeBox)
        m_Dimensions = static_cast<const BoxShapeDesc&>(desc).dimensions;
    else if (desc.type == kShapeSphere)
        m_Radius = static_cast<const SphereShapeDesc&>(desc).radius;
    else if (desc.type == kShapeCapsule)
    {
        m_Radius = static_cast<const CapsuleShapeDesc&>(desc).radius;
        m_Height = static_cast<const CapsuleShapeDesc&>(desc).height;
    }
    else if (desc.type == kShapeConvex)
    {
        const ConvexShapeDesc& convex = static_cast<const ConvexShapeDesc&>(desc);
        m_ConvexMesh = static_cast<BulletConvexMesh*>(convex.meshData);
        m_MeshFlags = convex.meshFlags;
        // The reference keeps the mesh alive for as long as this shape uses it; the destructor
        // gives it back.
        m_ConvexMesh->AddReference();
    }
    else if (desc.type == kShapeWheel)
        m_Radius = static_cast<const WheelShapeDesc&>(desc).radius;
    else if (desc.type == kShapeHeightField)
    {
        m_HeightFieldDesc = static_cast<const HeightFieldShapeDesc&>(desc);
        m_HeightField = static_cast<BulletHeightField*>(m_HeightFieldDesc.heightField);
        m_MeshFlags = m_HeightFieldDesc.meshFlags;
        // A height field records the shape itself rather than a bare count, so the destructor must
        // take this same pointer off again.
        m_HeightField->AddUser(this);
    }
    else
    {
        const TriangleMeshShapeDesc& mesh = static_cast<const TriangleMeshShapeDesc&>(desc);
        m_TriangleMesh = static_cast<BulletTriangleMesh*>(mesh.meshData);
        m_MeshFlags = mesh.meshFlags;
        m_TriangleMesh->AddReference();
    }
    // Must come after the chain above, since it reads the dimensions and mesh pointers set there.
    // It also asks the actor's scene for the skin width, so the actor must already have its scene.
    RebuildBtShape();
    RebuildSkeletonShape();
}

// The order matters. Detach comes first, while the compound or trigger object still points to a
// live m_BtShape; the scene forgets the shape before it is freed; and the Bullet shapes go before
// the mesh or height field they were built on is released.
BulletShape::~BulletShape()
{
    Detach();
    m_Actor.OwnerScene().ForgetCollisionShape(m_BtShape.get());
    m_BtShape.reset();
    if (m_ConvexMesh != nullptr)
        m_ConvexMesh->RemoveReference();
    if (m_TriangleMesh != nullptr)
        m_TriangleMesh->RemoveReference();
    m_HeightFieldBtShape.reset();
    if (m_HeightField != nullptr)
        m_HeightField->RemoveUser(this);
}

Actor& BulletShape::getActor() const
{
    return m_Actor;
}

// Replaces the Bullet shape from the current fields. The old one is destroyed here, so the shape
// must be detached first, or the compound or trigger object would keep a dangling pointer.
void BulletShape::RebuildBtShape()
{
    if (m_BtShape)
        m_Actor.OwnerScene().ForgetCollisionShape(m_BtShape.get());
    if (m_Type == kShapeBox)
    {
        // With skin width 0.025, half extents (0.5, 0.2, 0.3) get margin 0.025. For (0.5, 0.2, 0)
        // the smallest is 0, so the margin becomes 0.0001 and the flat side is raised to 0.0001.
        float smallest = std::min(m_Dimensions.x, std::min(m_Dimensions.y, m_Dimensions.z));
        float margin = std::max(kMinimumBoxMargin, std::min(m_Actor.OwnerScene().SkinWidth(), smallest));
        btVector3 halfExtents(std::max(m_Dimensions.x, margin), std::max(m_Dimensions.y, margin),
                              std::max(m_Dimensions.z, margin));
        auto box = std::make_unique<btBoxShape>(halfExtents);
        // Bullet counts a box's margin inside its half extents, so the outer size stays the same.
        // A margin larger than a side would leave a negative core, hence the limits above.
        box->setMargin(margin);
        m_BtShape = std::move(box);
    }
    else if (m_Type == kShapeSphere || m_Type == kShapeWheel)
        m_BtShape = std::make_unique<btSphereShape>(m_Radius);
    else if (m_Type == kShapeCapsule)
        m_BtShape = std::make_unique<btCapsuleShape>(m_Radius, m_Height);
    else if (m_Type == kShapeConvex)
    {
        // The mesh must have at least one hull point, as the address of the first is taken. Bullet
        // copies the points, stepping by the size of a btVector3.
        const std::vector<btVector3>& points = m_ConvexMesh->HullPoints();
        auto hull = std::make_unique<btConvexHullShape>(&points[0].x(), static_cast<int>(points.size()),
                                                        static_cast<int>(sizeof(btVector3)));
        // Unlike a box's, a hull's margin lies outside its points, so it adds to the bounds.
        hull->setMargin(std::max(kMinimumBoxMargin, m_Actor.OwnerScene().SkinWidth()));
        m_BtShape = std::move(hull);
    }
    else if (m_Type == kShapeHeightField)
    {
        // The outer shape is dropped before MakeHeightFieldShape replaces m_HeightFieldBtShape,
        // the same order as in the destructor.
        m_BtShape.reset();
        m_BtShape = MakeHeightFieldShape(*m_HeightField, m_HeightFieldDesc, m_HeightFieldBtShape);
        m_HeightFieldBtShape->setUserPointer(this);
    }
    else
        m_BtShape = std::make_unique<btScaledBvhTriangleMeshShape>(m_TriangleMesh->BvhShape(), btVector3(1, 1, 1));
    // Lets code that holds only the Bullet shape find its owner. Triangle meshes share one tree
    // through BvhShape, but each shape has its own scaled wrapper, so this pointer isn't shared.
    m_BtShape->setUserPointer(this);
}

// A height field answers for its whole surface with the material of sample (0, 0), joined with the
// description's high bits: sample 0x05 and high bits 0x0100 give 0x0105. Other shapes use
// m_Material.
MaterialIndex BulletShape::ContactMaterial() const
{
    if (m_HeightField == nullptr)
        return m_Material;
    return MaterialIndex(HeightFieldSampleMaterial0(m_HeightField->getSample(0, 0)) |
                         m_HeightFieldDesc.materialIndexHighBits);
}

void BulletShape::HeightFieldChanged()
{
    // Detach clears m_Attached, so the state is saved first; a shape that was detached stays so.
    // The size setters below follow the same pattern.
    const bool attached = m_Attached;
    Detach();
    RebuildBtShape();
    if (attached)
        Attach();
}

float BulletShape::Volume() const
{
    // m_Dimensions holds half extents, hence the factor 8: (1, 2, 3) is a box of 2 by 4 by 6 and
    // gives 48.
    if (m_Type == kShapeBox)
        return 8.0f * m_Dimensions.x * m_Dimensions.y * m_Dimensions.z;
    // A surface has no volume, nor has a wheel; a hull is taken by its box.
    if (m_Type == kShapeMesh || m_Type == kShapeHeightField || m_Type == kShapeWheel)
        return 0.0f;
    if (m_Type == kShapeConvex)
    {
        btVector3 minimum, maximum;
        // The identity transform gives the box in the hull's own axes, so the result doesn't
        // change as the actor turns. The hull's margin is included.
        m_BtShape->getAabb(btTransform::getIdentity(), minimum, maximum);
        btVector3 size = maximum - minimum;
        return float(size.x() * size.y() * size.z());
    }
    float sphere = 4.0f / 3.0f * kPi * m_Radius * m_Radius * m_Radius;
    if (m_Type == kShapeSphere)
        return sphere;
    // m_Height is the cylinder between the caps, and the two caps make one sphere. Radius 1 and
    // height 2 give about 4.19 + 6.28 = 10.47.
    return sphere + kPi * m_Radius * m_Radius * m_Height;
}

// Safe to repeat: a second call does nothing, which keeps the shape from becoming a child of the
// compound twice.
void BulletShape::Attach()
{
    if (m_Attached)
        return;
    // Set before the wheel's early return, so a wheel counts as attached too and Detach can undo
    // it the same way.
    m_Attached = true;
    // A wheel is a ray the scene casts, not a solid.
    if (m_Type == kShapeWheel)
        return;
    if (IsTrigger())
    {
        m_TriggerObject = std::make_unique<btCollisionObject>();
        m_TriggerObject->setCollisionShape(m_BtShape.get());
        // Without contact response the trigger reports overlaps but pushes nothing. A fixed
        // actor's trigger is also marked static.
        m_TriggerObject->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                           (m_Actor.IsFixed() ? btCollisionObject::CF_STATIC_OBJECT : 0));
        m_TriggerObject->setUserIndex(kBulletTriggerObject);
        m_TriggerObject->setUserPointer(this);
        // The pose must be set before the object is added, because Bullet computes its broadphase
        // box from it at that moment.
        m_TriggerObject->setWorldTransform(ToBt(getGlobalPose()));
        m_Actor.OwnerScene().World().addCollisionObject(m_TriggerObject.get());
    }
    else
    {
        // The local pose is converted to the compound's frame. The actor is told only once the
        // child is in, and Detach likewise tells it after the child is out.
        m_Actor.GetCompound()->addChildShape(m_Actor.ChildTransform(m_LocalPose), m_BtShape.get());
        m_Actor.ShapeGeometryChanged();
    }
}

void BulletShape::Detach()
{
    if (!m_Attached)
        return;
    m_Attached = false;
    if (m_Type == kShapeWheel)
        return;
    // Looks at the object that exists, not at the flags, so it undoes what Attach really did.
    if (m_TriggerObject)
    {
        btCollisionWorld& world = m_Actor.OwnerScene().World();
        // The pairs are cleaned while the broadphase handle is still valid; removeCollisionObject
        // destroys it. The object may be freed only after it has left the world.
        world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(m_TriggerObject->getBroadphaseHandle(),
                                                                            world.getDispatcher());
        world.removeCollisionObject(m_TriggerObject.get());
        m_TriggerObject.reset();
    }
    else
    {
        // Bullet fills the gap with the last child, so the compound's child order needn't match
        // the order of the actor's shapes.
        m_Actor.GetCompound()->removeChildShape(m_BtShape.get());
        m_Actor.ShapeGeometryChanged();
    }
}

// A trigger's object isn't part of the actor's body and doesn't follow it by itself, so this has
// to run after the actor or the local pose moves. Solids have no such object and are left alone.
void BulletShape::UpdateTriggerTransform()
{
    if (m_TriggerObject)
        m_TriggerObject->setWorldTransform(ToBt(getGlobalPose()));
}

void BulletShape::setFlag(uint32_t flag, bool value)
{
    uint32_t flags = value ? (m_Flags | flag) : (m_Flags & ~flag);
    // Reattaching is needed only if a trigger bit changes and the shape really crosses between
    // solid and trigger. If kShapeTriggerEnable covers several bits, clearing one while another
    // stays set is just a change of flags.
    bool triggerChanged = ((flags ^ m_Flags) & kShapeTriggerEnable) != 0 &&
                          ((flags & kShapeTriggerEnable) != 0) != IsTrigger();
    if (!triggerChanged)
    {
        m_Flags = flags;
        return;
    }
    // The flags change between the two calls because Attach reads them to choose between a trigger
    // object and a compound child.
    Detach();
    m_Flags = flags;
    Attach();
}

void BulletShape::setGroup(uint16_t group)
{
    // The queries select groups with a 32-bit mask, and shifting it by 32 or more is undefined.
    if (group >= 32)
    {
        m_Actor.OwnerScene().SDK().ReportError(1, "Shape::setGroup: group must be below 32");
        return;
    }
    m_Group = group;
    m_Actor.OwnerScene().RefreshFiltering(m_Actor);
}

void BulletShape::setLocalPose(const Mat34& pose)
{
    if (!IsFinite(pose))
    {
        m_Actor.OwnerScene().SDK().ReportError(1, "Shape::setLocalPose: pose not finite");
        return;
    }
    m_LocalPose = pose;
    // A detached shape only stores the pose; Attach reads it later.
    if (!m_Attached)
        return;
    if (m_TriggerObject)
        UpdateTriggerTransform();
    else
        m_Actor.RefreshChildTransforms();
}

// Moves the shape within its actor, not the actor itself. With an unrotated actor at x = 10, a
// global x of 12 becomes a local x of 2. Poses that aren't finite are refused by setLocalPose.
void BulletShape::setGlobalPose(const Mat34& pose)
{
    setLocalPose(m_Actor.getGlobalPose().Inverse() * pose);
}

Mat34 BulletShape::getGlobalPose() const
{
    return m_Actor.getGlobalPose() * m_LocalPose;
}

// These are Bullet's bounds, margin included, so they can be slightly larger than the shape. The
// scene's overlap queries use them as their first test of each shape.
Bounds3 BulletShape::getWorldBounds() const
{
    btVector3 minimum, maximum;
    m_BtShape->getAabb(ToBt(getGlobalPose()), minimum, maximum);
    return Bounds3{FromBt(minimum), FromBt(maximum)};
}

void BulletShape::setCCDSkeleton(CCDSkeleton* skeleton)
{
    m_Skeleton = skeleton;
    RebuildSkeletonShape();
}

// Without a skeleton, or with one that has no points, there is no skeleton shape and the radius is
// 0. Bullet copies the points, so later changes to the skeleton show only after another rebuild.
void BulletShape::RebuildSkeletonShape()
{
    m_SkeletonShape.reset();
    m_SkeletonRadius = 0.0f;
    if (m_Skeleton == nullptr)
        return;
    const BulletCCDSkeleton& skeleton = *static_cast<const BulletCCDSkeleton*>(m_Skeleton);
    if (skeleton.Points().empty())
        return;
    m_SkeletonShape = std::make_unique<btConvexHullShape>(&skeleton.Points()[0].x(),
                                                          static_cast<int>(skeleton.Points().size()),
                                                          static_cast<int>(sizeof(btVector3)));
    // No margin: the skeleton stops where it touches, and it lies inside its
    // shape, so the shape is then in contact.
    m_SkeletonShape->setMargin(0.0f);
    m_SkeletonRadius = skeleton.getBoundingRadius();
}

namespace
{
// The closest hit of one shape, with the triangle of a mesh hit.
struct SingleShapeRayCallback : btCollisionWorld::ClosestRayResultCallback
{
    using ClosestRayResultCallback::ClosestRayResultCallback;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
    {
        // Bullet calls this only for hits nearer than the last, so the index left at the end
        // belongs to the closest hit. Without shape info it falls back to -1, which
        // FillTriangleHit ignores.
        triangle = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    int triangle = -1;
};

struct AnyContactCallback : btCollisionWorld::ContactResultCallback
{
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override
    {
        // A reported point may still be a gap with a positive distance; touching surfaces, at 0,
        // count as contact.
        if (point.getDistance() <= 0.0f)
            touching = true;
        return 0;
    }
    bool touching = false;
};
}

// Answers for spheres and capsules; other types return false. hit is written only when the ray
// meets the shape. The scene's ray callback and raycast both come here, so they agree.
bool BulletShape::RaycastExactly(const Ray& ray, float maxDistance, RaycastHit& hit) const
{
    const Mat34 pose = getGlobalPose();
    RaycastHit found;
    bool hitShape = false;
    if (m_Type == kShapeSphere)
        hitShape = IntersectRaySphere(ray, Sphere{pose.t, m_Radius}, maxDistance, found);
    else if (m_Type == kShapeCapsule)
    {
        // The capsule runs along the shape's local y axis: a height of 2 puts the cap centres at y
        // = -1 and y = 1 before the pose is applied.
        const float half = m_Height * 0.5f;
        const Capsule capsule{pose.Transform(Vec3(0, -half, 0)), pose.Transform(Vec3(0, half, 0)), m_Radius};
        hitShape = IntersectRayCapsule(ray, capsule, maxDistance, found);
    }
    if (!hitShape)
        return false;
    found.shape = const_cast<BulletShape*>(this);
    hit = found;
    return true;
}

bool BulletShape::raycast(const Ray& ray, float maxDistance, uint32_t, RaycastHit& hit, bool) const
{
    // An infinite distance is refused here, while the scene's rays shorten it. Groups and
    // kShapeDisableRaycasting aren't consulted, as the caller has already picked the shape.
    if (!IsFinite(ray.orig) || !IsFinite(ray.dir) || !std::isfinite(maxDistance) || maxDistance <= 0.0f)
        return false;
    if (HasExactRaycast())
        return RaycastExactly(ray, maxDistance, hit);
    btVector3 from = ToBt(ray.orig);
    btVector3 to = ToBt(ray.orig + ray.dir * maxDistance);
    SingleShapeRayCallback callback(from, to);
    // The object only accompanies the result. The shape and pose are passed separately, so the ray
    // tests this shape alone and not the actor's whole compound.
    btCollisionObject* object = m_TriggerObject ? m_TriggerObject.get() : m_Actor.GetBody();
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), object, m_BtShape.get(),
                                    ToBt(getGlobalPose()), callback);
    if (!callback.hasHit())
        return false;
    hit = RaycastHit();
    hit.shape = const_cast<BulletShape*>(this);
    hit.worldImpact = FromBt(callback.m_hitPointWorld);
    hit.worldNormal = FromBt(callback.m_hitNormalWorld);
    hit.distance = float(callback.m_closestHitFraction) * maxDistance;
    if (m_Type == kShapeMesh)
        FillTriangleHit(callback.triangle, hit);
    return true;
}

// Needs hit.worldImpact to be set already. Without a mesh, or with an index out of range, hit
// stays as it was. With 12 indices, triangle 3 passes since 3 * 3 + 2 = 11, and triangle 4 fails
// at 14.
void BulletShape::FillTriangleHit(int triangle, RaycastHit& hit) const
{
    if (m_TriangleMesh == nullptr || triangle < 0 || size_t(triangle) * 3 + 2 >= m_TriangleMesh->Data().indices.size())
        return;
    const CookedMesh& data = m_TriangleMesh->Data();
    const Mat34 pose = getGlobalPose();
    // The corners are moved to world space because the impact point they are compared with is in
    // world space.
    const Vec3 a = pose.Transform(data.points[data.indices[size_t(triangle) * 3]]);
    const Vec3 b = pose.Transform(data.points[data.indices[size_t(triangle) * 3 + 1]]);
    const Vec3 c = pose.Transform(data.points[data.indices[size_t(triangle) * 3 + 2]]);
    hit.faceID = static_cast<uint32_t>(triangle);
    Barycentric(a, b, c, hit.worldImpact, hit.u, hit.v);
}

bool BulletShape::checkOverlapSphere(const Sphere& sphere) const
{
    if (!IsFinite(sphere.center) || !std::isfinite(sphere.radius) || sphere.radius <= 0.0f)
        return false;
    btSphereShape probeShape(sphere.radius);
    btCollisionObject probe;
    probe.setCollisionShape(&probeShape);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(sphere.center)));
    // A second temporary object carries this shape alone, so the actor's other shapes can't
    // answer. Neither object enters the world, so nothing has to be removed afterwards.
    btCollisionObject self;
    self.setCollisionShape(m_BtShape.get());
    self.setWorldTransform(ToBt(getGlobalPose()));
    AnyContactCallback callback;
    m_Actor.OwnerScene().World().contactPairTest(&probe, &self, callback);
    return callback.touching;
}

void BulletShape::setDimensions(const Vec3& halfExtents)
{
    if (m_Type != kShapeBox)
        return;
    // Zero is accepted, as RebuildBtShape raises a flat side to the margin. m_Dimensions keeps the
    // value given, so getDimensions still returns 0.
    if (!IsFinite(halfExtents) || halfExtents.x < 0.0f || halfExtents.y < 0.0f || halfExtents.z < 0.0f)
    {
        m_Actor.OwnerScene().SDK().ReportError(1, "BoxShape::setDimensions: invalid dimensions");
        return;
    }
    bool attached = m_Attached;
    Detach();
    m_Dimensions = halfExtents;
    RebuildBtShape();
    if (attached)
        Attach();
}

void BulletShape::setRadius(float radius)
{
    // A wheel is ignored here without an error; its radius is changed through SetWheelRadius.
    if (m_Type != kShapeSphere && m_Type != kShapeCapsule)
        return;
    if (!std::isfinite(radius) || radius <= 0.0f)
    {
        m_Actor.OwnerScene().SDK().ReportError(1, "Shape::setRadius: radius must be positive");
        return;
    }
    bool attached = m_Attached;
    Detach();
    m_Radius = radius;
    RebuildBtShape();
    if (attached)
        Attach();
}

// For wheels only. A wheel is never in the compound or the world, so its Bullet shape can be
// replaced without detaching; any other attached shape would leave a dangling pointer. The radius
// isn't checked.
void BulletShape::SetWheelRadius(float radius)
{
    m_Radius = radius;
    RebuildBtShape();
}

void BulletShape::setHeight(float height)
{
    if (m_Type != kShapeCapsule)
        return;
    // Unlike a radius, a height of 0 is allowed: the capsule is then a sphere.
    if (!std::isfinite(height) || height < 0.0f)
    {
        m_Actor.OwnerScene().SDK().ReportError(1, "CapsuleShape::setHeight: height must not be negative");
        return;
    }
    bool attached = m_Attached;
    Detach();
    m_Height = height;
    RebuildBtShape();
    if (attached)
        Attach();
}

ShapeType BulletShape::getType() const { return m_Type; }
// All the bits asked for must be set: with flags 0x1, asking for 0x5 gives false.
bool BulletShape::getFlag(uint32_t flag) const { return (m_Flags & flag) == flag; }
uint32_t BulletShape::getFlags() const { return m_Flags; }
uint16_t BulletShape::getGroup() const { return m_Group; }
// Has no effect on the contact material of a height field, which ContactMaterial takes from the
// samples.
void BulletShape::setMaterial(MaterialIndex index) { m_Material = index; }
MaterialIndex BulletShape::getMaterial() const { return m_Material; }
Mat34 BulletShape::getLocalPose() const { return m_LocalPose; }
CCDSkeleton* BulletShape::getCCDSkeleton() const { return m_Skeleton; }
Vec3 BulletShape::getDimensions() const { return m_Dimensions; }
float BulletShape::getRadius() const { return m_Radius; }
float BulletShape::getHeight() const { return m_Height; }
ConvexMesh* BulletShape::getConvexMesh() const { return m_ConvexMesh; }
TriangleMesh* BulletShape::getTriangleMesh() const { return m_TriangleMesh; }
uint32_t BulletShape::getMeshFlags() const { return m_MeshFlags; }
HeightField* BulletShape::getHeightField() const { return m_HeightField; }
}
