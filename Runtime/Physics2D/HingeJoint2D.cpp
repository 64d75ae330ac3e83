/*
 * Builds a Box2D revolute joint from a motor and limits stored in degrees, converting to radians
 * only in Create. Cleanup reads the reference angle off the outgoing joint and the next Create
 * hands it back, so a rebuild has to run them in that order. The setters clamp before they
 * rebuild.
 */
#include "Runtime/Physics2D/HingeJoint2D.h"

#include <box2d/box2d.h>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace hingejoint2d_detail
{
}

using namespace hingejoint2d_detail;

void HingeJoint2D::Reset()
{
    AnchoredJoint2D::Reset();
    m_UseMotor = false;
    m_Motor = JointMotor2D();
    m_UseLimits = false;
    m_AngleLimits = JointAngleLimits2D();
}

void HingeJoint2D::CheckConsistency()
{
    AnchoredJoint2D::CheckConsistency();
    ClampFields();
}

// Each limit is clamped alone, so the stored lower angle may exceed the upper one; Create puts
// them in order.
void HingeJoint2D::ClampFields()
{
    m_Motor.Clamp();
    m_AngleLimits.lowerAngle = ClampStoredValue(m_AngleLimits.lowerAngle, -kLargestStoredValue2D, kLargestStoredValue2D, 0.0f);
    m_AngleLimits.upperAngle = ClampStoredValue(m_AngleLimits.upperAngle, -kLargestStoredValue2D, kLargestStoredValue2D, 359.0f);
}

void HingeJoint2D::SetMotor(bool useMotor, const JointMotor2D& motor)
{
    m_UseMotor = useMotor;
    m_Motor = motor;
    ClampFields();
    Recreate(false);
}

void HingeJoint2D::SetLimits(bool useLimits, const JointAngleLimits2D& limits)
{
    m_UseLimits = useLimits;
    m_AngleLimits = limits;
    ClampFields();
    Recreate(false);
}

void HingeJoint2D::Create()
{
    b2RevoluteJointDef definition;
    if (!PrepareAnchors(definition.localAnchorA, definition.localAnchorB))
        return;
    // If the bodies stand at 10 and 40 degrees when first joined, the reference is 30 degrees and
    // the hinge reads 0. After body B turns to 70, a rebuild with the saved 30 reads 40; a fresh
    // reference would read 0 and shift the limits.
    definition.referenceAngle = m_ReferenceAngle.Get(GetBodyA(), GetBodyB());
    definition.enableLimit = m_UseLimits;
    definition.lowerAngle = m_AngleLimits.lowerAngle * kDegreesToRadians2D;
    definition.upperAngle = m_AngleLimits.upperAngle * kDegreesToRadians2D;
    // Box2D expects the lower limit first. Only the definition is swapped: stored limits of 90 and
    // -90 stay so and act as -90 to 90.
    OrderLimits(definition.lowerAngle, definition.upperAngle);
    definition.enableMotor = m_UseMotor;
    definition.motorSpeed = m_Motor.motorSpeed * kDegreesToRadians2D;
    definition.maxMotorTorque = m_Motor.maximumMotorForce;
    FinalizeCreateJoint(definition);
}

void HingeJoint2D::Cleanup(bool forget)
{
    // Without a joint to read, an angle saved earlier stays, so repeated cleanups do not lose it.
    if (forget)
        m_ReferenceAngle.Forget();
    else if (b2Joint* joint = GetJoint())
        m_ReferenceAngle.Save(static_cast<b2RevoluteJoint*>(joint)->GetReferenceAngle());
    // Must come last, since the base destroys the joint the angle was just read from.
    AnchoredJoint2D::Cleanup(forget);
}

// The saved reference angle is not streamed, so a newly loaded hinge takes it from the poses of
// its bodies at the first build.
template <class TransferFunction>
void HingeJoint2D::Transfer(TransferFunction& transfer)
{
    AnchoredJoint2D::Transfer(transfer);
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    transfer.Align();
    m_Motor.Transfer(transfer, "m_Motor");
    transfer.Transfer(m_UseLimits, "m_UseLimits");
    transfer.Align();
    m_AngleLimits.Transfer(transfer, "m_AngleLimits");
}

void HingeJoint2D::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void HingeJoint2D::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
    // Runs after all fields are in, as the stream may carry values the setters would have clamped.
    CheckAnchors();
    ClampFields();
}

void HingeJoint2D::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Transfer(transfer);
}

void HingeJoint2D::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "HingeJoint2D", this, kNoFieldFlags);
    Transfer(transfer);
    transfer.EndTransfer();
}

namespace hingejoint2d_detail
{
void RegisterClass()
{
    RegisterBaseClassIfMissing(kAnchoredJoint2DClassID);
    Object::RegisterClass(kHingeJoint2DClassID, kAnchoredJoint2DClassID, "HingeJoint2D", sizeof(HingeJoint2D),
                          ProduceObject<HingeJoint2D>, false);
}
}

void RegisterHingeJoint2DClass()
{
    RegisterClassCallbacks(kHingeJoint2DClassID, hingejoint2d_detail::RegisterClass, nullptr, nullptr, nullptr);
}
