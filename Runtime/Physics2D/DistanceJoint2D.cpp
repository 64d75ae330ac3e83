/*
 * Turns the stored distance into a Box2D distance joint whose length limits are equal, or open at
 * the lower end for a rope. The setters, the consistency check and the stream read share one
 * clamp, so Create uses the field as it stands. The setters also rebuild the joint, while a read
 * only corrects the fields.
 */
#include "Runtime/Physics2D/DistanceJoint2D.h"

#include <box2d/box2d.h>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Physics2D/Physics2DMath.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace distancejoint2d_detail
{
constexpr float kMinimumDistance = 0.005f;
constexpr float kMaximumDistance = 1000000.0f;
}

using namespace distancejoint2d_detail;

void DistanceJoint2D::Reset()
{
    AnchoredJoint2D::Reset();
    m_Distance = 1.0f;
    m_MaxDistanceOnly = false;
}

void DistanceJoint2D::CheckConsistency()
{
    AnchoredJoint2D::CheckConsistency();
    ClampFields();
}

void DistanceJoint2D::ClampFields()
{
    // A distance of 0 is stored as 0.005, so the joint is never asked for a zero length.
    m_Distance = ClampStoredValue(m_Distance, kMinimumDistance, kMaximumDistance, 1.0f);
}

void DistanceJoint2D::SetDistance(float distance)
{
    m_Distance = distance;
    ClampFields();
    // The old joint is released even when the component is inactive or disabled; the new value
    // then waits in the field for the next Create.
    Recreate(false);
}

void DistanceJoint2D::SetMaxDistanceOnly(bool maxOnly)
{
    m_MaxDistanceOnly = maxOnly;
    Recreate(false);
}

void DistanceJoint2D::Create()
{
    b2DistanceJointDef definition;
    if (!PrepareAnchors(definition.localAnchorA, definition.localAnchorB))
        return;
    // With a distance of 3 the limits are 3 to 3, a rigid rod, or 0 to 3 for a rope.
    definition.length = m_Distance;
    definition.maxLength = m_Distance;
    // A rope holds only its maximum; Box2D raises the minimum to its smallest length.
    definition.minLength = m_MaxDistanceOnly ? 0.0f : m_Distance;
    // With no stiffness Box2D adds no spring, so a slack rope is not pulled back to its full
    // length.
    definition.stiffness = 0.0f;
    definition.damping = 0.0f;
    FinalizeCreateJoint(definition);
}

template <class TransferFunction>
void DistanceJoint2D::Transfer(TransferFunction& transfer)
{
    AnchoredJoint2D::Transfer(transfer);
    transfer.Transfer(m_Distance, "m_Distance");
    transfer.Transfer(m_MaxDistanceOnly, "m_MaxDistanceOnly");
    transfer.Align();
}

void DistanceJoint2D::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void DistanceJoint2D::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
    // Streamed values bypass the setters, so they are brought into range here before a Create can
    // use them.
    CheckAnchors();
    ClampFields();
}

void DistanceJoint2D::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Transfer(transfer);
}

void DistanceJoint2D::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "DistanceJoint2D", this, kNoFieldFlags);
    Transfer(transfer);
    transfer.EndTransfer();
}

namespace distancejoint2d_detail
{
void RegisterClass()
{
    // The base must be known first, because the next call names it as the parent.
    RegisterBaseClassIfMissing(kAnchoredJoint2DClassID);
    Object::RegisterClass(kDistanceJoint2DClassID, kAnchoredJoint2DClassID, "DistanceJoint2D",
                          sizeof(DistanceJoint2D), ProduceObject<DistanceJoint2D>, false);
}
}

void RegisterDistanceJoint2DClass()
{
    RegisterClassCallbacks(kDistanceJoint2DClassID, distancejoint2d_detail::RegisterClass, nullptr, nullptr, nullptr);
}
