#include <algorithm>
#include <cmath>

#include "Platform/Physics3D/Bullet/BulletPhysics.h"

namespace physics3d
{
namespace
{
// Euler limits about the middle axis must stay clear of its singularity.
constexpr float kMaxMiddleAxisAngle = 1.55f;
constexpr float kStopErp = 0.8f;

Mat34 JointFrame(const Vec3& anchor, const Vec3& axis, const Vec3& normal)
{
    Vec3 x = axis * (1.0f / Length(axis));
    Vec3 z = Cross(x, normal);
    z = z * (1.0f / Length(z));
    Vec3 y = Cross(z, x);
    return Mat34(Mat33::FromColumns(x, y, z), anchor);
}

// Twist about x, swings about y and z, as XYZ Euler angles.
btVector3 EulerXYZ(const Quat& q)
{
    btMatrix3x3 m(ToBt(q));
    btScalar x, y, z;
    m.getEulerZYX(z, y, x);
    return btVector3(x, y, z);
}
}

BulletJoint::BulletJoint(BulletScene& scene, const D6JointDesc& desc) : m_Scene(scene), m_Desc(desc)
{
    userData = desc.userData;
    BuildConstraint();
}

BulletJoint::~BulletJoint()
{
    DestroyConstraint();
}

Scene& BulletJoint::getScene() const
{
    return m_Scene;
}

void BulletJoint::getActors(Actor** actor0, Actor** actor1) const
{
    *actor0 = m_Desc.actor[0];
    *actor1 = m_Desc.actor[1];
}

void BulletJoint::BuildConstraint()
{
    btRigidBody* bodies[2];
    btTransform frames[2];
    for (int i = 0; i < 2; ++i)
    {
        Mat34 frame = JointFrame(m_Desc.localAnchor[i], m_Desc.localAxis[i], m_Desc.localNormal[i]);
        BulletActor* actor = static_cast<BulletActor*>(m_Desc.actor[i]);
        if (actor != nullptr)
        {
            bodies[i] = actor->GetBody();
            frames[i] = ToBt(actor->getCMassLocalPose().Inverse() * frame);
            bodies[i]->activate(true);
        }
        else
        {
            bodies[i] = &btTypedConstraint::getFixedBody();
            frames[i] = ToBt(frame);
        }
    }
    m_Constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*bodies[0], *bodies[1], frames[0], frames[1]);
    m_Constraint->setUserConstraintPtr(this);
    UpdateFeedback();

    const int linearMotions[3] = {m_Desc.xMotion, m_Desc.yMotion, m_Desc.zMotion};
    for (int i = 0; i < 3; ++i)
    {
        float limit = m_Desc.linearLimit.value;
        if (linearMotions[i] == kD6MotionLocked)
            m_Constraint->setLimit(i, 0, 0);
        else if (linearMotions[i] == kD6MotionLimited)
            m_Constraint->setLimit(i, -limit, limit);
        else
            m_Constraint->setLimit(i, 1, -1);
        m_Constraint->setBounce(i, m_Desc.linearLimit.restitution);
    }
    struct AngularAxis
    {
        int motion;
        float low, high, restitution;
    };
    float swing1 = std::min(m_Desc.swing1Limit.value, kMaxMiddleAxisAngle);
    const AngularAxis angular[3] = {
        {m_Desc.twistMotion, m_Desc.twistLimit.low.value, m_Desc.twistLimit.high.value,
         m_Desc.twistLimit.low.restitution},
        {m_Desc.swing1Motion, -swing1, swing1, m_Desc.swing1Limit.restitution},
        {m_Desc.swing2Motion, -m_Desc.swing2Limit.value, m_Desc.swing2Limit.value, m_Desc.swing2Limit.restitution},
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
    ApplyDrives();
    m_Constraint->setBreakingImpulseThreshold(SIMD_INFINITY);
    // Only two real bodies need keeping apart; the shared world body must not
    // collect references to constraints.
    bool twoBodies = m_Desc.actor[0] != nullptr && m_Desc.actor[1] != nullptr;
    m_Scene.World().addConstraint(m_Constraint.get(), twoBodies && !CollisionEnabled());
}

void BulletJoint::ApplyDrives()
{
    if (!m_Constraint)
        return;
    bool slerp = (m_Desc.flags & kD6SlerpDrive) != 0;
    const JointDriveDesc* drives[6] = {&m_Desc.xDrive,
                                       &m_Desc.yDrive,
                                       &m_Desc.zDrive,
                                       slerp ? &m_Desc.slerpDrive : &m_Desc.twistDrive,
                                       slerp ? &m_Desc.slerpDrive : &m_Desc.swingDrive,
                                       slerp ? &m_Desc.slerpDrive : &m_Desc.swingDrive};
    btVector3 angularTarget = EulerXYZ(m_Desc.driveOrientation);
    for (int i = 0; i < 6; ++i)
    {
        const JointDriveDesc& drive = *drives[i];
        bool position = (drive.driveType & kD6DrivePosition) && drive.spring > 0.0f;
        bool velocity = (drive.driveType & kD6DriveVelocity) && drive.damping > 0.0f;
        m_Constraint->enableSpring(i, position);
        if (position)
        {
            m_Constraint->setStiffness(i, drive.spring);
            m_Constraint->setDamping(i, drive.damping);
            m_Constraint->setEquilibriumPoint(i, i < 3 ? m_Desc.drivePosition[i] : float(angularTarget[i - 3]));
        }
        m_Constraint->enableMotor(i, velocity);
        if (velocity)
        {
            float target = i < 3 ? m_Desc.driveLinearVelocity[i] : m_Desc.driveAngularVelocity[i - 3];
            m_Constraint->setTargetVelocity(i, target);
            m_Constraint->setMaxMotorForce(i, std::min(drive.forceLimit, 1e30f));
        }
    }
}

void BulletJoint::DestroyConstraint()
{
    if (!m_Constraint)
        return;
    m_Scene.World().removeConstraint(m_Constraint.get());
    m_Constraint.reset();
    for (Actor* actor : m_Desc.actor)
        if (actor != nullptr)
            static_cast<BulletActor*>(actor)->GetBody()->activate(true);
}

void BulletJoint::RefreshFrames()
{
    if (m_State == kJointBroken)
        return;
    DestroyConstraint();
    BuildConstraint();
}

void BulletJoint::Break()
{
    m_State = kJointBroken;
    DestroyConstraint();
}

bool BulletJoint::IsBreakable() const
{
    return m_Desc.maxForce < kMaxFloat || m_Desc.maxTorque < kMaxFloat;
}

void BulletJoint::UpdateFeedback()
{
    // The solver's force feedback costs every step; only a breakable joint reads it.
    const bool breakable = IsBreakable();
    m_Constraint->enableFeedback(breakable);
    m_Constraint->setJointFeedback(breakable ? &m_Feedback : nullptr);
    ClearFeedback();
}

void BulletJoint::ClearFeedback()
{
    m_Feedback.m_appliedForceBodyA.setZero();
    m_Feedback.m_appliedForceBodyB.setZero();
    m_Feedback.m_appliedTorqueBodyA.setZero();
    m_Feedback.m_appliedTorqueBodyB.setZero();
}

bool BulletJoint::ExceedsBreakLimits(float& force) const
{
    if (!m_Constraint || !IsBreakable())
        return false;
    float forceA = float(m_Feedback.m_appliedForceBodyA.length());
    float forceB = float(m_Feedback.m_appliedForceBodyB.length());
    force = std::max(forceA, forceB);
    // Torque about the joint point, not about the centres of mass.
    float torque = 0.0f;
    const btRigidBody* bodies[2] = {&m_Constraint->getRigidBodyA(), &m_Constraint->getRigidBodyB()};
    const btJointFeedback& f = m_Feedback;
    const btVector3 forces[2] = {f.m_appliedForceBodyA, f.m_appliedForceBodyB};
    const btVector3 torques[2] = {f.m_appliedTorqueBodyA, f.m_appliedTorqueBodyB};
    const btTransform frames[2] = {m_Constraint->getCalculatedTransformA(), m_Constraint->getCalculatedTransformB()};
    for (int i = 0; i < 2; ++i)
    {
        if (bodies[i]->getInvMass() == 0.0f)
            continue;
        btVector3 arm = frames[i].getOrigin() - bodies[i]->getCenterOfMassPosition();
        torque = std::max(torque, float((torques[i] - arm.cross(forces[i])).length()));
    }
    return force > m_Desc.maxForce || torque > m_Desc.maxTorque;
}

void BulletJoint::setBreakable(float maxForce, float maxTorque)
{
    if (!(maxForce > 0.0f) || !(maxTorque > 0.0f))
    {
        m_Scene.SDK().ReportError(1, "Joint::setBreakable: maxima must be above 0");
        return;
    }
    m_Desc.maxForce = maxForce;
    m_Desc.maxTorque = maxTorque;
    if (m_Constraint)
        UpdateFeedback();
}

void BulletJoint::getBreakable(float& maxForce, float& maxTorque) const
{
    maxForce = m_Desc.maxForce;
    maxTorque = m_Desc.maxTorque;
}

bool BulletJoint::saveToDesc(JointDesc& desc) const
{
    if (desc.type != kJointD6)
        return false;
    static_cast<D6JointDesc&>(desc) = m_Desc;
    desc.userData = userData;
    return true;
}

bool BulletJoint::loadFromDesc(const JointDesc& desc)
{
    if (desc.type != kJointD6 || !desc.isValid())
    {
        m_Scene.SDK().ReportError(1, "Joint::loadFromDesc: invalid joint description");
        return false;
    }
    DestroyConstraint();
    m_Desc = static_cast<const D6JointDesc&>(desc);
    userData = desc.userData;
    if (m_State != kJointBroken)
        BuildConstraint();
    return true;
}

void BulletJoint::setDrivePosition(const Vec3& position)
{
    if (!IsFinite(position))
        return;
    m_Desc.drivePosition = position;
    ApplyDrives();
}

void BulletJoint::setDriveOrientation(const Quat& orientation)
{
    if (!IsFinite(orientation))
        return;
    m_Desc.driveOrientation = orientation;
    ApplyDrives();
}

void BulletJoint::setDriveLinearVelocity(const Vec3& velocity)
{
    if (!IsFinite(velocity))
        return;
    m_Desc.driveLinearVelocity = velocity;
    ApplyDrives();
}

void BulletJoint::setDriveAngularVelocity(const Vec3& velocity)
{
    if (!IsFinite(velocity))
        return;
    m_Desc.driveAngularVelocity = velocity;
    ApplyDrives();
}
}
