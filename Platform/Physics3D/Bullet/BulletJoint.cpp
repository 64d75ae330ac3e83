/*
 * Turns a joint description into a Bullet constraint and keeps the two in step. The stored
 * description is the source: D6 and revolute joints build a six-axis spring constraint from it,
 * distance joints the backend's own constraint. Drives, motors and springs are updated in place,
 * while changes to limits, frames or the whole description destroy the constraint and build it
 * again. PrepareStep must run before each step, because soft limits and distance springs are
 * applied as forces; ExceedsBreakLimits then judges the forces of the step. A broken joint keeps
 * its description but has no constraint.
 */
#include <algorithm>
#include <cmath>

#include "Platform/Physics3D/Bullet/BulletDistanceConstraint.h"
#include "Platform/Physics3D/Bullet/BulletPhysics.h"

namespace physics3d
{
namespace
{
// Shared by the build, which leaves such an axis free, and by ApplySoftLinearLimit, which pulls on
// it, so that an axis is never held by both a hard stop and a spring.
bool HasSoftLinearLimit(const D6JointDesc& desc)
{
    return desc.linearLimit.spring > 0.0f;
}

// Euler limits about the middle axis must stay clear of its singularity.
constexpr float kMaxMiddleAxisAngle = 1.55f;
// The share of a limit's error corrected in one step: of a drift of 0.01, 0.008 is taken back.
constexpr float kStopErp = 0.8f;
// The largest motor velocity Bullet is given; the kit's default target is the largest float.
constexpr float kMaxMotorVelocity = 1e30f;

// The axis becomes x, and y is the normal with its part along the axis removed: axis (2, 0, 0) and
// normal (1, 1, 0) give x (1, 0, 0), y (0, 1, 0), z (0, 0, 1). The axis must not be zero nor the
// normal parallel to it, or a length of 0 is divided by.
Mat34 JointFrame(const Vec3& anchor, const Vec3& axis, const Vec3& normal)
{
    Vec3 x = axis * (1.0f / Length(axis));
    Vec3 z = Cross(x, normal);
    z = z * (1.0f / Length(z));
    Vec3 y = Cross(z, x);
    return Mat34(Mat33::FromColumns(x, y, z), anchor);
}

// Twist about x, swings about y and z, in the constraint's rotation order
// (z, then y, then x innermost).
btVector3 EulerXYZ(const Quat& q)
{
    btMatrix3x3 m(ToBt(q));
    btScalar x, y, z;
    // Bullet returns the z angle first; the result is put back in x, y, z order so that element i
    // belongs to angular axis 3 + i of the constraint.
    m.getEulerZYX(z, y, x);
    return btVector3(x, y, z);
}

// Copies field by field and leaves out the type, so the target stays the kind of joint it was made
// as.
void CopyCommon(const JointDesc& from, JointDesc& to)
{
    for (int i = 0; i < 2; ++i)
    {
        to.actor[i] = from.actor[i];
        to.localAnchor[i] = from.localAnchor[i];
        to.localAxis[i] = from.localAxis[i];
        to.localNormal[i] = from.localNormal[i];
    }
    to.maxForce = from.maxForce;
    to.maxTorque = from.maxTorque;
    to.jointFlags = from.jointFlags;
    to.userData = from.userData;
}

// A revolute joint as a D6 joint: every motion locked but the twist about the
// axis, which is free or limited. Bullet wraps angular limits into -pi..pi,
// so the limits are cut there, and a range of a whole turn or more is free.
D6JointDesc RevoluteAsD6(const RevoluteJointDesc& revolute)
{
    D6JointDesc desc;
    CopyCommon(revolute, desc);
    desc.xMotion = desc.yMotion = desc.zMotion = kD6MotionLocked;
    desc.swing1Motion = desc.swing2Motion = kD6MotionLocked;
    const JointLimitPairDesc& limit = revolute.limit;
    // Limits of -4 to 1 span 5, less than a turn of about 6.28, so the twist is limited and the
    // low end is cut to -3.14; a span of 7 leaves it free.
    const bool limited = (revolute.flags & kRevoluteLimitEnabled) && limit.high.value - limit.low.value < 2.0f * float(SIMD_PI);
    desc.twistMotion = limited ? kD6MotionLimited : kD6MotionFree;
    desc.twistLimit.low.value = std::max(limit.low.value, -float(SIMD_PI));
    desc.twistLimit.low.restitution = limit.low.restitution;
    desc.twistLimit.high.value = std::min(limit.high.value, float(SIMD_PI));
    desc.twistLimit.high.restitution = limit.high.restitution;
    return desc;
}
}

// The type in the description picks the cast, so it must match the object's real class. Only the
// matching member is filled; the joint is in the world when the constructor returns.
BulletJoint::BulletJoint(BulletScene& scene, const JointDesc& desc) : m_Scene(scene), m_Type(desc.type)
{
    userData = desc.userData;
    if (m_Type == kJointD6)
        m_D6 = static_cast<const D6JointDesc&>(desc);
    else if (m_Type == kJointRevolute)
        m_Revolute = static_cast<const RevoluteJointDesc&>(desc);
    else
        m_Distance = static_cast<const DistanceJointDesc&>(desc);
    BuildConstraint();
}

BulletJoint::~BulletJoint()
{
    // The constraint is taken out of the scene's world here, so the scene must still exist when a
    // joint is destroyed.
    DestroyConstraint();
}

Scene& BulletJoint::getScene() const
{
    return m_Scene;
}

// The one description in use, seen through its base; code that serves all joint types reads it
// instead of a member.
const JointDesc& BulletJoint::Common() const
{
    if (m_Type == kJointRevolute)
        return m_Revolute;
    if (m_Type == kJointDistance)
        return m_Distance;
    return m_D6;
}

// At most one of the two pointers is set, and neither once the joint is broken, so callers must
// expect null.
btTypedConstraint* BulletJoint::Constraint() const
{
    if (m_Constraint)
        return m_Constraint.get();
    return m_DistanceConstraint.get();
}

void BulletJoint::getActors(Actor** actor0, Actor** actor1) const
{
    *actor0 = Common().actor[0];
    *actor1 = Common().actor[1];
}

// Gives the joint's frame on side i in the space Bullet expects and reports the body through the
// reference. Building a joint wakes the bodies it connects.
btTransform BulletJoint::BodyFrame(int i, btRigidBody*& body) const
{
    const JointDesc& desc = Common();
    Mat34 frame = JointFrame(desc.localAnchor[i], desc.localAxis[i], desc.localNormal[i]);
    BulletActor* actor = static_cast<BulletActor*>(desc.actor[i]);
    if (actor == nullptr)
    {
        // A missing actor means the world: Bullet's shared fixed body sits at the origin, so the
        // frame stays in world coordinates.
        body = &btTypedConstraint::getFixedBody();
        return ToBt(frame);
    }
    body = actor->GetBody();
    body->activate(true);
    // Bullet places a body by its centre of mass, not by the actor's origin: with the centre at
    // (0, 1, 0) and no rotation, an anchor at (0, 3, 0) becomes (0, 2, 0).
    return ToBt(actor->getCMassLocalPose().Inverse() * frame);
}

// The constraint must already be stored in its member, because UpdateFeedback finds it through
// Constraint().
void BulletJoint::AddToWorld(btTypedConstraint& constraint)
{
    constraint.setUserConstraintPtr(this);
    // Bullet must never disable the constraint by itself; breaking is decided by
    // ExceedsBreakLimits and carried out by Break.
    constraint.setBreakingImpulseThreshold(SIMD_INFINITY);
    UpdateFeedback();
    // Only two real bodies need keeping apart; the shared world body must not
    // collect references to constraints.
    bool twoBodies = Common().actor[0] != nullptr && Common().actor[1] != nullptr;
    m_Scene.World().addConstraint(&constraint, twoBodies && !CollisionEnabled());
}

void BulletJoint::BuildConstraint()
{
    if (m_Type == kJointDistance)
        BuildDistanceConstraint();
    else if (m_Type == kJointRevolute)
    {
        // The revolute joint is converted afresh on each build, so m_Revolute stays the only copy
        // to change.
        BuildSixDofConstraint(RevoluteAsD6(m_Revolute));
        ApplyRevoluteDrive();
    }
    else
    {
        BuildSixDofConstraint(m_D6);
        ApplyDrives();
    }
}

void BulletJoint::BuildSixDofConstraint(const D6JointDesc& desc)
{
    btRigidBody* bodies[2];
    // BodyFrame also fills in the bodies, so the frames must be computed before the bodies are
    // dereferenced.
    btTransform frames[2] = {BodyFrame(0, bodies[0]), BodyFrame(1, bodies[1])};
    // Twist innermost: the swings alone say where the twist axis points, as
    // with a swing-and-twist split, and a twisted joint keeps its swing limits.
    m_Constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*bodies[0], *bodies[1], frames[0], frames[1],
                                                                    RO_ZYX);

    const int linearMotions[3] = {desc.xMotion, desc.yMotion, desc.zMotion};
    // Bullet takes a low bound above the high one as no limit, so 1, -1 frees an axis, while 0, 0
    // locks it. A hard limit of 0.5 becomes -0.5 to 0.5.
    for (int i = 0; i < 3; ++i)
    {
        float limit = desc.linearLimit.value;
        if (linearMotions[i] == kD6MotionLocked)
            m_Constraint->setLimit(i, 0, 0);
        else if (linearMotions[i] == kD6MotionLimited && !HasSoftLinearLimit(desc))
            m_Constraint->setLimit(i, -limit, limit);
        else if (linearMotions[i] == kD6MotionLimited)
            m_Constraint->setLimit(i, 1, -1);  // the soft limit's spring holds it (PrepareStep)
        else
            m_Constraint->setLimit(i, 1, -1);
        m_Constraint->setBounce(i, desc.linearLimit.restitution);
    }
    struct AngularAxis
    {
        int motion;
        float low, high, restitution;
    };
    // The first swing turns about y, the middle axis, and is cut just short of a quarter turn
    // (about 1.571): a limit of 2 becomes 1.55. The other two axes need no such cut.
    float swing1 = std::min(desc.swing1Limit.value, kMaxMiddleAxisAngle);
    // The order is that of Bullet's angular axes 3 to 5. Bullet keeps one bounce per axis, so the
    // twist passes on the restitution of its low end.
    const AngularAxis angular[3] = {
        {desc.twistMotion, desc.twistLimit.low.value, desc.twistLimit.high.value, desc.twistLimit.low.restitution},
        {desc.swing1Motion, -swing1, swing1, desc.swing1Limit.restitution},
        {desc.swing2Motion, -desc.swing2Limit.value, desc.swing2Limit.value, desc.swing2Limit.restitution},
    };
    for (int i = 0; i < 3; ++i)
    {
        if (angular[i].motion == kD6MotionLocked)
            m_Constraint->setLimit(3 + i, 0, 0);
        else if (angular[i].motion == kD6MotionLimited)
            m_Constraint->setLimit(3 + i, angular[i].low, angular[i].high);
        else
            m_Constraint->setLimit(3 + i, 1, -1);
        m_Constraint->setBounce(3 + i, angular[i].restitution);
    }
    // Locked and limited axes correct their error briskly, as a rigid joint should.
    for (int i = 0; i < 6; ++i)
        m_Constraint->setParam(BT_CONSTRAINT_STOP_ERP, kStopErp, i);
    AddToWorld(*m_Constraint);
}

void BulletJoint::BuildDistanceConstraint()
{
    btRigidBody* bodies[2];
    btTransform frames[2] = {BodyFrame(0, bodies[0]), BodyFrame(1, bodies[1])};
    // Only the origins of the frames matter here, as a distance has no axes.
    m_DistanceConstraint =
        std::make_unique<BulletDistanceConstraint>(*bodies[0], *bodies[1], frames[0].getOrigin(), frames[1].getOrigin());
    // With the spring the range is soft: the spring pulls back (PrepareStep).
    const bool spring = (m_Distance.flags & kDistanceSpringEnabled) != 0;
    // A bound of -1 is off: with only the maximum enabled at 5 the range is -1 to 5. With the
    // spring both bounds are off and the constraint adds no rows, but PrepareStep still uses it to
    // measure the anchors.
    m_DistanceConstraint->SetRange(!spring && (m_Distance.flags & kDistanceMinEnabled) ? m_Distance.minDistance : -1.0f,
                                   !spring && (m_Distance.flags & kDistanceMaxEnabled) ? m_Distance.maxDistance : -1.0f);
    AddToWorld(*m_DistanceConstraint);
}

// Sends the stored drives to the live constraint. Both switches are written for each axis, so a
// drive that has been turned off is also cleared. Without a constraint the values just stay in the
// description.
void BulletJoint::ApplyDrives()
{
    if (!m_Constraint)
        return;
    bool slerp = (m_D6.flags & kD6SlerpDrive) != 0;
    // One entry per constraint axis, x, y, z, twist and the two swings; a slerp drive takes over
    // all three angular axes, otherwise both swings share one drive.
    const JointDriveDesc* drives[6] = {&m_D6.xDrive,
                                       &m_D6.yDrive,
                                       &m_D6.zDrive,
                                       slerp ? &m_D6.slerpDrive : &m_D6.twistDrive,
                                       slerp ? &m_D6.slerpDrive : &m_D6.swingDrive,
                                       slerp ? &m_D6.slerpDrive : &m_D6.swingDrive};
    btVector3 angularTarget = EulerXYZ(m_D6.driveOrientation);
    for (int i = 0; i < 6; ++i)
    {
        const JointDriveDesc& drive = *drives[i];
        // A position drive without stiffness would hold nothing, so the spring stays off.
        bool position = (drive.driveType & kD6DrivePosition) && drive.spring > 0.0f;
        // The damping decides whether the motor runs, not how strong it is; the strength comes
        // from the force limit.
        bool velocity = (drive.driveType & kD6DriveVelocity) && drive.damping > 0.0f;
        m_Constraint->enableSpring(i, position);
        if (position)
        {
            m_Constraint->setStiffness(i, drive.spring);
            m_Constraint->setDamping(i, drive.damping);
            // Linear targets come straight from the drive position, angular ones from the
            // orientation split into the constraint's own angles.
            m_Constraint->setEquilibriumPoint(i, i < 3 ? m_D6.drivePosition[i] : float(angularTarget[i - 3]));
        }
        m_Constraint->enableMotor(i, velocity);
        if (velocity)
        {
            float target = i < 3 ? m_D6.driveLinearVelocity[i] : m_D6.driveAngularVelocity[i - 3];
            m_Constraint->setTargetVelocity(i, target);
            // The cut leaves room below the largest float, about 3.4e38, for the arithmetic that
            // follows.
            m_Constraint->setMaxMotorForce(i, std::min(drive.forceLimit, 1e30f));
        }
    }
}

// The motor and the spring act about the twist axis (index 3).
void BulletJoint::ApplyRevoluteDrive()
{
    if (!m_Constraint)
        return;
    const bool motor = (m_Revolute.flags & kRevoluteMotorEnabled) != 0;
    m_Constraint->enableMotor(3, motor);
    if (motor)
    {
        // A target left at the largest float becomes 1e30, which the motor never reaches, so it
        // keeps pushing with its full maxForce. Large negative targets are cut the same way.
        const float velocity = std::max(-kMaxMotorVelocity, std::min(m_Revolute.motor.velTarget, kMaxMotorVelocity));
        m_Constraint->setTargetVelocity(3, velocity);
        m_Constraint->setMaxMotorForce(3, m_Revolute.motor.maxForce);
    }
    const bool spring = (m_Revolute.flags & kRevoluteSpringEnabled) != 0 && m_Revolute.spring.spring > 0.0f;
    m_Constraint->enableSpring(3, spring);
    if (spring)
    {
        m_Constraint->setStiffness(3, m_Revolute.spring.spring);
        m_Constraint->setDamping(3, m_Revolute.spring.damper);
        m_Constraint->setEquilibriumPoint(3, m_Revolute.spring.targetValue);
    }
}

void BulletJoint::PrepareStep()
{
    if (m_State == kJointBroken)
        return;
    // A free-spinning motor drives but never brakes.
    if (m_Type == kJointRevolute && m_Constraint && (m_Revolute.flags & kRevoluteMotorEnabled) &&
        m_Revolute.motor.freeSpin)
    {
        const float target = m_Revolute.motor.velTarget;
        const float velocity = getVelocity();
        // With a target of 10 the motor is off at 12 and on at 8; with -10 it is off at -12 and on
        // at -8. The test is repeated each step, so the motor returns when the joint slows down.
        const bool fastEnough = target >= 0.0f ? velocity >= target : velocity <= target;
        m_Constraint->enableMotor(3, !fastEnough);
    }
    // Cleared before the returns below, so that a spring now at rest does not leave its last force
    // for ExceedsBreakLimits.
    m_SpringForce = 0.0f;
    if (m_Type == kJointD6)
        ApplySoftLinearLimit();
    if (m_Type != kJointDistance || !m_DistanceConstraint || !(m_Distance.flags & kDistanceSpringEnabled))
        return;
    btVector3 n;
    const float distance = m_DistanceConstraint->Distance(n);
    // The stretch carries a sign: with a range of 2 to 5, a distance of 6 gives 1 and a distance
    // of 1.5 gives -0.5. Inside the range it is 0 and no force acts, not even the damper's.
    float stretch = 0.0f;
    if ((m_Distance.flags & kDistanceMaxEnabled) && distance > m_Distance.maxDistance)
        stretch = distance - m_Distance.maxDistance;
    else if ((m_Distance.flags & kDistanceMinEnabled) && distance < m_Distance.minDistance)
        stretch = distance - m_Distance.minDistance;
    if (stretch == 0.0f)
        return;
    btRigidBody& a = m_DistanceConstraint->getRigidBodyA();
    btRigidBody& b = m_DistanceConstraint->getRigidBodyB();
    const btVector3 pivotA = m_DistanceConstraint->WorldPivotA();
    const btVector3 pivotB = m_DistanceConstraint->WorldPivotB();
    const btVector3 armA = pivotA - a.getCenterOfMassPosition();
    const btVector3 armB = pivotB - b.getCenterOfMassPosition();
    // The speed at which the anchors part, positive when they separate, taken at the anchors so
    // that the bodies' spin counts too.
    const float rate = float(n.dot(b.getVelocityInLocalPoint(armB) - a.getVelocityInLocalPoint(armA)));
    // Positive pulls the anchors together.
    const float pull = m_Distance.spring.spring * stretch + m_Distance.spring.damper * rate;
    // A spring of 100 stretched by 1, with a damper of 10 and anchors closing at 2, pulls with 100
    // - 20 = 80. The size is kept because Bullet's feedback covers only what its constraints
    // apply, not forces added here.
    m_SpringForce = std::fabs(pull);
    // A body with no inverse mass, such as the shared world body, cannot be moved, so it takes no
    // force and is not woken.
    if (a.getInvMass() > 0.0f)
    {
        a.applyForce(n * pull, armA);
        a.activate(true);
    }
    if (b.getInvMass() > 0.0f)
    {
        b.applyForce(-n * pull, armB);
        b.activate(true);
    }
}

// A limited linear axis with a spring in its limit moves freely inside the limit, and beyond it the
// spring (with its damper) pulls the two ends back toward it.
void BulletJoint::ApplySoftLinearLimit()
{
    if (!m_Constraint || !HasSoftLinearLimit(m_D6))
        return;
    const int motions[3] = {m_D6.xMotion, m_D6.yMotion, m_D6.zMotion};
    // The constraint caches its frames; they are brought up to date with the bodies before the
    // positions and axes below are read.
    m_Constraint->calculateTransforms();
    btRigidBody& a = m_Constraint->getRigidBodyA();
    btRigidBody& b = m_Constraint->getRigidBodyB();
    const btVector3 pivotA = m_Constraint->getCalculatedTransformA().getOrigin();
    const btVector3 pivotB = m_Constraint->getCalculatedTransformB().getOrigin();
    const btVector3 armA = pivotA - a.getCenterOfMassPosition();
    const btVector3 armB = pivotB - b.getCenterOfMassPosition();
    const btVector3 relative = b.getVelocityInLocalPoint(armB) - a.getVelocityInLocalPoint(armA);
    const float limit = m_D6.linearLimit.value;
    for (int i = 0; i < 3; ++i)
    {
        if (motions[i] != kD6MotionLimited)
            continue;
        const float position = float(m_Constraint->getRelativePivotPosition(i));
        // Measured from the nearer end of the limit: with 0.5, a position of 0.7 gives 0.2, -0.8
        // gives -0.3 and 0.3 gives 0, which skips the axis.
        const float stretch = position > limit ? position - limit : (position < -limit ? position + limit : 0.0f);
        if (stretch == 0.0f)
            continue;
        // Positions are measured along the axes of A's frame, so the force must follow those same
        // axes, here in world space.
        const btVector3 axis = m_Constraint->getCalculatedTransformA().getBasis().getColumn(i);
        // Positive pushes end B back toward end A's limit.
        const float pull = m_D6.linearLimit.spring * stretch + m_D6.linearLimit.damping * float(axis.dot(relative));
        if (a.getInvMass() > 0.0f)
        {
            a.applyForce(axis * pull, armA);
            a.activate(true);
        }
        if (b.getInvMass() > 0.0f)
        {
            b.applyForce(-axis * pull, armB);
            b.activate(true);
        }
    }
}

// Does nothing when there is no constraint, so Break and the destructor may both call it. The
// bodies are woken because a sleeping one would not react to losing its support.
void BulletJoint::DestroyConstraint()
{
    btTypedConstraint* constraint = Constraint();
    if (constraint == nullptr)
        return;
    // The world holds a plain pointer, so the constraint leaves it before being freed.
    m_Scene.World().removeConstraint(constraint);
    m_Constraint.reset();
    m_DistanceConstraint.reset();
    for (Actor* actor : Common().actor)
        if (actor != nullptr)
            static_cast<BulletActor*>(actor)->GetBody()->activate(true);
}

// The frames are fixed when the constraint is built and depend on the actor's centre of mass, so a
// rebuild is the way to renew them. A broken joint is skipped, or it would come back to life.
void BulletJoint::RefreshFrames()
{
    if (m_State == kJointBroken)
        return;
    DestroyConstraint();
    BuildConstraint();
}

void BulletJoint::Break()
{
    // Once set, this state keeps RefreshFrames and loadFromDesc from building a new constraint.
    m_State = kJointBroken;
    DestroyConstraint();
}

bool BulletJoint::IsBreakable() const
{
    // The largest float stands for no limit; one real limit is enough to make the joint breakable.
    return Common().maxForce < kMaxFloat || Common().maxTorque < kMaxFloat;
}

void BulletJoint::UpdateFeedback()
{
    btTypedConstraint* constraint = Constraint();
    if (constraint == nullptr)
        return;
    // The solver's force feedback costs every step; only a breakable joint reads it.
    const bool breakable = IsBreakable();
    constraint->enableFeedback(breakable);
    constraint->setJointFeedback(breakable ? &m_Feedback : nullptr);
    // Forces recorded under the former settings must not be tested against new limits.
    ClearFeedback();
}

void BulletJoint::ClearFeedback()
{
    m_Feedback.m_appliedForceBodyA.setZero();
    m_Feedback.m_appliedForceBodyB.setZero();
    m_Feedback.m_appliedTorqueBodyA.setZero();
    m_Feedback.m_appliedTorqueBodyB.setZero();
}

// Reads the feedback of the last step. The force is written only when the joint is breakable and
// has a constraint, so callers must not rely on it after an early false.
bool BulletJoint::ExceedsBreakLimits(float& force) const
{
    btTypedConstraint* constraint = Constraint();
    if (constraint == nullptr || !IsBreakable())
        return false;
    float forceA = float(m_Feedback.m_appliedForceBodyA.length());
    float forceB = float(m_Feedback.m_appliedForceBodyB.length());
    // The stronger of the two ends counts, or the distance spring when it exceeds both.
    force = std::max(std::max(forceA, forceB), m_SpringForce);
    // Stays 0 for a distance joint, which can therefore break by force alone.
    float torque = 0.0f;
    if (m_Constraint)
    {
        // Torque about the joint point, not about the centres of mass.
        const btRigidBody* bodies[2] = {&m_Constraint->getRigidBodyA(), &m_Constraint->getRigidBodyB()};
        const btJointFeedback& f = m_Feedback;
        const btVector3 forces[2] = {f.m_appliedForceBodyA, f.m_appliedForceBodyB};
        const btVector3 torques[2] = {f.m_appliedTorqueBodyA, f.m_appliedTorqueBodyB};
        const btTransform frames[2] = {m_Constraint->getCalculatedTransformA(), m_Constraint->getCalculatedTransformB()};
        for (int i = 0; i < 2; ++i)
        {
            // An immovable body is left out; for the world body the arm would be measured from the
            // world's origin.
            if (bodies[i]->getInvMass() == 0.0f)
                continue;
            btVector3 arm = frames[i].getOrigin() - bodies[i]->getCenterOfMassPosition();
            // The part of the torque that comes only from the force acting off centre is removed:
            // a force (0, 10, 0) at arm (2, 0, 0) gives a torque of 20 about z, less the same 20,
            // so a pure pull counts as 0.
            torque = std::max(torque, float((torques[i] - arm.cross(forces[i])).length()));
        }
    }
    return force > Common().maxForce || torque > Common().maxTorque;
}

void BulletJoint::setBreakable(float maxForce, float maxTorque)
{
    // Written as a negated comparison so that NaN is refused along with 0 and negative values.
    if (!(maxForce > 0.0f) || !(maxTorque > 0.0f))
    {
        m_Scene.SDK().ReportError(1, "Joint::setBreakable: maxima must be above 0");
        return;
    }
    // All three descriptions get the limits, so the one Common returns is right without a switch
    // on the type.
    for (JointDesc* desc : {static_cast<JointDesc*>(&m_D6), static_cast<JointDesc*>(&m_Revolute),
                            static_cast<JointDesc*>(&m_Distance)})
    {
        desc->maxForce = maxForce;
        desc->maxTorque = maxTorque;
    }
    UpdateFeedback();
}

void BulletJoint::getBreakable(float& maxForce, float& maxTorque) const
{
    maxForce = Common().maxForce;
    maxTorque = Common().maxTorque;
}

// The caller's object must really be of the class its type names, as the whole derived description
// is assigned to it.
bool BulletJoint::saveToDesc(JointDesc& desc) const
{
    if (desc.type != m_Type)
        return false;
    if (m_Type == kJointD6)
        static_cast<D6JointDesc&>(desc) = m_D6;
    else if (m_Type == kJointRevolute)
        static_cast<RevoluteJointDesc&>(desc) = m_Revolute;
    else
        static_cast<DistanceJointDesc&>(desc) = m_Distance;
    // The joint's own userData may have been changed since the description was stored, so it has
    // the last word.
    desc.userData = userData;
    return true;
}

bool BulletJoint::loadFromDesc(const JointDesc& desc)
{
    if (desc.type != m_Type || !desc.isValid())
    {
        m_Scene.SDK().ReportError(1, "Joint::loadFromDesc: invalid joint description");
        return false;
    }
    // Must come before the description is replaced: it wakes the actors named in the old one,
    // which may differ from the new ones.
    DestroyConstraint();
    if (m_Type == kJointD6)
        m_D6 = static_cast<const D6JointDesc&>(desc);
    else if (m_Type == kJointRevolute)
        m_Revolute = static_cast<const RevoluteJointDesc&>(desc);
    else
        m_Distance = static_cast<const DistanceJointDesc&>(desc);
    userData = desc.userData;
    // A broken joint takes the new description but stays broken.
    if (m_State != kJointBroken)
        BuildConstraint();
    return true;
}

void BulletJoint::setLimits(const JointLimitPairDesc& limits)
{
    if (m_Type != kJointRevolute)
        return;
    if (!limits.isValid())
    {
        m_Scene.SDK().ReportError(1, "RevoluteJoint::setLimits: invalid limits");
        return;
    }
    m_Revolute.limit = limits;
    // The limits are cut and set during the build, so a change needs a new constraint.
    RefreshFrames();
}

void BulletJoint::setMotor(const MotorDesc& motor)
{
    if (m_Type != kJointRevolute)
        return;
    if (!motor.isValid())
    {
        m_Scene.SDK().ReportError(1, "RevoluteJoint::setMotor: invalid motor");
        return;
    }
    m_Revolute.motor = motor;
    ApplyRevoluteDrive();
    // A sleeping body would not feel the new motor.
    for (Actor* actor : m_Revolute.actor)
        if (actor != nullptr)
            static_cast<BulletActor*>(actor)->GetBody()->activate(true);
}

void BulletJoint::setSpring(const SpringDesc& spring)
{
    if (m_Type != kJointRevolute)
        return;
    if (!spring.isValid())
    {
        m_Scene.SDK().ReportError(1, "RevoluteJoint::setSpring: invalid spring");
        return;
    }
    m_Revolute.spring = spring;
    ApplyRevoluteDrive();
}

void BulletJoint::setFlags(uint32_t flags)
{
    if (m_Type != kJointRevolute)
        return;
    // The exclusive or leaves only the bits that differ. Switching the limit needs a rebuild; the
    // motor and spring switches can be changed in place, which is cheaper and keeps the
    // constraint.
    const bool limitChanged = ((flags ^ m_Revolute.flags) & kRevoluteLimitEnabled) != 0;
    m_Revolute.flags = flags;
    if (limitChanged)
        RefreshFrames();
    else
        ApplyRevoluteDrive();
}

// The twist about the joint's axis in radians; 0 for other joint types and for a broken joint.
float BulletJoint::getAngle() const
{
    if (m_Type != kJointRevolute || !m_Constraint)
        return 0.0f;
    // Without this the angle would be the one cached when the constraint last computed its frames.
    m_Constraint->calculateTransforms();
    return float(m_Constraint->getAngle(0));
}

float BulletJoint::getVelocity() const
{
    if (m_Type != kJointRevolute || !m_Constraint)
        return 0.0f;
    m_Constraint->calculateTransforms();
    const btVector3 axis = m_Constraint->getCalculatedTransformA().getBasis().getColumn(0);
    // In the sense in which the constraint measures the angle.
    const btVector3 relative =
        m_Constraint->getRigidBodyA().getAngularVelocity() - m_Constraint->getRigidBodyB().getAngularVelocity();
    // With A spinning at 3 about the axis and B at 1 the result is 2. PrepareStep compares this
    // with the motor's target, so both must use the same sense of rotation.
    return float(relative.dot(axis));
}

// Like the three setters after it, this ignores other joint types and values that are not finite,
// keeping the old target, and sends all drives again after a change.
void BulletJoint::setDrivePosition(const Vec3& position)
{
    if (m_Type != kJointD6 || !IsFinite(position))
        return;
    m_D6.drivePosition = position;
    ApplyDrives();
}

void BulletJoint::setDriveOrientation(const Quat& orientation)
{
    if (m_Type != kJointD6 || !IsFinite(orientation))
        return;
    m_D6.driveOrientation = orientation;
    ApplyDrives();
}

void BulletJoint::setDriveLinearVelocity(const Vec3& velocity)
{
    if (m_Type != kJointD6 || !IsFinite(velocity))
        return;
    m_D6.driveLinearVelocity = velocity;
    ApplyDrives();
}

void BulletJoint::setDriveAngularVelocity(const Vec3& velocity)
{
    if (m_Type != kJointD6 || !IsFinite(velocity))
        return;
    m_D6.driveAngularVelocity = velocity;
    ApplyDrives();
}

JointType BulletJoint::getType() const { return m_Type; }
JointState BulletJoint::getState() const { return m_State; }
// The revolute getters read the revolute description whatever the joint's type; since the setters
// refuse other types, those joints report its initial values.
JointLimitPairDesc BulletJoint::getLimits() const { return m_Revolute.limit; }
MotorDesc BulletJoint::getMotor() const { return m_Revolute.motor; }
SpringDesc BulletJoint::getSpring() const { return m_Revolute.spring; }
uint32_t BulletJoint::getFlags() const { return m_Revolute.flags; }
}
