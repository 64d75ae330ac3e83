/*
 * Carries out the Actor interface on one Bullet rigid body whose compound shape holds the solid
 * shapes as children. Bullet places a body by its centre of mass while callers speak of the
 * actor's frame, so poses pass through m_CMassLocal: body = actor * m_CMassLocal going in, and the
 * inverse coming out. Settings are kept in members and pushed to Bullet by ApplyMassProperties,
 * ApplyFactors and PrepareStep. PrepareStep belongs before a simulation step and AfterStep behind
 * it. Whatever moves the centre of mass must renew the body transform, the child transforms and
 * the joint frames together.
 */
#include <algorithm>
#include <cmath>

#include "Platform/Physics3D/Bullet/BulletPhysics.h"
#include "Platform/Physics3D/Bullet/BulletWheelShape.h"
#include "Platform/Physics3D/UserOutputStream.h"

namespace physics3d
{
namespace
{
float Clamp01(float value)
{
    // A NaN fails both comparisons and comes back unchanged.
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}
}

// desc.body decides for good whether the actor is dynamic. The body starts with mass 0 around an
// empty compound, gets its pose, mass and velocities, joins the world, and receives its shapes
// last. Apart from the shapes, the description is taken as valid without a check.
BulletActor::BulletActor(BulletScene& scene, const ActorDesc& desc, uint64_t serial)
    : m_Scene(scene), m_Serial(serial), m_IsDynamic(desc.body != nullptr), m_Group(desc.group),
      m_ActorFlags(desc.flags)
{
    userData = desc.userData;
    if (desc.body != nullptr)
    {
        const BodyDesc& body = *desc.body;
        m_BodyFlags = body.flags;
        m_Mass = body.mass;
        m_Inertia = body.massSpaceInertia;
        m_CMassLocal = body.massLocalPose;
        m_LinearDamping = body.linearDamping;
        m_AngularDamping = body.angularDamping;
        m_MaxAngularVelocity = body.maxAngularVelocity;
        m_SleepLinearVelocity = body.sleepLinearVelocity;
        m_SleepAngularVelocity = body.sleepAngularVelocity;
        m_SolverIterations = body.solverIterationCount;
    }
    // Owned by the actor because Bullet keeps just a raw pointer to the shape. The argument turns
    // on the compound's tree of child bounds.
    m_Compound = std::make_unique<btCompoundShape>(true);
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, m_Compound.get());
    m_Body = std::make_unique<btRigidBody>(info);
    m_Body->setUserIndex(kBulletActorObject);
    // Leads from a Bullet collision object back to its actor; the user index set above tells what
    // kind of object the pointer is.
    m_Body->setUserPointer(this);
    int flags = m_Body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (!m_IsDynamic)
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    m_Body->setCollisionFlags(flags);
    m_Body->setWorldTransform(ToBt(desc.globalPose * m_CMassLocal));
    // Keeps Bullet's interpolated pose equal to the real one, so that placing the body does not
    // look like motion from the origin.
    m_Body->setInterpolationWorldTransform(m_Body->getWorldTransform());
    if (m_IsDynamic)
    {
        if (IsKinematic())
            m_Body->setCollisionFlags(m_Body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet marked the body static when it was built with mass 0, and a real mass removes
        // that mark. This has to precede addRigidBody, which sorts static and moving bodies
        // differently.
        ApplyMassProperties();
        ApplyFactors();
        m_Body->setLinearVelocity(ToBt(desc.body->linearVelocity));
        m_Body->setAngularVelocity(ToBt(desc.body->angularVelocity));
        // DISABLE_DEACTIVATION sticks: a plain setActivationState does not replace it. Other
        // bodies start asleep when their wake counter is 0 or less.
        if (IsKinematic())
            m_Body->setActivationState(DISABLE_DEACTIVATION);
        else if (desc.body->wakeUpCounter <= 0.0f)
            m_Body->setActivationState(ISLAND_SLEEPING);
    }
    scene.World().addRigidBody(m_Body.get());
    if (m_IsDynamic)
        ApplyFactors(); // the world sets gravity when the body is added
    // An invalid shape is reported and left out by createShape; the actor is still made.
    for (const ShapeDesc* shape : desc.shapes)
        createShape(*shape);
}

// The shapes go first, while the body and world they belong to still exist. The collision data
// cached for the body's overlapping pairs is freed before the body leaves the world.
BulletActor::~BulletActor()
{
    m_ShapeList.clear();
    m_Shapes.clear();
    btDiscreteDynamicsWorld& world = m_Scene.World();
    world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(m_Body->getBroadphaseHandle(),
                                                                        world.getDispatcher());
    world.removeRigidBody(m_Body.get());
}

Scene& BulletActor::getScene() const
{
    return m_Scene;
}

// Child poses are relative to the compound's origin, which is the centre of mass. Unrotated, a
// shape at x = 1 in an actor whose centre of mass is at x = 0.25 becomes a child at x = 0.75.
btTransform BulletActor::ChildTransform(const Mat34& localPose) const
{
    return ToBt(m_CMassLocal.Inverse() * localPose);
}

Shape* BulletActor::createShape(const ShapeDesc& desc)
{
    if (!desc.isValid())
    {
        m_Scene.SDK().ReportError(1, "Actor::createShape: invalid shape description");
        return nullptr;
    }
    // The cast relies on the type: a description marked kShapeWheel must really be a
    // WheelShapeDesc.
    if (desc.type == kShapeWheel)
        m_Shapes.push_back(std::make_unique<BulletWheelShape>(*this, static_cast<const WheelShapeDesc&>(desc),
                                                              m_Scene.NextSerial()));
    else
        m_Shapes.push_back(std::make_unique<BulletShape>(*this, desc, m_Scene.NextSerial()));
    // The raw pointer stays good when m_Shapes grows, as the vector moves its unique_ptrs and not
    // the shapes. The shape is in both lists before Attach runs.
    BulletShape* shape = m_Shapes.back().get();
    m_ShapeList.push_back(shape);
    shape->Attach();
    return shape;
}

// A shape that is not this actor's is ignored. The scene forgets the shape while it is still
// alive; the last erase destroys it, so the caller's reference is dead on return.
void BulletActor::releaseShape(Shape& shape)
{
    auto found = std::find_if(m_Shapes.begin(), m_Shapes.end(),
                              [&](const std::unique_ptr<BulletShape>& s) { return s.get() == &shape; });
    if (found == m_Shapes.end())
        return;
    m_Scene.ForgetShape(**found);
    m_ShapeList.erase(std::remove(m_ShapeList.begin(), m_ShapeList.end(), &shape), m_ShapeList.end());
    m_Shapes.erase(found);
}

// Contact data cached for the body's pairs was built for the old geometry, so it is dropped and
// Bullet builds it anew. Without a broadphase entry, just the compound's own bounds are renewed.
void BulletActor::ShapeGeometryChanged()
{
    m_Compound->recalculateLocalAabb();
    if (m_Body && m_Body->getBroadphaseHandle())
    {
        btDiscreteDynamicsWorld& world = m_Scene.World();
        world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(m_Body->getBroadphaseHandle(),
                                                                            world.getDispatcher());
        world.updateSingleAabb(m_Body.get());
    }
}

void BulletActor::RefreshChildTransforms()
{
    for (const std::unique_ptr<BulletShape>& shape : m_Shapes)
    {
        // Triggers are placed on their own and are not looked for among the compound's children.
        if (shape->IsTrigger())
        {
            shape->UpdateTriggerTransform();
            continue;
        }
        // Children are matched by pointer because Bullet may reorder them when one is removed. The
        // false puts off the bounds, which ShapeGeometryChanged renews once for all children.
        for (int i = 0; i < m_Compound->getNumChildShapes(); ++i)
            if (m_Compound->getChildShape(i) == shape->GetBtShape())
                m_Compound->updateChildTransform(i, ChildTransform(shape->getLocalPose()), false);
    }
    ShapeGeometryChanged();
}

// Neither checks the pose nor wakes the body; that is left to the callers. The bounds are renewed
// at once so that queries before the next step find the body in its new place.
void BulletActor::SetBodyTransformFromPose(const Mat34& actorPose)
{
    btTransform transform = ToBt(actorPose * m_CMassLocal);
    m_Body->setWorldTransform(transform);
    m_Body->setInterpolationWorldTransform(transform);
    if (m_Body->getBroadphaseHandle())
        m_Scene.World().updateSingleAabb(m_Body.get());
    for (const std::unique_ptr<BulletShape>& shape : m_Shapes)
        shape->UpdateTriggerTransform();
}

void BulletActor::setGlobalPose(const Mat34& pose)
{
    if (!IsFinite(pose))
    {
        m_Scene.SDK().ReportError(1, "Actor::setGlobalPose: pose not finite");
        return;
    }
    SetBodyTransformFromPose(pose);
    // A sleeping body would otherwise hang where it was put.
    if (m_IsDynamic && !IsKinematic())
        m_Body->activate(true);
}

void BulletActor::setGlobalPosition(const Vec3& position)
{
    Mat34 pose = getGlobalPose();
    pose.t = position;
    setGlobalPose(pose);
}

void BulletActor::setGlobalOrientation(const Mat33& orientation)
{
    setGlobalPose(Mat34(orientation, getGlobalPose().t));
}

void BulletActor::setGlobalOrientationQuat(const Quat& orientation)
{
    setGlobalOrientation(Mat33::FromQuat(orientation));
}

// Undoes the conversion: unrotated, with the body at x = 5 and the centre of mass 1 along x, the
// actor is at x = 4.
Mat34 BulletActor::getGlobalPose() const
{
    return FromBt(m_Body->getWorldTransform()) * m_CMassLocal.Inverse();
}

void BulletActor::moveGlobalPose(const Mat34& pose)
{
    if (!IsKinematic())
    {
        m_Scene.SDK().ReportError(2, "Actor::moveGlobalPose: only kinematic actors can be moved");
        return;
    }
    if (!IsFinite(pose))
    {
        m_Scene.SDK().ReportError(1, "Actor::moveGlobalPose: pose not finite");
        return;
    }
    // Nothing moves yet: PrepareStep carries the target out, and of several calls before a step
    // the last one counts.
    m_MoveTarget = pose;
    m_HasMoveTarget = true;
}

void BulletActor::moveGlobalPosition(const Vec3& position)
{
    // Starts from a pending target so that a position and an orientation given before the same
    // step combine; starting from the current pose would discard the first of them.
    Mat34 target = m_HasMoveTarget ? m_MoveTarget : getGlobalPose();
    target.t = position;
    moveGlobalPose(target);
}

void BulletActor::moveGlobalOrientationQuat(const Quat& orientation)
{
    Mat34 target = m_HasMoveTarget ? m_MoveTarget : getGlobalPose();
    target.M = Mat33::FromQuat(orientation);
    moveGlobalPose(target);
}

void BulletActor::raiseActorFlag(uint32_t flag)
{
    m_ActorFlags |= flag;
    m_Scene.RefreshFiltering(*this);
}

void BulletActor::clearActorFlag(uint32_t flag)
{
    m_ActorFlags &= ~flag;
    m_Scene.RefreshFiltering(*this);
}

void BulletActor::raiseBodyFlag(uint32_t flag)
{
    if (!m_IsDynamic)
        return;
    // Decided before the flags change, as IsKinematic would give the new answer afterwards.
    bool becomesKinematic = (flag & kBodyKinematic) && !IsKinematic();
    m_BodyFlags |= flag;
    if (becomesKinematic)
    {
        m_Body->setCollisionFlags(m_Body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Speed left over from the simulation must not carry on in a body that now moves by
        // targets.
        m_Body->setLinearVelocity(btVector3(0, 0, 0));
        m_Body->setAngularVelocity(btVector3(0, 0, 0));
        m_Body->forceActivationState(DISABLE_DEACTIVATION);
        ApplyMassProperties();
        m_Scene.RefreshFiltering(*this);
    }
    ApplyFactors();
}

void BulletActor::clearBodyFlag(uint32_t flag)
{
    if (!m_IsDynamic)
        return;
    bool leavesKinematic = (flag & kBodyKinematic) && IsKinematic();
    m_BodyFlags &= ~flag;
    if (leavesKinematic)
    {
        m_Body->setCollisionFlags(m_Body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // A target still waiting would otherwise be carried out if the body became kinematic again
        // later.
        m_HasMoveTarget = false;
        ApplyMassProperties();
        // Forced because DISABLE_DEACTIVATION ignores a plain state change, and the body could
        // then never fall asleep.
        m_Body->forceActivationState(ACTIVE_TAG);
        m_Body->activate(true);
        m_Scene.RefreshFiltering(*this);
    }
    ApplyFactors();
}

// A kinematic body has mass 0 for Bullet, so forces cannot move it, while m_Mass and m_Inertia
// keep the values to restore when it is released. setMassProps changes the local inertia, hence
// the update of the world tensor after it.
void BulletActor::ApplyMassProperties()
{
    if (IsKinematic())
        m_Body->setMassProps(0.0f, btVector3(0, 0, 0));
    else
        m_Body->setMassProps(m_Mass, ToBt(m_Inertia));
    m_Body->updateInertiaTensor();
}

// A frozen axis gets factor 0. The flags kBodyFrozenPosY and kBodyFrozenRotX, 4 + 16 = 20, give
// linear (1, 0, 1) and angular (0, 1, 1).
void BulletActor::ApplyFactors()
{
    btVector3 linear((m_BodyFlags & kBodyFrozenPosX) ? 0 : 1, (m_BodyFlags & kBodyFrozenPosY) ? 0 : 1,
                     (m_BodyFlags & kBodyFrozenPosZ) ? 0 : 1);
    btVector3 angular((m_BodyFlags & kBodyFrozenRotX) ? 0 : 1, (m_BodyFlags & kBodyFrozenRotY) ? 0 : 1,
                      (m_BodyFlags & kBodyFrozenRotZ) ? 0 : 1);
    m_Body->setLinearFactor(linear);
    m_Body->setAngularFactor(angular);
    if (m_BodyFlags & kBodyDisableGravity)
    {
        // The flag just keeps the world from setting gravity on this body; gravity already stored
        // in it has to be zeroed as well.
        m_Body->setFlags(m_Body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        m_Body->setGravity(btVector3(0, 0, 0));
    }
    else
    {
        m_Body->setFlags(m_Body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        m_Body->setGravity(ToBt(m_Scene.getGravity()));
    }
}

void BulletActor::setMass(float mass)
{
    if (!m_IsDynamic)
        return;
    if (!std::isfinite(mass) || mass <= 0.0f)
    {
        m_Scene.SDK().ReportError(1, "Actor::setMass: mass must be positive");
        return;
    }
    // The inertia stays as it was; updateMassFromShapes is the method that derives both.
    m_Mass = mass;
    ApplyMassProperties();
}

void BulletActor::setCMassOffsetLocalPosition(const Vec3& position)
{
    if (!m_IsDynamic || !IsFinite(position))
        return;
    // The actor's pose is read before the offset changes, since getGlobalPose depends on it. For
    // an unrotated actor at x = 10, moving the offset from 0 to 1 along x puts the body at 11 and
    // leaves the actor at 10.
    Mat34 pose = getGlobalPose();
    m_CMassLocal.t = position;
    SetBodyTransformFromPose(pose);
    RefreshChildTransforms();
    m_Scene.RefreshJointFramesOf(*this);
}

Vec3 BulletActor::getCMassGlobalPosition() const
{
    return FromBt(m_Body->getWorldTransform().getOrigin());
}

void BulletActor::setMassSpaceInertiaTensor(const Vec3& inertia)
{
    if (!m_IsDynamic)
        return;
    // 0 is let through: Bullet treats it as an axis about which torques cannot turn the body.
    if (!IsFinite(inertia) || inertia.x < 0.0f || inertia.y < 0.0f || inertia.z < 0.0f)
    {
        m_Scene.SDK().ReportError(1, "Actor::setMassSpaceInertiaTensor: invalid inertia");
        return;
    }
    m_Inertia = inertia;
    ApplyMassProperties();
}

bool BulletActor::updateMassFromShapes(float density, float totalMass)
{
    // Returns false with nothing changed when there is no solid shape to weigh or an argument is
    // unusable.
    if (!m_IsDynamic || m_Compound->getNumChildShapes() == 0 || !std::isfinite(density) ||
        !std::isfinite(totalMass) || density < 0.0f || totalMass < 0.0f)
        return false;
    int count = m_Compound->getNumChildShapes();
    std::vector<btScalar> masses(static_cast<size_t>(count));
    float sum = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        BulletShape* shape = static_cast<BulletShape*>(m_Compound->getChildShape(i)->getUserPointer());
        // With density 0 the volumes themselves serve as weights, since the scaling below needs
        // just their ratios.
        masses[i] = shape->Volume() * (density > 0.0f ? density : 1.0f);
        sum += masses[i];
    }
    // Shapes without any volume share the mass equally, which also avoids dividing by zero.
    if (sum <= 0.0f)
    {
        std::fill(masses.begin(), masses.end(), btScalar(1));
        sum = float(count);
    }
    // A given total mass wins over the density. Volumes 1 and 3 at density 2 weigh 2 and 6; with
    // totalMass 4 each is scaled by 4 / 8, giving 1 and 3.
    float total = totalMass > 0.0f ? totalMass : sum;
    for (btScalar& mass : masses)
        mass *= total / sum;

    btTransform principal;
    btVector3 inertia;
    m_Compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
    // Again read before m_CMassLocal changes, so that the actor stays where it is.
    Mat34 pose = getGlobalPose();
    // The principal frame is relative to the compound's origin, the old centre of mass, so it is
    // appended on the right.
    m_CMassLocal = m_CMassLocal * FromBt(principal);
    m_Mass = total;
    // The floor keeps an axis from reaching 0, which Bullet would take as no rotation at all.
    m_Inertia = Vec3(std::max(float(inertia.x()), 1e-6f * total), std::max(float(inertia.y()), 1e-6f * total),
                     std::max(float(inertia.z()), 1e-6f * total));
    SetBodyTransformFromPose(pose);
    RefreshChildTransforms();
    ApplyMassProperties();
    m_Scene.RefreshJointFramesOf(*this);
    return true;
}

// Stored here and handed to Bullet by the next PrepareStep; a negative or non-finite value is
// ignored without a report.
void BulletActor::setLinearDamping(float damping)
{
    if (std::isfinite(damping) && damping >= 0.0f)
        m_LinearDamping = damping;
}

void BulletActor::setAngularDamping(float damping)
{
    if (std::isfinite(damping) && damping >= 0.0f)
        m_AngularDamping = damping;
}

void BulletActor::setLinearVelocity(const Vec3& velocity)
{
    if (!m_IsDynamic || !IsFinite(velocity))
        return;
    m_Body->setLinearVelocity(ToBt(velocity));
    // Setting zero does not wake a sleeping body.
    if (velocity != Vec3())
        m_Body->activate(true);
}

Vec3 BulletActor::getLinearVelocity() const
{
    return m_IsDynamic ? FromBt(m_Body->getLinearVelocity()) : Vec3();
}

void BulletActor::setAngularVelocity(const Vec3& velocity)
{
    if (!m_IsDynamic || !IsFinite(velocity))
        return;
    m_Body->setAngularVelocity(ToBt(velocity));
    if (velocity != Vec3())
        m_Body->activate(true);
}

Vec3 BulletActor::getAngularVelocity() const
{
    return m_IsDynamic ? FromBt(m_Body->getAngularVelocity()) : Vec3();
}

Vec3 BulletActor::getPointVelocity(const Vec3& worldPoint) const
{
    if (!m_IsDynamic)
        return Vec3();
    // Bullet wants the offset from the centre of mass in world axes and returns v + w x r.
    // Spinning at 2 about z, a point 3 along x moves at 6 along y.
    return FromBt(m_Body->getVelocityInLocalPoint(ToBt(worldPoint) - m_Body->getCenterOfMassPosition()));
}

void BulletActor::setSolverIterationCount(uint32_t count)
{
    if (count >= 1 && count <= 255)
        m_SolverIterations = count;
}

bool BulletActor::isSleeping() const
{
    return m_IsDynamic && m_Body->getActivationState() == ISLAND_SLEEPING;
}

void BulletActor::putToSleep()
{
    if (!m_IsDynamic || IsKinematic())
        return;
    // Cleared so that the body does not resume its old motion when it wakes.
    m_Body->setLinearVelocity(btVector3(0, 0, 0));
    m_Body->setAngularVelocity(btVector3(0, 0, 0));
    m_Body->forceActivationState(ISLAND_SLEEPING);
}

// The counter is ignored: Bullet decides by its own thresholds and timer when the body sleeps
// again.
void BulletActor::wakeUp(float)
{
    if (!m_IsDynamic || IsKinematic())
        return;
    m_Body->forceActivationState(ACTIVE_TAG);
    m_Body->activate(true);
}

// Turns the vector into the inertia frame, scales it by axis and turns it back. The body's
// transform already contains the rotation of m_CMassLocal, so no further conversion is needed.
Vec3 BulletActor::WorldInertiaTimes(const Vec3& vector) const
{
    Mat33 rotation = FromBt(m_Body->getWorldTransform()).M;
    Vec3 local = rotation.TransformTransposed(vector);
    local = Vec3(local.x * m_Inertia.x, local.y * m_Inertia.y, local.z * m_Inertia.z);
    return rotation.Transform(local);
}

// Forces gather until the step, while impulses and velocity changes alter the velocity at once.
// Static and kinematic actors and non-finite vectors are ignored silently; an unknown mode is
// reported.
void BulletActor::addForce(const Vec3& force, int mode, bool wakeup)
{
    if (!m_IsDynamic || IsKinematic() || !IsFinite(force))
        return;
    switch (mode)
    {
    case kForce:
        m_Body->applyCentralForce(ToBt(force));
        break;
    case kImpulse:
    case kSmoothImpulse:
        m_Body->applyCentralImpulse(ToBt(force));
        break;
    case kVelocityChange:
    case kSmoothVelocityChange:
        // Setting a velocity bypasses Bullet's factors, so frozen axes are masked here by hand.
        m_Body->setLinearVelocity(m_Body->getLinearVelocity() + ToBt(force) * m_Body->getLinearFactor());
        break;
    case kAcceleration:
        // An acceleration of 3 on mass 2 becomes a force of 6.
        m_Body->applyCentralForce(ToBt(force * m_Mass));
        break;
    default:
        m_Scene.SDK().ReportError(1, "Actor::addForce: unknown force mode");
        return;
    }
    if (wakeup)
        m_Body->activate(true);
}

void BulletActor::addLocalForce(const Vec3& force, int mode, bool wakeup)
{
    addForce(getGlobalPose().M.Transform(force), mode, wakeup);
}

void BulletActor::addTorque(const Vec3& torque, int mode, bool wakeup)
{
    if (!m_IsDynamic || IsKinematic() || !IsFinite(torque))
        return;
    switch (mode)
    {
    case kForce:
        m_Body->applyTorque(ToBt(torque));
        break;
    case kImpulse:
    case kSmoothImpulse:
        m_Body->applyTorqueImpulse(ToBt(torque));
        break;
    case kVelocityChange:
    case kSmoothVelocityChange:
        m_Body->setAngularVelocity(m_Body->getAngularVelocity() + ToBt(torque) * m_Body->getAngularFactor());
        break;
    case kAcceleration:
        // The torque for a wanted angular acceleration is inertia times acceleration, taken in
        // world axes.
        m_Body->applyTorque(ToBt(WorldInertiaTimes(torque)));
        break;
    default:
        m_Scene.SDK().ReportError(1, "Actor::addTorque: unknown force mode");
        return;
    }
    if (wakeup)
        m_Body->activate(true);
}

void BulletActor::addLocalTorque(const Vec3& torque, int mode, bool wakeup)
{
    addTorque(getGlobalPose().M.Transform(torque), mode, wakeup);
}

void BulletActor::addForceAtPos(const Vec3& appliedForce, const Vec3& worldPosition, int appliedMode, bool wakeup)
{
    if (!m_IsDynamic || IsKinematic() || !IsFinite(appliedForce) || !IsFinite(worldPosition))
        return;
    Vec3 force = appliedForce;
    int mode = appliedMode;
    // Converted before the arm is applied, because addTorque would read an acceleration as angular
    // and multiply it by the inertia. Mass 2 and acceleration 3 give force 6, and an arm of 0.5 at
    // right angles then gives torque 3.
    if (mode == kAcceleration)
    {
        force = force * m_Mass;
        mode = kForce;
    }
    Vec3 arm = worldPosition - getCMassGlobalPosition();
    addForce(force, mode, wakeup);
    addTorque(Cross(arm, force), mode, wakeup);
}

bool BulletActor::saveBodyToDesc(BodyDesc& desc) const
{
    if (!m_IsDynamic)
        return false;
    desc.massLocalPose = m_CMassLocal;
    desc.massSpaceInertia = m_Inertia;
    desc.mass = m_Mass;
    desc.linearVelocity = getLinearVelocity();
    desc.angularVelocity = getAngularVelocity();
    // Matches the constructor, where a counter of 0 starts the body asleep. Members of desc that
    // are not assigned here keep what the caller had in them.
    desc.wakeUpCounter = isSleeping() ? 0.0f : 0.4f;
    desc.linearDamping = m_LinearDamping;
    desc.angularDamping = m_AngularDamping;
    desc.maxAngularVelocity = m_MaxAngularVelocity;
    desc.flags = m_BodyFlags;
    desc.sleepLinearVelocity = m_SleepLinearVelocity;
    desc.sleepAngularVelocity = m_SleepAngularVelocity;
    desc.solverIterationCount = m_SolverIterations;
    return true;
}

float BulletActor::SleepLinearThreshold() const
{
    return m_SleepLinearVelocity >= 0.0f ? m_SleepLinearVelocity
                                         : std::sqrt(m_Scene.SDK().getParameter(kDefaultSleepLinVelSquared));
}

float BulletActor::SleepAngularThreshold() const
{
    return m_SleepAngularVelocity >= 0.0f ? m_SleepAngularVelocity
                                          : std::sqrt(m_Scene.SDK().getParameter(kDefaultSleepAngVelSquared));
}

// The smallest positive skeleton radius of the solid shapes, or 0 when there is none: 0, 0.5 and
// 0.2 give 0.2.
float BulletActor::CCDMotionThreshold() const
{
    float threshold = 0.0f;
    for (const std::unique_ptr<BulletShape>& shape : m_Shapes)
    {
        float radius = shape->SkeletonRadius();
        if (!shape->IsTrigger() && radius > 0.0f)
            threshold = threshold == 0.0f ? radius : std::min(threshold, radius);
    }
    return threshold;
}

// Brings the stored settings into Bullet for a step of elapsedTime. Kinematic bodies take their
// target and leave early; simulated ones get their spin limit, sleep thresholds and damping.
void BulletActor::PrepareStep(float elapsedTime)
{
    if (!m_IsDynamic)
        return;
    if (IsKinematic())
    {
        if (m_HasMoveTarget)
        {
            Mat34 current = getGlobalPose();
            // Velocity is distance over time, so a step of no length just places the body. Moving
            // 0.5 in 0.02 s gives a speed of 25.
            if (elapsedTime > 0.0f)
            {
                btTransform from = ToBt(current * m_CMassLocal);
                btTransform to = ToBt(m_MoveTarget * m_CMassLocal);
                btVector3 linear, angular;
                btTransformUtil::calculateVelocity(from, to, elapsedTime, linear, angular);
                m_Body->setLinearVelocity(linear);
                m_Body->setAngularVelocity(angular);
            }
            SetBodyTransformFromPose(m_MoveTarget);
            m_HasMoveTarget = false;
        }
        else
        {
            // Without a new target, the speed of the last move must not linger.
            m_Body->setLinearVelocity(btVector3(0, 0, 0));
            m_Body->setAngularVelocity(btVector3(0, 0, 0));
        }
        return;
    }
    float maximum = m_MaxAngularVelocity >= 0.0f ? m_MaxAngularVelocity
                                                 : m_Scene.SDK().getParameter(kMaxAngularVelocity);
    btVector3 angular = m_Body->getAngularVelocity();
    // Shortens the spin and keeps its axis: a limit of 7 halves a spin of 14. A limit of 0 means
    // no limit.
    if (maximum > 0.0f && angular.length2() > maximum * maximum)
        m_Body->setAngularVelocity(angular * (maximum / angular.length()));
    m_Body->setSleepingThresholds(SleepLinearThreshold(), SleepAngularThreshold());
    if (elapsedTime > 0.0f)
    {
        // The kit's damping takes d x dt of the velocity per step; this is the
        // per-second factor that gives the same over this step.
        float linearKeep = Clamp01(1.0f - m_LinearDamping * elapsedTime);
        float angularKeep = Clamp01(1.0f - m_AngularDamping * elapsedTime);
        // Bullet multiplies velocity by (1 - damping)^dt. With damping 0.5 and dt 0.02, 0.99 is to
        // be kept; 0.99^50 is about 0.605, so Bullet gets 0.395, and 0.605^0.02 is 0.99 again. If
        // damping times dt reaches 1, the clamp leaves 0 and the body stops.
        m_Body->setDamping(1.0f - std::pow(linearKeep, 1.0f / elapsedTime),
                           1.0f - std::pow(angularKeep, 1.0f / elapsedTime));
    }
    for (const std::unique_ptr<BulletShape>& shape : m_Shapes)
        shape->UpdateTriggerTransform();
}

// The step has moved the body, so its triggers follow. Static actors move just through
// SetBodyTransformFromPose, which takes their triggers along.
void BulletActor::AfterStep()
{
    if (m_IsDynamic)
        for (const std::unique_ptr<BulletShape>& shape : m_Shapes)
            shape->UpdateTriggerTransform();
}

bool BulletActor::isDynamic() const { return m_IsDynamic; }
uint32_t BulletActor::getNbShapes() const { return static_cast<uint32_t>(m_ShapeList.size()); }
// The array belongs to the actor, and adding or releasing a shape may move or change it.
Shape* const* BulletActor::getShapes() const { return m_ShapeList.data(); }
Vec3 BulletActor::getGlobalPosition() const { return getGlobalPose().t; }
Quat BulletActor::getGlobalOrientationQuat() const { return getGlobalPose().M.ToQuat(); }
void BulletActor::setGroup(uint16_t group) { m_Group = group; }
uint16_t BulletActor::getGroup() const { return m_Group; }
bool BulletActor::readActorFlag(uint32_t flag) const { return (m_ActorFlags & flag) != 0; }
bool BulletActor::readBodyFlag(uint32_t flag) const { return m_IsDynamic && (m_BodyFlags & flag) != 0; }
float BulletActor::getMass() const { return m_IsDynamic ? m_Mass : 0.0f; }
Mat34 BulletActor::getCMassLocalPose() const { return m_CMassLocal; }
Vec3 BulletActor::getMassSpaceInertiaTensor() const { return m_Inertia; }
float BulletActor::getLinearDamping() const { return m_LinearDamping; }
float BulletActor::getAngularDamping() const { return m_AngularDamping; }
// Stored unchecked: PrepareStep reads a negative value as the SDK's limit and 0 as no limit.
void BulletActor::setMaxAngularVelocity(float maximum) { m_MaxAngularVelocity = maximum; }
uint32_t BulletActor::getSolverIterationCount() const { return m_SolverIterations; }
}
