/*
 * Keeps the suspension and motor settings of a wheel joint within range and turns them into a
 * Box2D wheel joint. The setters and the read path both store first and clamp afterwards, so
 * Create uses the members without checking their ranges again. One Transfer template serves
 * reading, writing, reference remapping and type trees, which keeps the four in step.
 */
#include "Runtime/Physics2D/WheelJoint2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace wheeljoint2d_detail
{
}

using namespace wheeljoint2d_detail;

void WheelJoint2D::Reset()
{
    AnchoredJoint2D::Reset();
    m_Suspension = JointSuspension2D();
    m_UseMotor = false;
    m_Motor = JointMotor2D();
}

void WheelJoint2D::CheckConsistency()
{
    AnchoredJoint2D::CheckConsistency();
    ClampFields();
}

void WheelJoint2D::ClampFields()
{
    m_Motor.Clamp();
    m_Suspension.dampingRatio = ClampStoredValue(m_Suspension.dampingRatio, 0.0f, 1.0f, 0.7f);
    // Zero is the lower bound because a spring cannot have a negative frequency.
    m_Suspension.frequency = ClampStoredValue(m_Suspension.frequency, 0.0f, kLargestStoredValue2D, 2.0f);
    m_Suspension.angle = ClampStoredValue(m_Suspension.angle, -kLargestStoredValue2D, kLargestStoredValue2D, 90.0f);
}

void WheelJoint2D::SetSuspension(const JointSuspension2D& suspension)
{
    m_Suspension = suspension;
    // Clamping comes before Recreate, since Create builds from the members and not from the
    // argument.
    ClampFields();
    Recreate(false);
}

void WheelJoint2D::SetMotor(bool useMotor, const JointMotor2D& motor)
{
    m_UseMotor = useMotor;
    m_Motor = motor;
    ClampFields();
    Recreate(false);
}

void WheelJoint2D::Create()
{
    // A wheel never hangs on the ground body.
    if (GetConnectedBody() == nullptr)
        return;
    b2WheelJointDef definition;
    if (!PrepareAnchors(definition.localAnchorA, definition.localAnchorB))
        return;
    const b2Body* bodyA = GetBodyA();
    const b2Body* bodyB = GetBodyB();
    if (bodyA == nullptr || bodyB == nullptr)
        return;
    // Degrees to radians: an angle of 90 gives about 1.5708, so the axis becomes (0, 1), the y
    // axis of body A's frame.
    const float angle = m_Suspension.angle / 360.0f * 2.0f * 3.1415927f;
    definition.localAxisA.Set(std::cos(angle), std::sin(angle));
    definition.enableMotor = m_UseMotor;
    definition.maxMotorTorque = m_Motor.maximumMotorForce;
    definition.motorSpeed = m_Motor.motorSpeed * kDegreesToRadians2D;
    // Box2D wants stiffness and damping, not frequency and ratio. The conversion depends on the
    // masses of both bodies, so neither may be null here.
    b2LinearStiffness(definition.stiffness, definition.damping, m_Suspension.frequency, m_Suspension.dampingRatio,
                      bodyA, bodyB);
    FinalizeCreateJoint(definition);
}

template <class TransferFunction>
void WheelJoint2D::Transfer(TransferFunction& transfer)
{
    AnchoredJoint2D::Transfer(transfer);
    m_Suspension.Transfer(transfer, "m_Suspension");
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    // Padding after the bool puts the motor's fields on an aligned offset. The order of these
    // calls is the stored layout, so moving one changes the data format.
    transfer.Align();
    m_Motor.Transfer(transfer, "m_Motor");
}

void WheelJoint2D::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void WheelJoint2D::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
    // Stored data may hold out-of-range values, so reading ends with the same clamping as the
    // setters.
    CheckAnchors();
    ClampFields();
}

void WheelJoint2D::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Transfer(transfer);
}

void WheelJoint2D::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "WheelJoint2D", this, kNoFieldFlags);
    Transfer(transfer);
    transfer.EndTransfer();
}

namespace wheeljoint2d_detail
{
void RegisterClass()
{
    // The parent class has to be known before a class that names it as its base is registered.
    RegisterBaseClassIfMissing(kAnchoredJoint2DClassID);
    Object::RegisterClass(kWheelJoint2DClassID, kAnchoredJoint2DClassID, "WheelJoint2D", sizeof(WheelJoint2D),
                          ProduceObject<WheelJoint2D>, false);
}
}

void RegisterWheelJoint2DClass()
{
    RegisterClassCallbacks(kWheelJoint2DClassID, wheeljoint2d_detail::RegisterClass, nullptr, nullptr, nullptr);
}
