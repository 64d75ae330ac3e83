/*
 * Turns the stored angle, motor and limits into a Box2D prismatic joint. Loading, consistency
 * checks and setters all pass through ClampFields, so Create reads values already in range. The
 * setters then rebuild with Recreate(false), because the definition is filled only in Create.
 * Cleanup saves the reference angle of the live joint and Create asks for it again, which lets a
 * rebuild keep the bodies' original relative angle.
 */
#include "Runtime/Physics2D/SliderJoint2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace sliderjoint2d_detail
{
}

using namespace sliderjoint2d_detail;

// Restores the serialized fields only; m_ReferenceAngle is runtime state and is not touched here.
void SliderJoint2D::Reset()
{
    AnchoredJoint2D::Reset();
    m_Angle = 0.0f;
    m_UseMotor = false;
    m_Motor = JointMotor2D();
    m_UseLimits = false;
    m_TranslationLimits = JointTranslationLimits2D();
}

void SliderJoint2D::CheckConsistency()
{
    AnchoredJoint2D::CheckConsistency();
    ClampFields();
}

void SliderJoint2D::ClampFields()
{
    m_Motor.Clamp();
    JointTranslationLimits2D& limits = m_TranslationLimits;
    limits.lowerTranslation = ClampStoredValue(limits.lowerTranslation, -kLargestStoredValue2D, kLargestStoredValue2D, 0.0f);
    limits.upperTranslation = ClampStoredValue(limits.upperTranslation, -kLargestStoredValue2D, kLargestStoredValue2D, 0.0f);
    // Runs after both ends are clamped. The lower limit wins: lower 3 and upper 1 become 3 and 3,
    // which pins the slider at one translation.
    if (limits.upperTranslation < limits.lowerTranslation)
        limits.upperTranslation = limits.lowerTranslation;
    m_Angle = ClampStoredValue(m_Angle, -kLargestStoredValue2D, kLargestStoredValue2D, 0.0f);
}

void SliderJoint2D::SetAngle(float degrees)
{
    m_Angle = degrees;
    // Must precede the rebuild, since Create uses the fields without checking their ranges.
    ClampFields();
    Recreate(false);
}

void SliderJoint2D::SetMotor(bool useMotor, const JointMotor2D& motor)
{
    m_UseMotor = useMotor;
    m_Motor = motor;
    ClampFields();
    Recreate(false);
}

void SliderJoint2D::SetLimits(bool useLimits, const JointTranslationLimits2D& limits)
{
    m_UseLimits = useLimits;
    m_TranslationLimits = limits;
    ClampFields();
    Recreate(false);
}

void SliderJoint2D::Create()
{
    b2PrismaticJointDef definition;
    // Without usable anchors no joint is made, and the saved reference angle is not consulted.
    if (!PrepareAnchors(definition.localAnchorA, definition.localAnchorB))
        return;
    const float angle = m_Angle * kDegreesToRadians2D;
    // A unit vector in body A's frame: 0 degrees gives (1, 0), 90 degrees gives (0, 1) up to
    // rounding.
    definition.localAxisA.Set(std::cos(angle), std::sin(angle));
    definition.referenceAngle = m_ReferenceAngle.Get(GetBodyA(), GetBodyB());
    definition.enableLimit = m_UseLimits;
    definition.lowerTranslation = m_TranslationLimits.lowerTranslation;
    definition.upperTranslation = m_TranslationLimits.upperTranslation;
    // Works on the definition's copies, so the stored limits keep their values.
    OrderLimits(definition.lowerTranslation, definition.upperTranslation);
    definition.enableMotor = m_UseMotor;
    definition.maxMotorForce = m_Motor.maximumMotorForce;
    // Converted like an angular speed, although the slider moves along a line.
    definition.motorSpeed = m_Motor.motorSpeed * kDegreesToRadians2D;
    FinalizeCreateJoint(definition);
}

void SliderJoint2D::Cleanup(bool forget)
{
    // The angle has to be read before the base cleanup, while the joint can still be queried. If
    // no joint exists, an angle saved earlier stays. The cast relies on Create building nothing
    // but prismatic joints.
    if (forget)
        m_ReferenceAngle.Forget();
    else if (b2Joint* joint = GetJoint())
        m_ReferenceAngle.Save(static_cast<b2PrismaticJoint*>(joint)->GetReferenceAngle());
    AnchoredJoint2D::Cleanup(forget);
}

// One field list serves writing, reading, reference remapping and the type tree, so names and
// order define the stored layout. Each bool is followed by Align to pad the stream before the next
// structure.
template <class TransferFunction>
void SliderJoint2D::Transfer(TransferFunction& transfer)
{
    AnchoredJoint2D::Transfer(transfer);
    transfer.Transfer(m_Angle, "m_Angle");
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    transfer.Align();
    m_Motor.Transfer(transfer, "m_Motor");
    transfer.Transfer(m_UseLimits, "m_UseLimits");
    transfer.Align();
    m_TranslationLimits.Transfer(transfer, "m_TranslationLimits");
}

void SliderJoint2D::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

// Stored data may hold out-of-range values, so it is brought into range right after reading; no
// rebuild is requested here.
void SliderJoint2D::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
    CheckAnchors();
    ClampFields();
}

void SliderJoint2D::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Transfer(transfer);
}

void SliderJoint2D::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "SliderJoint2D", this, kNoFieldFlags);
    // Set before the fields are described, so that it applies to the enclosing "Base" node.
    transfer.SetVersion(2);
    Transfer(transfer);
    transfer.EndTransfer();
}

namespace sliderjoint2d_detail
{
void RegisterClass()
{
    // The base class has to be registered first, because the registration below names it as
    // parent.
    RegisterBaseClassIfMissing(kAnchoredJoint2DClassID);
    Object::RegisterClass(kSliderJoint2DClassID, kAnchoredJoint2DClassID, "SliderJoint2D", sizeof(SliderJoint2D),
                          ProduceObject<SliderJoint2D>, false);
}
}

void RegisterSliderJoint2DClass()
{
    RegisterClassCallbacks(kSliderJoint2DClassID, sliderjoint2d_detail::RegisterClass, nullptr, nullptr, nullptr);
}
