/*
 * Implements actors, shapes, materials and joints that simulate nothing: a setter writes a line to
 * the scene's CallLog and stores the value, and the getters hand the stored value back. An actor
 * owns its shapes, and a shape reaches the log through its actor, so the scene must outlive them
 * all. Calls are logged before their arguments are judged, so refused calls show up in the log
 * too. Plain getters leave no line, but saving a description, raycasts, overlap checks and
 * getAngle do.
 */
#include <algorithm>

#include "Platform/Physics3D/Fake/FakePhysics.h"

namespace physics3d
{
FakeActor::FakeActor(FakeScene& scene, const ActorDesc& desc)
    : m_Scene(scene), m_IsDynamic(desc.body != nullptr), m_Pose(desc.globalPose), m_CreationDesc(desc),
      m_Group(desc.group), m_ActorFlags(desc.flags)
{
    // The name has to exist before the shapes are made below, because createShape logs under it.
    // The actor therefore gets a lower number than its shapes.
    m_Name = scene.Log().NextName("actor");
    userData = desc.userData;
    // Without a body m_Body keeps its initial values, and m_IsDynamic tells the getters that it
    // does not count.
    if (desc.body != nullptr)
        m_Body = *desc.body;
    // The body and the shapes belong to the caller and may be gone after this call, so the kept
    // copy drops its pointers to them.
    m_CreationDesc.body = nullptr;
    m_CreationDesc.shapes.clear();
    // Dereferenced without a null test: the description must have passed ActorDesc::isValid.
    for (const ShapeDesc* shape : desc.shapes)
        createShape(*shape);
}

FakeActor::~FakeActor() = default;

Scene& FakeActor::getScene() const
{
    return m_Scene;
}

CallLog& FakeActor::Log() const
{
    return m_Scene.Log();
}

// m_Shapes owns the shape, while m_ShapeList holds the same pointers in the same order as the
// plain array getShapes returns. Both must change together. A refused description returns null and
// uses up no shape name.
Shape* FakeActor::createShape(const ShapeDesc& desc)
{
    Log().Add(m_Name, "createShape", std::to_string(desc.type) + ", " + FormatArg(desc.localPose));
    if (!desc.isValid())
        return nullptr;
    m_Shapes.push_back(std::make_unique<FakeShape>(*this, desc));
    m_ShapeList.push_back(m_Shapes.back().get());
    return m_Shapes.back().get();
}

// Logs first, because the name is gone once the shape is destroyed. The raw pointer is removed
// before the owning one, so the list never holds a dead shape. A shape of another actor is logged
// but changes nothing here. The caller's reference is dangling afterwards.
void FakeActor::releaseShape(Shape& shape)
{
    Log().Add(m_Name, "releaseShape", static_cast<FakeShape&>(shape).Name());
    m_ShapeList.erase(std::remove(m_ShapeList.begin(), m_ShapeList.end(), &shape), m_ShapeList.end());
    auto found = std::find_if(m_Shapes.begin(), m_Shapes.end(),
                              [&](const std::unique_ptr<FakeShape>& s) { return s.get() == &shape; });
    if (found != m_Shapes.end())
        m_Shapes.erase(found);
}

// Like the other setters of the actor, this takes the value as given and works on static and
// dynamic actors alike.
void FakeActor::setGlobalPose(const Mat34& pose)
{
    Log().Add(m_Name, "setGlobalPose", FormatArg(pose));
    m_Pose = pose;
}

void FakeActor::setGlobalPosition(const Vec3& position)
{
    Log().Add(m_Name, "setGlobalPosition", FormatArg(position));
    m_Pose.t = position;
}

// Logged as a quaternion, so the line has four numbers although the argument is a matrix.
void FakeActor::setGlobalOrientation(const Mat33& orientation)
{
    Log().Add(m_Name, "setGlobalOrientation", FormatArg(orientation.ToQuat()));
    m_Pose.M = orientation;
}

void FakeActor::setGlobalOrientationQuat(const Quat& orientation)
{
    Log().Add(m_Name, "setGlobalOrientationQuat", FormatArg(orientation));
    m_Pose.M = Mat33::FromQuat(orientation);
}

// Takes effect at once, with no scene step needed. The move calls differ from the set calls only
// in the operation name logged.
void FakeActor::moveGlobalPose(const Mat34& pose)
{
    Log().Add(m_Name, "moveGlobalPose", FormatArg(pose));
    m_Pose = pose;
}

void FakeActor::moveGlobalPosition(const Vec3& position)
{
    Log().Add(m_Name, "moveGlobalPosition", FormatArg(position));
    m_Pose.t = position;
}

void FakeActor::moveGlobalOrientationQuat(const Quat& orientation)
{
    Log().Add(m_Name, "moveGlobalOrientationQuat", FormatArg(orientation));
    m_Pose.M = Mat33::FromQuat(orientation);
}

void FakeActor::setGroup(uint16_t group)
{
    Log().Add(m_Name, "setGroup", std::to_string(group));
    m_Group = group;
}

// Adds bits and leaves the others set: flags 1 with flag 4 raised become 5, and clearing 1 then
// leaves 4.
void FakeActor::raiseActorFlag(uint32_t flag)
{
    Log().Add(m_Name, "raiseActorFlag", std::to_string(flag));
    m_ActorFlags |= flag;
}

void FakeActor::clearActorFlag(uint32_t flag)
{
    Log().Add(m_Name, "clearActorFlag", std::to_string(flag));
    m_ActorFlags &= ~flag;
}

// Stored on a static actor as well, but readBodyFlag reports false there.
void FakeActor::raiseBodyFlag(uint32_t flag)
{
    Log().Add(m_Name, "raiseBodyFlag", std::to_string(flag));
    m_Body.flags |= flag;
}

void FakeActor::clearBodyFlag(uint32_t flag)
{
    Log().Add(m_Name, "clearBodyFlag", std::to_string(flag));
    m_Body.flags &= ~flag;
}

void FakeActor::setMass(float mass)
{
    Log().Add(m_Name, "setMass", FormatArg(mass));
    m_Body.mass = mass;
}

void FakeActor::setCMassOffsetLocalPosition(const Vec3& position)
{
    Log().Add(m_Name, "setCMassOffsetLocalPosition", FormatArg(position));
    m_Body.massLocalPose.t = position;
}

void FakeActor::setMassSpaceInertiaTensor(const Vec3& inertia)
{
    Log().Add(m_Name, "setMassSpaceInertiaTensor", FormatArg(inertia));
    m_Body.massSpaceInertia = inertia;
}

// The density is only logged, as no volume is computed. A positive totalMass becomes the mass;
// otherwise the mass stays: (0, 12) sets 12, (5, 0) changes nothing. The inertia is not touched
// and the result is always true.
bool FakeActor::updateMassFromShapes(float density, float totalMass)
{
    Log().Add(m_Name, "updateMassFromShapes", FormatArg(density) + ", " + FormatArg(totalMass));
    if (totalMass > 0.0f)
        m_Body.mass = totalMass;
    return true;
}

void FakeActor::setLinearDamping(float damping)
{
    Log().Add(m_Name, "setLinearDamping", FormatArg(damping));
    m_Body.linearDamping = damping;
}

void FakeActor::setAngularDamping(float damping)
{
    Log().Add(m_Name, "setAngularDamping", FormatArg(damping));
    m_Body.angularDamping = damping;
}

void FakeActor::setLinearVelocity(const Vec3& velocity)
{
    Log().Add(m_Name, "setLinearVelocity", FormatArg(velocity));
    m_Body.linearVelocity = velocity;
}

void FakeActor::setAngularVelocity(const Vec3& velocity)
{
    Log().Add(m_Name, "setAngularVelocity", FormatArg(velocity));
    m_Body.angularVelocity = velocity;
}

// The velocity of a rigid body's point is v + w x r, with r measured from the centre of mass and
// not from the actor's origin. With v = (1,0,0), w = (0,0,2) and r = (3,0,0) the cross product is
// (0,6,0) and the result (1,6,0).
Vec3 FakeActor::getPointVelocity(const Vec3& worldPoint) const
{
    return m_Body.linearVelocity + Cross(m_Body.angularVelocity, worldPoint - getCMassGlobalPosition());
}

void FakeActor::setMaxAngularVelocity(float maximum)
{
    Log().Add(m_Name, "setMaxAngularVelocity", FormatArg(maximum));
    m_Body.maxAngularVelocity = maximum;
}

void FakeActor::setSolverIterationCount(uint32_t count)
{
    Log().Add(m_Name, "setSolverIterationCount", std::to_string(count));
    m_Body.solverIterationCount = count;
}

// Sleeping is a mere flag: velocities are kept, and setting a velocity or adding a force does not
// clear it.
void FakeActor::putToSleep()
{
    Log().Add(m_Name, "putToSleep");
    m_Sleeping = true;
}

// The counter appears in the log only; m_Body.wakeUpCounter keeps its value.
void FakeActor::wakeUp(float wakeCounter)
{
    Log().Add(m_Name, "wakeUp", FormatArg(wakeCounter));
    m_Sleeping = false;
}

// The shared body of the force and torque calls. They are recorded and have no effect on velocity
// or sleep, even with wakeup true. A line reads "actor1.addForce((0, 10, 0), 1, true)".
void FakeActor::AddForceCall(const char* operation, const Vec3& vector, int mode, bool wakeup)
{
    Log().Add(m_Name, operation, FormatArg(vector) + ", " + std::to_string(mode) + ", " + (wakeup ? "true" : "false"));
}

void FakeActor::addForce(const Vec3& force, int mode, bool wakeup)
{
    AddForceCall("addForce", force, mode, wakeup);
}

void FakeActor::addLocalForce(const Vec3& force, int mode, bool wakeup)
{
    AddForceCall("addLocalForce", force, mode, wakeup);
}

void FakeActor::addTorque(const Vec3& torque, int mode, bool wakeup)
{
    AddForceCall("addTorque", torque, mode, wakeup);
}

void FakeActor::addLocalTorque(const Vec3& torque, int mode, bool wakeup)
{
    AddForceCall("addLocalTorque", torque, mode, wakeup);
}

// Has its own line because the position stands between the force and the mode.
void FakeActor::addForceAtPos(const Vec3& force, const Vec3& worldPosition, int mode, bool wakeup)
{
    Log().Add(m_Name, "addForceAtPos", FormatArg(force) + ", " + FormatArg(worldPosition) + ", " +
                                           std::to_string(mode) + ", " + (wakeup ? "true" : "false"));
}

// A static actor returns false and leaves desc as it was. For a dynamic one the result includes
// every change made through the setters since creation.
bool FakeActor::saveBodyToDesc(BodyDesc& desc) const
{
    Log().Add(m_Name, "saveBodyToDesc");
    if (!m_IsDynamic)
        return false;
    desc = m_Body;
    return true;
}

bool FakeActor::isDynamic() const { return m_IsDynamic; }
uint32_t FakeActor::getNbShapes() const { return static_cast<uint32_t>(m_ShapeList.size()); }
// Points into the vector's storage, so it is valid only until the next createShape or
// releaseShape. Read it together with getNbShapes, as an empty list may give null.
Shape* const* FakeActor::getShapes() const { return m_ShapeList.data(); }
Mat34 FakeActor::getGlobalPose() const { return m_Pose; }
Vec3 FakeActor::getGlobalPosition() const { return m_Pose.t; }
Quat FakeActor::getGlobalOrientationQuat() const { return m_Pose.M.ToQuat(); }
uint16_t FakeActor::getGroup() const { return m_Group; }
// True if any of the bits asked for is set, unlike FakeShape::getFlag, which wants all of them:
// with flags 1 and a mask of 3 this gives true and getFlag gives false.
bool FakeActor::readActorFlag(uint32_t flag) const { return (m_ActorFlags & flag) != 0; }
bool FakeActor::readBodyFlag(uint32_t flag) const { return m_IsDynamic && (m_Body.flags & flag) != 0; }
// A static actor reports 0, even after setMass.
float FakeActor::getMass() const { return m_IsDynamic ? m_Body.mass : 0.0f; }
Mat34 FakeActor::getCMassLocalPose() const { return m_Body.massLocalPose; }
// The centre of mass is kept relative to the actor, so it follows each change of the pose.
Vec3 FakeActor::getCMassGlobalPosition() const { return m_Pose.Transform(m_Body.massLocalPose.t); }
Vec3 FakeActor::getMassSpaceInertiaTensor() const { return m_Body.massSpaceInertia; }
float FakeActor::getLinearDamping() const { return m_Body.linearDamping; }
float FakeActor::getAngularDamping() const { return m_Body.angularDamping; }
Vec3 FakeActor::getLinearVelocity() const { return m_Body.linearVelocity; }
Vec3 FakeActor::getAngularVelocity() const { return m_Body.angularVelocity; }
uint32_t FakeActor::getSolverIterationCount() const { return m_Body.solverIterationCount; }
bool FakeActor::isSleeping() const { return m_Sleeping; }

// ---- shape ----

FakeShape::FakeShape(FakeActor& actor, const ShapeDesc& desc)
    : m_Actor(actor), m_Type(desc.type), m_Flags(desc.shapeFlags), m_Group(desc.group),
      m_Material(desc.materialIndex), m_LocalPose(desc.localPose), m_Skeleton(desc.ccdSkeleton)
{
    // desc.type decides which derived description desc is cast to below, so the type must match
    // the real class of the object. The casts are unchecked.
    m_Name = actor.Log().NextName("shape");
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
    else if (desc.type == kShapeWheel)
    {
        // The wheel keeps its whole description for the suspension and tire calls. The radius is
        // also copied to m_Radius, which getRadius and getWorldBounds read; setRadius keeps the
        // two equal.
        m_Wheel = static_cast<const WheelShapeDesc&>(desc);
        m_Radius = m_Wheel.radius;
    }
    else if (desc.type == kShapeConvex)
    {
        const ConvexShapeDesc& convex = static_cast<const ConvexShapeDesc&>(desc);
        m_ConvexMesh = convex.meshData;
        m_MeshFlags = convex.meshFlags;
        // Counts this shape as a user of the mesh; the destructor gives the reference back. The
        // mesh must be one of the fake kit's own, as the cast is not checked.
        static_cast<FakeConvexMesh*>(m_ConvexMesh)->AddReference();
    }
    else if (desc.type == kShapeMesh)
    {
        const TriangleMeshShapeDesc& mesh = static_cast<const TriangleMeshShapeDesc&>(desc);
        m_TriangleMesh = mesh.meshData;
        m_MeshFlags = mesh.meshFlags;
        static_cast<FakeTriangleMesh*>(m_TriangleMesh)->AddReference();
    }
    else if (desc.type == kShapeHeightField)
    {
        // The description is kept whole, with its scales, next to the separate pointer that the
        // destructor uses.
        m_HeightFieldDesc = static_cast<const HeightFieldShapeDesc&>(desc);
        m_HeightField = m_HeightFieldDesc.heightField;
        m_MeshFlags = m_HeightFieldDesc.meshFlags;
        static_cast<FakeHeightField*>(m_HeightField)->AddReference();
    }
}

// Gives back the reference the constructor took. Runs when the actor erases the shape or is itself
// destroyed, so the meshes must still exist at that time.
FakeShape::~FakeShape()
{
    if (m_ConvexMesh != nullptr)
        static_cast<FakeConvexMesh*>(m_ConvexMesh)->RemoveReference();
    if (m_TriangleMesh != nullptr)
        static_cast<FakeTriangleMesh*>(m_TriangleMesh)->RemoveReference();
    if (m_HeightField != nullptr)
        static_cast<FakeHeightField*>(m_HeightField)->RemoveReference();
}

Actor& FakeShape::getActor() const
{
    return m_Actor;
}

// Sets or clears all bits in flag and leaves the rest: flags 6 with flag 2 set to false become 4.
void FakeShape::setFlag(uint32_t flag, bool value)
{
    m_Actor.Log().Add(m_Name, "setFlag", std::to_string(flag) + ", " + (value ? "true" : "false"));
    m_Flags = value ? (m_Flags | flag) : (m_Flags & ~flag);
}

void FakeShape::setGroup(uint16_t group)
{
    m_Actor.Log().Add(m_Name, "setGroup", std::to_string(group));
    m_Group = group;
}

void FakeShape::setMaterial(MaterialIndex index)
{
    m_Actor.Log().Add(m_Name, "setMaterial", std::to_string(index));
    m_Material = index;
}

void FakeShape::setLocalPose(const Mat34& pose)
{
    m_Actor.Log().Add(m_Name, "setLocalPose", FormatArg(pose));
    m_LocalPose = pose;
}

// Only the local pose is stored, so the global one is converted with the inverse of the actor's
// pose. With no rotations, an actor at (10,0,0) and a pose at (12,1,0) give a local (2,1,0). The
// shape then follows later moves of the actor.
void FakeShape::setGlobalPose(const Mat34& pose)
{
    m_Actor.Log().Add(m_Name, "setGlobalPose", FormatArg(pose));
    m_LocalPose = m_Actor.getGlobalPose().Inverse() * pose;
}

Mat34 FakeShape::getGlobalPose() const
{
    return m_Actor.getGlobalPose() * m_LocalPose;
}

// Built around the shape's position from the sizes alone; the rotation is not applied. A box uses
// its half extents, everything else an upright capsule: radius 0.5 and height 2 reach 0.5 + 1 =
// 1.5 up and down.
Bounds3 FakeShape::getWorldBounds() const
{
    Vec3 center = getGlobalPose().t;
    Vec3 extent = m_Type == kShapeBox ? m_Dimensions : Vec3(m_Radius, m_Radius + m_Height * 0.5f, m_Radius);
    return Bounds3{center - extent, center + extent};
}

void FakeShape::setCCDSkeleton(CCDSkeleton* skeleton)
{
    m_Actor.Log().Add(m_Name, "setCCDSkeleton", skeleton ? "set" : "null");
    m_Skeleton = skeleton;
}

// No geometry is tested: the answer comes from m_RaycastDistance, where a negative value means a
// miss. The hint flags and firstHit are only logged.
bool FakeShape::raycast(const Ray& ray, float maxDistance, uint32_t hintFlags, RaycastHit& hit, bool firstHit) const
{
    m_Actor.Log().Add(m_Name, "raycast",
                      FormatArg(ray.orig) + ", " + FormatArg(ray.dir) + ", " + FormatArg(maxDistance) + ", " +
                          std::to_string(hintFlags) + ", " + (firstHit ? "true" : "false"));
    // A hit exactly at maxDistance counts. On a miss hit is left untouched.
    if (m_RaycastDistance < 0.0f || m_RaycastDistance > maxDistance)
        return false;
    // Reset first, so that nothing from an earlier query remains in the fields not set here.
    hit = RaycastHit();
    hit.shape = const_cast<FakeShape*>(this);
    hit.distance = m_RaycastDistance;
    // The impact lies at the stored distance only if ray.dir has unit length. From (0,5,0) along
    // (0,-1,0) a distance of 3 gives (0,2,0), and the normal faces back along the ray as (0,1,0).
    hit.worldImpact = ray.orig + ray.dir * m_RaycastDistance;
    hit.worldNormal = -ray.dir;
    return true;
}

// Returns a preset answer; the sphere is logged but not compared with the shape.
bool FakeShape::checkOverlapSphere(const Sphere& sphere) const
{
    m_Actor.Log().Add(m_Name, "checkOverlapSphere", FormatArg(sphere.center) + ", " + FormatArg(sphere.radius));
    return m_OverlapsSphere;
}

// Logged for every type but stored only for a box, so on other shapes the call leaves a line and
// no change.
void FakeShape::setDimensions(const Vec3& halfExtents)
{
    m_Actor.Log().Add(m_Name, "setDimensions", FormatArg(halfExtents));
    if (m_Type == kShapeBox)
        m_Dimensions = halfExtents;
}

namespace
{
// The order is extremum slip and value, asymptote slip and value, then stiffness; a test that
// matches whole lines depends on it.
std::string FormatTire(const TireFunctionDesc& f)
{
    return FormatArg(f.extremumSlip) + ", " + FormatArg(f.extremumValue) + ", " + FormatArg(f.asymptoteSlip) + ", " +
           FormatArg(f.asymptoteValue) + ", " + FormatArg(f.stiffnessFactor);
}
}

// The wheel setters write m_Wheel without looking at the type, so on another shape the value is
// stored and returned but has no other effect here.
void FakeShape::setSuspensionTravel(float travel)
{
    m_Actor.Log().Add(m_Name, "setSuspensionTravel", FormatArg(travel));
    m_Wheel.suspensionTravel = travel;
}

void FakeShape::setSuspension(const SpringDesc& spring)
{
    m_Actor.Log().Add(m_Name, "setSuspension",
                      FormatArg(spring.spring) + ", " + FormatArg(spring.damper) + ", " + FormatArg(spring.targetValue));
    m_Wheel.suspension = spring;
}

void FakeShape::setLongitudalTireForceFunction(const TireFunctionDesc& function)
{
    m_Actor.Log().Add(m_Name, "setLongitudalTireForceFunction", FormatTire(function));
    m_Wheel.longitudalTireForceFunction = function;
}

void FakeShape::setLateralTireForceFunction(const TireFunctionDesc& function)
{
    m_Actor.Log().Add(m_Name, "setLateralTireForceFunction", FormatTire(function));
    m_Wheel.lateralTireForceFunction = function;
}

void FakeShape::setInverseWheelMass(float inverseMass)
{
    m_Actor.Log().Add(m_Name, "setInverseWheelMass", FormatArg(inverseMass));
    m_Wheel.inverseWheelMass = inverseMass;
}

// A box has no radius and ignores the call. For a wheel the copy in its description has to change
// too, or the two would disagree.
void FakeShape::setRadius(float radius)
{
    m_Actor.Log().Add(m_Name, "setRadius", FormatArg(radius));
    if (m_Type != kShapeBox)
        m_Radius = radius;
    if (m_Type == kShapeWheel)
        m_Wheel.radius = radius;
}

void FakeShape::setHeight(float height)
{
    m_Actor.Log().Add(m_Name, "setHeight", FormatArg(height));
    if (m_Type == kShapeCapsule)
        m_Height = height;
}

ShapeType FakeShape::getType() const { return m_Type; }
// All bits of the mask must be set. A mask of 0 therefore always gives true.
bool FakeShape::getFlag(uint32_t flag) const { return (m_Flags & flag) == flag; }
uint32_t FakeShape::getFlags() const { return m_Flags; }
uint16_t FakeShape::getGroup() const { return m_Group; }
MaterialIndex FakeShape::getMaterial() const { return m_Material; }
Mat34 FakeShape::getLocalPose() const { return m_LocalPose; }
CCDSkeleton* FakeShape::getCCDSkeleton() const { return m_Skeleton; }
Vec3 FakeShape::getDimensions() const { return m_Dimensions; }
float FakeShape::getRadius() const { return m_Radius; }
float FakeShape::getHeight() const { return m_Height; }
ConvexMesh* FakeShape::getConvexMesh() const { return m_ConvexMesh; }
TriangleMesh* FakeShape::getTriangleMesh() const { return m_TriangleMesh; }
uint32_t FakeShape::getMeshFlags() const { return m_MeshFlags; }
HeightField* FakeShape::getHeightField() const { return m_HeightField; }

float FakeShape::getSuspensionTravel() const { return m_Wheel.suspensionTravel; }
SpringDesc FakeShape::getSuspension() const { return m_Wheel.suspension; }
TireFunctionDesc FakeShape::getLongitudalTireForceFunction() const { return m_Wheel.longitudalTireForceFunction; }
TireFunctionDesc FakeShape::getLateralTireForceFunction() const { return m_Wheel.lateralTireForceFunction; }
float FakeShape::getInverseWheelMass() const { return m_Wheel.inverseWheelMass; }

// ---- material ----

FakeMaterial::FakeMaterial(FakeScene& scene, MaterialIndex index, const MaterialDesc& desc)
    : m_Scene(scene), m_Index(index), m_Desc(desc)
{
    // Named by its index and not by the log's counter, so making a material does not shift the
    // numbers of actors, shapes and joints.
    m_Name = "material" + std::to_string(index);
}

// An invalid description is logged, then ignored, and the former values stay. The line holds five
// of the values; the anisotropic ones and the flags are left out.
void FakeMaterial::loadFromDesc(const MaterialDesc& desc)
{
    m_Scene.Log().Add(m_Name, "loadFromDesc",
                      FormatArg(desc.dynamicFriction) + ", " + FormatArg(desc.staticFriction) + ", " +
                          FormatArg(desc.restitution) + ", " + std::to_string(desc.frictionCombineMode) + ", " +
                          std::to_string(desc.restitutionCombineMode));
    if (desc.isValid())
        m_Desc = desc;
}

void FakeMaterial::setDirOfAnisotropy(const Vec3& direction)
{
    m_Scene.Log().Add(m_Name, "setDirOfAnisotropy", FormatArg(direction));
    m_Desc.dirOfAnisotropy = direction;
}

void FakeMaterial::setFlags(uint32_t flags)
{
    m_Scene.Log().Add(m_Name, "setFlags", std::to_string(flags));
    m_Desc.flags = flags;
}

MaterialIndex FakeMaterial::getMaterialIndex() const { return m_Index; }
void FakeMaterial::saveToDesc(MaterialDesc& desc) const { desc = m_Desc; }
Vec3 FakeMaterial::getDirOfAnisotropy() const { return m_Desc.dirOfAnisotropy; }
uint32_t FakeMaterial::getFlags() const { return m_Desc.flags; }

// ---- joint ----

FakeJoint::FakeJoint(FakeScene& scene, const JointDesc& desc) : m_Scene(scene), m_Type(desc.type)
{
    // The joint has one description member for each type but fills only the one for its own;
    // m_Type then selects it everywhere. Any type other than D6 and revolute is treated as a
    // distance joint, so the caller must pass one.
    m_Name = scene.Log().NextName("joint");
    userData = desc.userData;
    if (desc.type == kJointD6)
        m_D6 = static_cast<const D6JointDesc&>(desc);
    else if (desc.type == kJointRevolute)
        m_Revolute = static_cast<const RevoluteJointDesc&>(desc);
    else
        m_Distance = static_cast<const DistanceJointDesc&>(desc);
}

Scene& FakeJoint::getScene() const
{
    return m_Scene;
}

// Gives access to the base fields of the description in use, so that callers need not switch on
// the type themselves.
const JointDesc& FakeJoint::Common() const
{
    if (m_Type == kJointRevolute)
        return m_Revolute;
    if (m_Type == kJointDistance)
        return m_Distance;
    return m_D6;
}

void FakeJoint::getActors(Actor** actor0, Actor** actor1) const
{
    *actor0 = Common().actor[0];
    *actor1 = Common().actor[1];
}

// Writes the thresholds to all three descriptions, which spares a switch: whichever one Common
// returns holds the new values. The casts give the list a single element type, without which the
// loop would not compile.
void FakeJoint::setBreakable(float maxForce, float maxTorque)
{
    m_Scene.Log().Add(m_Name, "setBreakable", FormatArg(maxForce) + ", " + FormatArg(maxTorque));
    for (JointDesc* desc : {static_cast<JointDesc*>(&m_D6), static_cast<JointDesc*>(&m_Revolute),
                            static_cast<JointDesc*>(&m_Distance)})
    {
        desc->maxForce = maxForce;
        desc->maxTorque = maxTorque;
    }
}

void FakeJoint::getBreakable(float& maxForce, float& maxTorque) const
{
    maxForce = Common().maxForce;
    maxTorque = Common().maxTorque;
}

// The caller sets desc.type through the class it passes, and a mismatch returns false before the
// unchecked cast. So desc must really be the class its type names.
bool FakeJoint::saveToDesc(JointDesc& desc) const
{
    m_Scene.Log().Add(m_Name, "saveToDesc");
    if (desc.type != m_Type)
        return false;
    if (m_Type == kJointD6)
        static_cast<D6JointDesc&>(desc) = m_D6;
    else if (m_Type == kJointRevolute)
        static_cast<RevoluteJointDesc&>(desc) = m_Revolute;
    else
        static_cast<DistanceJointDesc&>(desc) = m_Distance;
    // userData is a public member that may have been changed since the joint was loaded, so the
    // current value replaces the one in the stored copy.
    desc.userData = userData;
    return true;
}

// All or nothing: a description of another type or an invalid one returns false and leaves the
// joint, userData included, as it was. The actors and break thresholds are replaced along with the
// rest.
bool FakeJoint::loadFromDesc(const JointDesc& desc)
{
    m_Scene.Log().Add(m_Name, "loadFromDesc");
    if (desc.type != m_Type || !desc.isValid())
        return false;
    if (m_Type == kJointD6)
        m_D6 = static_cast<const D6JointDesc&>(desc);
    else if (m_Type == kJointRevolute)
        m_Revolute = static_cast<const RevoluteJointDesc&>(desc);
    else
        m_Distance = static_cast<const DistanceJointDesc&>(desc);
    userData = desc.userData;
    return true;
}

bool FakeJoint::IsRevolute() const
{
    return m_Type == kJointRevolute;
}

// Like the motor, spring and flags setters, this is logged for each joint type but takes effect
// only on a revolute joint. Invalid limits are dropped without a sign to the caller, so getLimits
// still gives the former ones.
void FakeJoint::setLimits(const JointLimitPairDesc& limits)
{
    m_Scene.Log().Add(m_Name, "setLimits",
                      FormatArg(limits.low.value) + ", " + FormatArg(limits.low.restitution) + ", " +
                          FormatArg(limits.low.hardness) + ", " + FormatArg(limits.high.value) + ", " +
                          FormatArg(limits.high.restitution) + ", " + FormatArg(limits.high.hardness));
    if (IsRevolute() && limits.isValid())
        m_Revolute.limit = limits;
}

void FakeJoint::setMotor(const MotorDesc& motor)
{
    m_Scene.Log().Add(m_Name, "setMotor", FormatArg(motor.velTarget) + ", " + FormatArg(motor.maxForce) + ", " +
                                              (motor.freeSpin ? "true" : "false"));
    if (IsRevolute() && motor.isValid())
        m_Revolute.motor = motor;
}

void FakeJoint::setSpring(const SpringDesc& spring)
{
    m_Scene.Log().Add(m_Name, "setSpring", FormatArg(spring.spring) + ", " + FormatArg(spring.damper) + ", " +
                                               FormatArg(spring.targetValue));
    if (IsRevolute() && spring.isValid())
        m_Revolute.spring = spring;
}

void FakeJoint::setFlags(uint32_t flags)
{
    m_Scene.Log().Add(m_Name, "setFlags", std::to_string(flags));
    if (IsRevolute())
        m_Revolute.flags = flags;
}

// Logged although it only reads. The angle is a stored value, not derived from the poses of the
// two actors, and is 0 for joints that are not revolute.
float FakeJoint::getAngle() const
{
    m_Scene.Log().Add(m_Name, "getAngle");
    return m_Type == kJointRevolute ? m_Angle : 0.0f;
}

// The four drive setters write the D6 description without testing type or value. On a joint of
// another type the change stays invisible, since saveToDesc copies the description of its own
// type.
void FakeJoint::setDrivePosition(const Vec3& position)
{
    m_Scene.Log().Add(m_Name, "setDrivePosition", FormatArg(position));
    m_D6.drivePosition = position;
}

void FakeJoint::setDriveOrientation(const Quat& orientation)
{
    m_Scene.Log().Add(m_Name, "setDriveOrientation", FormatArg(orientation));
    m_D6.driveOrientation = orientation;
}

void FakeJoint::setDriveLinearVelocity(const Vec3& velocity)
{
    m_Scene.Log().Add(m_Name, "setDriveLinearVelocity", FormatArg(velocity));
    m_D6.driveLinearVelocity = velocity;
}

void FakeJoint::setDriveAngularVelocity(const Vec3& velocity)
{
    m_Scene.Log().Add(m_Name, "setDriveAngularVelocity", FormatArg(velocity));
    m_D6.driveAngularVelocity = velocity;
}

JointType FakeJoint::getType() const { return m_Type; }
JointState FakeJoint::getState() const { return m_State; }
// This and the next three getters read the revolute description for every joint type; on other
// joints it was never loaded and holds its initial values.
JointLimitPairDesc FakeJoint::getLimits() const { return m_Revolute.limit; }
MotorDesc FakeJoint::getMotor() const { return m_Revolute.motor; }
SpringDesc FakeJoint::getSpring() const { return m_Revolute.spring; }
uint32_t FakeJoint::getFlags() const { return m_Revolute.flags; }
// Nothing moves here, so the velocity is 0 even with a motor set.
float FakeJoint::getVelocity() const { return 0.0f; }
}
