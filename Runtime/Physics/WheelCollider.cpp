/*
 * Keeps a wheel's stored settings and the kit's wheel shape in step. Create packs all the fields
 * into one descriptor for a new shape; after that, each setter checks its value, stores it, writes
 * it to the live shape if there is one and wakes the body. Radius and suspension distance are
 * stored unscaled and multiplied by the transform's y scale on the way to the shape, so a scale
 * change sends both again. Transfer fills the fields directly, past the setters, which is why
 * reading ends in SanitizeStored and AwakeFromLoad pushes the fields through the setters.
 */
#include "Runtime/Physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "Platform/Physics3D/Actor.h"
#include "Platform/Physics3D/Shape.h"
#include "Platform/Physics3D/WheelShape.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/PhysicsConstants.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsTransfer.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace wheelcollider_detail
{
// The frictionless material the physics manager makes with the scene.
constexpr physics3d::MaterialIndex kWheelMaterialIndex = 2;
constexpr float kWakeCounter = 0.4f;
// Both slip inputs are flagged as velocities, so the slip fields of the friction curves are read
// on that basis.
constexpr int kWheelFlags = physics3d::kWheelInputLateralSlipVelocity | physics3d::kWheelInputLongitudalSlipVelocity;
constexpr int32_t kWheelEnabledFieldFlags = 0x101;

physics3d::TireFunctionDesc ToTire(const WheelFrictionCurve& curve)
{
    physics3d::TireFunctionDesc desc;
    desc.extremumSlip = curve.extremumSlip;
    desc.extremumValue = curve.extremumValue;
    desc.asymptoteSlip = curve.asymptoteSlip;
    desc.asymptoteValue = curve.asymptoteValue;
    desc.stiffnessFactor = curve.stiffnessFactor;
    return desc;
}

// The names differ on the two sides: targetPosition goes into the kit's targetValue.
physics3d::SpringDesc ToSpring(const JointSpring& spring)
{
    physics3d::SpringDesc desc;
    desc.spring = spring.spring;
    desc.damper = spring.damper;
    desc.targetValue = spring.targetPosition;
    return desc;
}

// Start values until Reset replaces them with the WheelFrictionCurve defaults. The scaling differs
// but the products agree: 0.02 × 1000000 = 20000 and 0.01 × 1000000 = 10000, the default forces at
// stiffness 1.
WheelFrictionCurve ConstructionCurve()
{
    WheelFrictionCurve curve;
    curve.extremumValue = 0.02f;
    curve.asymptoteValue = 0.01f;
    curve.stiffnessFactor = 1000000.0f;
    return curve;
}

// Shared by both curves and by every transfer direction. The order of the calls is the stored
// layout, so moving one changes how existing data is read.
template <class TransferFunction>
void TransferCurve(TransferFunction& transfer, WheelFrictionCurve& curve, const char* name)
{
    BeginStructTransfer(transfer, name, "WheelFrictionCurve", &curve);
    transfer.Transfer(curve.extremumSlip, "extremumSlip", kEditableFieldFlags);
    transfer.Transfer(curve.extremumValue, "extremumValue", kEditableFieldFlags);
    transfer.Transfer(curve.asymptoteSlip, "asymptoteSlip", kEditableFieldFlags);
    transfer.Transfer(curve.asymptoteValue, "asymptoteValue", kEditableFieldFlags);
    transfer.Transfer(curve.stiffnessFactor, "stiffnessFactor", kEditableFieldFlags);
    EndStructTransfer(transfer);
}

// One infinity or NaN in any of the five fields rejects the whole curve, both in the friction
// setters and after loading.
bool IsFiniteCurve(const WheelFrictionCurve& c)
{
    return std::isfinite(c.extremumSlip) && std::isfinite(c.extremumValue) && std::isfinite(c.asymptoteSlip) &&
           std::isfinite(c.asymptoteValue) && std::isfinite(c.stiffnessFactor);
}
}  // namespace wheelcollider_detail

using namespace wheelcollider_detail;

// Exact comparison without tolerance; a curve holding NaN is not equal even to itself.
bool WheelFrictionCurve::operator==(const WheelFrictionCurve& other) const
{
    return extremumSlip == other.extremumSlip && extremumValue == other.extremumValue &&
           asymptoteSlip == other.asymptoteSlip && asymptoteValue == other.asymptoteValue &&
           stiffnessFactor == other.stiffnessFactor;
}

WheelCollider::WheelCollider(MemoryLabel label)
    : Collider(label), m_ForwardFriction(ConstructionCurve()), m_SidewaysFriction(ConstructionCurve())
{
}

// Writes the fields directly and leaves a live shape untouched. SanitizeStored relies on this to
// restore defaults in the middle of a read.
void WheelCollider::Reset()
{
    Collider::Reset();
    m_Center = Vector3f(0, 0, 0);
    m_Radius = 1.0f;
    m_SuspensionDistance = 0.1f;
    m_SuspensionSpring = JointSpring();
    m_SuspensionSpring.spring = 1.0f;
    m_Mass = 1.0f;
    m_ForwardFriction = WheelFrictionCurve();
    m_SidewaysFriction = WheelFrictionCurve();
}

// Fits the wheel to the object's local bounds: extents.y of 0.5 gives radius 0.5 and suspension
// distance 0.05. Without bounds it uses the same centre, radius and distance as Reset. It goes
// through the setters, so an existing shape follows at once.
void WheelCollider::ResetToContextDefaults()
{
    Collider::ResetToContextDefaults();
    Vector3f center, extents;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->CalculateLocalAABB(center, extents))
    {
        SetCenter(center);
        SetRadius(extents.y);
        SetSuspensionDistance(extents.y * 0.1f);
    }
    else
    {
        SetCenter(Vector3f(0, 0, 0));
        SetRadius(1.0f);
        SetSuspensionDistance(0.1f);
    }
    SetForwardFriction(WheelFrictionCurve());
    SetSidewaysFriction(WheelFrictionCurve());
}

void WheelCollider::AwakeFromLoad(AwakeFromLoadMode mode)
{
    // Loading changed the fields behind the shape's back, so each one is sent again through its
    // setter. Without a shape there is nothing to update, since Create reads the fields itself.
    if (m_Shape != nullptr)
    {
        SetCenter(m_Center);
        SetRadius(m_Radius);
        SetSuspensionDistance(m_SuspensionDistance);
        SetSuspensionSpring(m_SuspensionSpring);
        SetForwardFriction(m_ForwardFriction);
        SetSidewaysFriction(m_SidewaysFriction);
        SetMass(m_Mass);
    }
    Collider::AwakeFromLoad(mode);
}

// The absolute value makes a mirrored scale harmless: radius 0.5 at y = -2 gives 1.0. A zero scale
// or radius gives the minimum, 0.00001, so the kit is not handed a zero size. Without a transform
// the scale counts as 1.
float WheelCollider::GetScaledRadius() const
{
    Transform* transform = GetTransformPtr();
    const float y = transform != nullptr ? transform->GetWorldScaleLossy().y : 1.0f;
    return std::max(std::fabs(m_Radius * y), kMinimumColliderSize);
}

float WheelCollider::GetScaledSuspensionTravel() const
{
    Transform* transform = GetTransformPtr();
    const float y = transform != nullptr ? transform->GetWorldScaleLossy().y : 1.0f;
    return std::max(std::fabs(m_SuspensionDistance * y), kMinimumColliderSize);
}

void WheelCollider::Create(Rigidbody* ignoreBody)
{
    // The old shape goes before the body check, so a wheel that has lost its body ends up with no
    // shape instead of keeping a stale one.
    if (m_Shape != nullptr)
        Cleanup();
    // ignoreBody is passed to the search here and to FinalizeCreate below, so both steps leave out
    // the same body.
    if (FindNewAttachedRigidbody(ignoreBody) == nullptr)
    {
        ErrorStringObject("WheelCollider requires an attached Rigidbody to function.", GetInstanceID());
        return;
    }
    physics3d::WheelShapeDesc desc;
    desc.radius = GetScaledRadius();
    desc.suspensionTravel = GetScaledSuspensionTravel();
    desc.suspension = ToSpring(m_SuspensionSpring);
    desc.longitudalTireForceFunction = ToTire(m_ForwardFriction);
    desc.lateralTireForceFunction = ToTire(m_SidewaysFriction);
    // m_Mass can come straight from stored data, without the clamp in SetMass, so a tiny or zero
    // mass is caught before the division. 100000 is the inverse of the minimum, 0.00001.
    desc.inverseWheelMass = m_Mass < kMinimumColliderSize ? 100000.0f : 1.0f / m_Mass;
    desc.wheelFlags = kWheelFlags;
    desc.materialIndex = kWheelMaterialIndex;
    FinalizeCreate(desc, false, ignoreBody);
}

void WheelCollider::WakeBody()
{
    if (m_Shape != nullptr)
        m_Shape->getActor().wakeUp(kWakeCounter);
}

// Both sizes depend on the y scale, so both are sent again; the stored, unscaled fields do not
// change.
void WheelCollider::ScaleChanged()
{
    if (m_Shape == nullptr)
        return;
    m_Shape->setRadius(GetScaledRadius());
    // The suspension setter exists only on the wheel type, and isWheel gives that typed pointer,
    // or null for another kind of shape.
    if (physics3d::WheelShape* wheel = m_Shape->isWheel())
        wheel->setSuspensionTravel(GetScaledSuspensionTravel());
    WakeBody();
}

void WheelCollider::SetCenter(const Vector3f& center)
{
    if (!CheckFinite(center, "center"))
        return;
    // Stored even without a shape, so a later Create picks it up.
    m_Center = center;
    // The centre reaches the shape only as part of its pose, so the change is handled as a move.
    // The scale bit is left out because the sizes stay the same.
    if (m_Shape != nullptr)
        TransformChanged(kPositionChanged | kRotationChanged);
}

void WheelCollider::SetRadius(float radius)
{
    // The code below uses m_Shape without a check, so a true result from StoreSize must mean that
    // a shape exists. The scaled value is computed after the store, because GetScaledRadius reads
    // m_Radius.
    if (!StoreSize(m_Radius, radius, "radius"))
        return;
    m_Shape->setRadius(GetScaledRadius());
    WakeBody();
}

void WheelCollider::SetSuspensionDistance(float distance)
{
    if (!StoreSize(m_SuspensionDistance, distance, "suspensionDistance"))
        return;
    if (physics3d::WheelShape* wheel = m_Shape->isWheel())
        wheel->setSuspensionTravel(GetScaledSuspensionTravel());
    WakeBody();
}

void WheelCollider::SetSuspensionSpring(const JointSpring& spring)
{
    // All three parts are checked before anything is stored, so a rejected spring leaves the old
    // one whole.
    if (!CheckFinite(spring.spring, "suspensionSpring") || !CheckFinite(spring.damper, "suspensionSpring") ||
        !CheckFinite(spring.targetPosition, "suspensionSpring"))
        return;
    m_SuspensionSpring = spring;
    if (m_Shape == nullptr)
        return;
    if (physics3d::WheelShape* wheel = m_Shape->isWheel())
        wheel->setSuspension(ToSpring(spring));
    WakeBody();
}

void WheelCollider::SetMass(float mass)
{
    if (!CheckFinite(mass, "mass"))
        return;
    // A value that differs from the stored one is raised to at least 0.00001, so SetMass(0) stores
    // 0.00001.
    if (mass != m_Mass)
        m_Mass = std::max(mass, kMinimumColliderSize);
    if (m_Shape == nullptr)
        return;
    if (physics3d::WheelShape* wheel = m_Shape->isWheel())
        wheel->setInverseWheelMass(1.0f / m_Mass);
    WakeBody();
}

void WheelCollider::SetForwardFriction(const WheelFrictionCurve& curve)
{
    // Checked as a whole before the assignment, so a bad curve changes neither the field nor the
    // shape.
    if (!IsFiniteCurve(curve))
    {
        ErrorStringObject("WheelCollider.forwardFriction: a value is infinity or nan and is ignored.", GetInstanceID());
        return;
    }
    m_ForwardFriction = curve;
    if (m_Shape == nullptr)
        return;
    // Forward friction drives the kit's longitudinal function; sideways friction drives the
    // lateral one. Create uses the same pairing.
    if (physics3d::WheelShape* wheel = m_Shape->isWheel())
        wheel->setLongitudalTireForceFunction(ToTire(curve));
    WakeBody();
}

void WheelCollider::SetSidewaysFriction(const WheelFrictionCurve& curve)
{
    if (!IsFiniteCurve(curve))
    {
        ErrorStringObject("WheelCollider.sidewaysFriction: a value is infinity or nan and is ignored.",
                          GetInstanceID());
        return;
    }
    m_SidewaysFriction = curve;
    if (m_Shape == nullptr)
        return;
    if (physics3d::WheelShape* wheel = m_Shape->isWheel())
        wheel->setLateralTireForceFunction(ToTire(curve));
    WakeBody();
}

void WheelCollider::GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) const
{
    Transform* transform = GetTransformPtr();
    // TransformPoint takes the centre from local to world space, so the centre moves with the
    // object's transform. Without a transform the local centre serves as the world position.
    position = transform != nullptr ? transform->TransformPoint(m_Center) : m_Center;
    rotation = transform != nullptr ? transform->GetRotation() : Quaternionf::identity();
}

bool WheelCollider::GetRelativeToParentPose(const Transform&, const Transform& body, physics3d::Mat34& pose) const
{
    return ShapePoseRelativeTo(body, pose);
}

void WheelCollider::SetPoseOnStaticActor()
{
    PlaceShapeOnStaticActor();
}

// A parent change does not move a wheel to another body, and wheels leave the body's mass alone.
void WheelCollider::TransformChanged(int changeMask)
{
    Transform* transform = GetTransformPtr();
    if (m_Shape == nullptr || transform == nullptr)
        return;
    // With a body the pose is set relative to the body's own transform, which may belong to
    // another object than the wheel's. Without one, the shape is placed on the static actor.
    if (Rigidbody* body = GetRigidbody())
    {
        Transform* bodyTransform = static_cast<Transform*>(body->GetGameObject().QueryTransform());
        physics3d::Mat34 pose;
        if (bodyTransform != nullptr && GetRelativeToParentPose(*transform, *bodyTransform, pose))
            m_Shape->setLocalPose(pose);
    }
    else
        SetPoseOnStaticActor();
    // Position and rotation changes leave the sizes alone, so they are sent again only when the
    // scale bit is set.
    if ((changeMask & kScaleChanged) != 0)
        ScaleChanged();
    WakeBody();
}

// One routine serves reading, writing, reference remapping and the type tree, which keeps their
// layouts the same. The order is the stored format: a field added or moved here shifts everything
// after it.
template <class TransferFunction>
void WheelCollider::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    TransferVector3(transfer, m_Center, "m_Center");
    transfer.Transfer(m_Radius, "m_Radius", kEditableFieldFlags);
    transfer.Transfer(m_SuspensionDistance, "m_SuspensionDistance", kEditableFieldFlags);
    // The spring is written out field by field under its type name, so its three floats sit in the
    // layout between the distance and the mass.
    BeginStructTransfer(transfer, "m_SuspensionSpring", "JointSpring", &m_SuspensionSpring, kEditableFieldFlags);
    transfer.Transfer(m_SuspensionSpring.spring, "spring");
    transfer.Transfer(m_SuspensionSpring.damper, "damper");
    transfer.Transfer(m_SuspensionSpring.targetPosition, "targetPosition");
    EndStructTransfer(transfer);
    transfer.Transfer(m_Mass, "m_Mass", kEditableFieldFlags);
    TransferCurve(transfer, m_ForwardFriction, "m_ForwardFriction");
    TransferCurve(transfer, m_SidewaysFriction, "m_SidewaysFriction");
    transfer.Transfer(EnabledField(), "m_Enabled", kWheelEnabledFieldFlags);
    transfer.Align();
}

// All or nothing: one non-finite number discards every stored setting. With radius NaN and spring
// 50, the radius becomes 1 and the spring 1 as well.
void WheelCollider::SanitizeStored()
{
    const bool finite = IsFiniteVector(m_Center) && std::isfinite(m_Radius) && std::isfinite(m_SuspensionDistance) &&
                        std::isfinite(m_SuspensionSpring.spring) && std::isfinite(m_SuspensionSpring.damper) &&
                        std::isfinite(m_SuspensionSpring.targetPosition) && std::isfinite(m_Mass) &&
                        IsFiniteCurve(m_ForwardFriction) && IsFiniteCurve(m_SidewaysFriction);
    if (finite)
        return;
    WarningStringObject("WheelCollider: a stored value is infinity or nan; the defaults are used.", GetInstanceID());
    // The enabled state was read along with the rest and has no part in the check, so it is
    // carried across the Reset.
    const bool enabled = EnabledField();
    Reset();
    EnabledField() = enabled;
}

void WheelCollider::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void WheelCollider::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
    // Must follow Transfer, as it judges the values just read. The other transfer directions do
    // not run it.
    SanitizeStored();
}

void WheelCollider::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Transfer(transfer);
}

void WheelCollider::TransferTypeTree(TypeTreeTransfer& transfer)
{
    // The fields are nested under a root node that names the class; the matching EndTransfer
    // closes it.
    transfer.BeginTransfer("Base", "WheelCollider", this, kNoFieldFlags);
    Transfer(transfer);
    transfer.EndTransfer();
}

namespace wheelcollider_detail
{
void RegisterClass()
{
    // The base has to be registered first, because the call below names it as the parent class.
    RegisterBaseClassIfMissing(kColliderClassID);
    Object::RegisterClass(kWheelColliderClassID, kColliderClassID, "WheelCollider", sizeof(WheelCollider),
                          ProduceObject<WheelCollider>, false);
}
}  // namespace wheelcollider_detail

// Passes the registration function as a callback and leaves the other three callback slots empty.
void RegisterWheelColliderClass()
{
    RegisterClassCallbacks(kWheelColliderClassID, wheelcollider_detail::RegisterClass, nullptr, nullptr, nullptr);
}
