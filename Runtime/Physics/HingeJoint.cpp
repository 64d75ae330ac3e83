/*
 * Builds the kit's revolute joint from the stored hinge settings and keeps a live one in step with
 * them. Create fills a RevoluteJointDesc from motor, limits and spring, then the base class adds
 * bodies and frames and loads or creates the kit joint. The setters store the value first and then
 * push it straight to the kit joint if there is one, so no rebuild is needed. Angles are stored in
 * degrees and converted on the way to the kit and back.
 */
#include "Runtime/Physics/HingeJoint.h"

#include <utility>

#include "Platform/Physics3D/Joint.h"
#include "Platform/Physics3D/JointDesc.h"
#include "Platform/Physics3D/Scene.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Physics/JointConversions.h"
#include "Runtime/Physics/JointValueTransfer.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace hingejoint_detail
{
constexpr float kLimitRange = 360.0f;
const char kLimitsOutOfBounds[] =
    "Joint limits for hinge joint out of bounds. Limits need to be between -360 and 360 degrees.";

physics3d::MotorDesc KitMotor(const JointMotor& motor)
{
    physics3d::MotorDesc desc;
    desc.velTarget = ToKitAngle(motor.targetVelocity);
    desc.maxForce = motor.force;
    desc.freeSpin = motor.freeSpin != 0;
    return desc;
}

physics3d::SpringDesc KitSpring(const JointSpring& spring)
{
    physics3d::SpringDesc desc;
    desc.spring = spring.spring;
    desc.damper = spring.damper;
    desc.targetValue = ToKitAngle(spring.targetPosition);
    return desc;
}
}

using namespace hingejoint_detail;

// Works on a copy, so m_Limits keeps what the caller gave: a stored min of 400 logs one error and
// goes to the kit as 360, while GetLimits still returns 400.
physics3d::JointLimitPairDesc HingeJoint::KitLimits() const
{
    float limits[2] = {m_Limits.min, m_Limits.max};
    for (float& limit : limits)
    {
        if (limit < -kLimitRange)
        {
            ErrorStringObject(kLimitsOutOfBounds, GetInstanceID());
            limit = -kLimitRange;
        }
        if (limit > kLimitRange)
        {
            ErrorStringObject(kLimitsOutOfBounds, GetInstanceID());
            limit = kLimitRange;
        }
    }
    physics3d::JointLimitPairDesc pair;
    pair.low = {ToKitAngle(limits[0]), m_Limits.minBounce, m_Limits.minHardness};
    pair.high = {ToKitAngle(limits[1]), m_Limits.maxBounce, m_Limits.maxHardness};
    // Whole entries are swapped, so each angle keeps its own bounce and hardness when min and max
    // were given in reverse.
    if (pair.low.value > pair.high.value)
        std::swap(pair.low, pair.high);
    return pair;
}

void HingeJoint::Create()
{
    if (GetPhysicsScene() == nullptr)
        return;
    physics3d::RevoluteJointDesc desc;
    // Starting from the live joint's own description keeps what is not rewritten below, above all
    // its frames, which SetupCommonDesc recomputes only on first use or when no kit joint is left.
    if (m_KitJoint != nullptr && m_KitJoint->getState() == physics3d::kJointSimulating)
        m_KitJoint->saveToDesc(desc);
    desc.motor = KitMotor(m_Motor);
    desc.limit = KitLimits();
    desc.spring = KitSpring(m_Spring);
    desc.flags = (m_UseMotor ? uint32_t(physics3d::kRevoluteMotorEnabled) : 0u) |
                 (m_UseLimits ? uint32_t(physics3d::kRevoluteLimitEnabled) : 0u) |
                 (m_UseSpring ? uint32_t(physics3d::kRevoluteSpringEnabled) : 0u);
    // Index 0 puts this object's body in actor[0] and the connected one in actor[1]. It has to
    // follow saveToDesc, because it compares the saved actors with the current ones to detect a
    // change of bodies.
    SetupCommonDesc(desc, 0);
    LoadOrCreateKitJoint(desc);
}

void HingeJoint::ApplyFrames(int flags)
{
    physics3d::RevoluteJointDesc desc;
    ReloadFrames(desc, flags);
}

void HingeJoint::SetEnableCollision(bool enable)
{
    // The empty description only supplies the revolute type; ReloadCollisionFlag fills it from the
    // live joint. The base call then stores the flag, which is what the next Create reads.
    physics3d::RevoluteJointDesc desc;
    ReloadCollisionFlag(desc, enable);
    Zelvo::Joint::SetEnableCollision(enable);
}

// Reads the current flags and changes one bit, so switching the motor leaves the limit and spring
// bits alone. Without a kit joint nothing is lost: Create builds the bits from the stored bools.
void HingeJoint::SetFlag(uint32_t flag, bool set)
{
    if (m_KitJoint == nullptr)
        return;
    const uint32_t flags = m_KitJoint->getFlags();
    m_KitJoint->setFlags(set ? flags | flag : flags & ~flag);
}

void HingeJoint::SetUseMotor(bool use)
{
    m_UseMotor = use;
    SetFlag(physics3d::kRevoluteMotorEnabled, use);
}

void HingeJoint::SetUseLimits(bool use)
{
    m_UseLimits = use;
    SetFlag(physics3d::kRevoluteLimitEnabled, use);
}

void HingeJoint::SetUseSpring(bool use)
{
    m_UseSpring = use;
    SetFlag(physics3d::kRevoluteSpringEnabled, use);
}

void HingeJoint::SetMotor(const JointMotor& motor)
{
    m_Motor = motor;
    if (m_KitJoint != nullptr)
        m_KitJoint->setMotor(KitMotor(m_Motor));
}

void HingeJoint::SetSpring(const JointSpring& spring)
{
    m_Spring = spring;
    if (m_KitJoint != nullptr)
        m_KitJoint->setSpring(KitSpring(m_Spring));
}

void HingeJoint::SetLimits(const JointLimits& limits)
{
    m_Limits = limits;
    if (m_KitJoint == nullptr)
        return;
    m_KitJoint->setLimits(KitLimits());
    m_KitJoint->setMotor(KitMotor(m_Motor));
}

float HingeJoint::GetAngle() const
{
    return m_KitJoint != nullptr ? FromKitAngle(m_KitJoint->getAngle()) : 0.0f;
}

// One field list serves reading, writing, remapping and the type tree, so the order here is the
// stored layout. Each lone bool is followed by Align, which must stay in place for old data to
// read back.
template <class TransferFunction>
void HingeJoint::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    TransferLeadingFields(transfer);
    transfer.Transfer(m_UseSpring, "m_UseSpring");
    transfer.Align();
    TransferJointSpring(transfer, m_Spring, "m_Spring");
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    transfer.Align();
    TransferJointMotor(transfer, m_Motor, "m_Motor");
    transfer.Transfer(m_UseLimits, "m_UseLimits");
    transfer.Align();
    TransferJointLimits(transfer, m_Limits, "m_Limits");
    TransferTrailingFields(transfer);
}

void HingeJoint::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void HingeJoint::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
    SanitizeLoadedFields();
}

void HingeJoint::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Transfer(transfer);
}

void HingeJoint::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "HingeJoint", this, kNoFieldFlags);
    Transfer(transfer);
    transfer.EndTransfer();
}

namespace hingejoint_detail
{
// The base class is registered first, since this entry names it as its parent.
void RegisterClass()
{
    RegisterBaseClassIfMissing(kJointClassID);
    Object::RegisterClass(kHingeJointClassID, kJointClassID, "HingeJoint", sizeof(HingeJoint),
                          ProduceObject<HingeJoint>, false);
}
}

void RegisterHingeJointClass()
{
    RegisterClassCallbacks(kHingeJointClassID, hingejoint_detail::RegisterClass, nullptr, nullptr, nullptr);
}
