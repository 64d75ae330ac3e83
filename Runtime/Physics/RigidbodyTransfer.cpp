// The stored form of Rigidbody, and the checks of what was read.

#include <cmath>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Physics/PhysicsTransfer.h"
#include "Runtime/Physics/PhysicsConstants.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

// The calls in this body are the stored layout: reading, writing, remapping and the type tree run
// the same sequence, so a field moved or added here changes them together.
template <class TransferFunction>
void Rigidbody::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    transfer.Transfer(m_Mass, "m_Mass");
    transfer.Transfer(m_Drag, "m_Drag");
    transfer.Transfer(m_AngularDrag, "m_AngularDrag");
    transfer.Transfer(m_UseGravity, "m_UseGravity");
    transfer.Transfer(m_IsKinematic, "m_IsKinematic");
    transfer.Transfer(m_Interpolate, "m_Interpolate");
    // Three small fields precede this point, so the stream is padded before the integers that
    // follow; without it the constraints would start off the boundary.
    transfer.Align();
    transfer.Transfer(m_Constraints, "m_Constraints");
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
}

// The header only declares the template, so these instantiations are what other translation units
// can link against.
template void Rigidbody::Transfer(BinaryReadTransfer&);
template void Rigidbody::Transfer(BinaryWriteTransfer&);
template void Rigidbody::Transfer(RemapPPtrTransfer&);
template void Rigidbody::Transfer(TypeTreeTransfer&);

void Rigidbody::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void Rigidbody::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
    // Runs after the whole body is read and changes the fields alone; the kit actor is not touched
    // here.
    SanitizeLoadedFields();
}

void Rigidbody::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Transfer(transfer);
}

void Rigidbody::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "Rigidbody", this, kNoFieldFlags);
    transfer.SetVersion(2);
    Transfer(transfer);
    transfer.EndTransfer();
}

namespace rigidbodytransfer_detail
{
// The warning is built before the assignment because it prints the old value beside the new one.
void Replace(float& field, float value, const char* name, int instanceID)
{
    WarningStringObject(FormatString("Rigidbody: stored %s %g is out of range and is replaced by %g.", name,
                                     static_cast<double>(field), static_cast<double>(value)),
                        instanceID);
    field = value;
}
}

void Rigidbody::SanitizeLoadedFields()
{
    using rigidbodytransfer_detail::Replace;
    const int id = GetInstanceID();
    // NaN compares false with everything, so the minimum test alone would let it through. Positive
    // infinity becomes 1, while negative infinity falls to the second branch and becomes the
    // minimum mass.
    if (std::isnan(m_Mass) || m_Mass == INFINITY)
        Replace(m_Mass, 1.0f, "mass", id);
    else if (m_Mass < kMinimumMass)
        Replace(m_Mass, kMinimumMass, "mass", id);
    if (!std::isfinite(m_Drag) || m_Drag < 0.0f)
        Replace(m_Drag, 0.0f, "drag", id);
    if (!std::isfinite(m_AngularDrag) || m_AngularDrag < 0.0f)
        Replace(m_AngularDrag, 0.05f, "angular drag", id);
    // The field is unsigned, so one upper bound is enough: a stored 3 becomes 0.
    if (m_Interpolate > kExtrapolate)
    {
        WarningStringObject(FormatString("Rigidbody: stored interpolation %d is unknown; none is used.", m_Interpolate), id);
        m_Interpolate = kNoInterpolation;
    }
    // This one is a signed int and needs both bounds: -1 and 3 both end as discrete.
    if (m_CollisionDetection < kDiscrete || m_CollisionDetection > kContinuousDynamic)
    {
        WarningStringObject(
            FormatString("Rigidbody: stored collision detection %d is unknown; discrete is used.", m_CollisionDetection),
            id);
        m_CollisionDetection = kDiscrete;
    }
    // Only the freeze bits exist.
    m_Constraints &= kFreezeAll;
}
