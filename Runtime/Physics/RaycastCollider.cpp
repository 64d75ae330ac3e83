/*
 * Keeps a centre and a length and turns them into a thin capsule shape that stands in for a ray.
 * Create builds the shape from the two fields, and GetShapeWorldPose derives where it sits. While
 * a shape exists, SetLength and SetCenter pass changes on to it at once; without one they just
 * store the value for the next Create. The four kinds of serialization share one Transfer
 * template, and reading adds a check for values that are not finite.
 */
#include "Runtime/Physics/RaycastCollider.h"
#include "Runtime/Physics/PhysicsConstants.h"

#include <algorithm>
#include <cmath>

#include "Platform/Physics3D/Actor.h"
#include "Platform/Physics3D/Shape.h"
#include "Platform/Physics3D/ShapeDesc.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsTransfer.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace raycastcollider_detail
{
constexpr float kRayRadius = 0.00001f;
constexpr float kTriggerRayRadius = 0.05f;
}

using namespace raycastcollider_detail;

void RaycastCollider::Reset()
{
    Collider::Reset();
    m_Center = Vector3f(0, 0, 0);
    m_Length = 1.0f;
}

void RaycastCollider::ResetToContextDefaults()
{
    Collider::ResetToContextDefaults();
    Vector3f center, extents;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->CalculateLocalAABB(center, extents))
    {
        // SetLength comes before SetCenter because the latter asks for a new pose, and the pose
        // depends on m_Length. With an extents.y of 0.9 the ray is 0.9 long and starts at the
        // box's centre.
        SetLength(extents.y);
        SetCenter(center);
    }
    else
    {
        SetLength(1.0f);
        SetCenter(Vector3f(0, 0, 0));
    }
}

void RaycastCollider::AwakeFromLoad(AwakeFromLoadMode mode)
{
    // Loading writes the fields without touching an existing shape, so they are pushed through the
    // setters here.
    if (m_Shape != nullptr)
    {
        SetLength(m_Length);
        SetCenter(m_Center);
    }
    Collider::AwakeFromLoad(mode);
}

// The sign of the scale is dropped: a length of 2 under a Y scale of -1.5 gives 3. Results below
// kMinimumColliderSize are raised to it, and without a transform the scale counts as 1.
float RaycastCollider::GetScaledLength() const
{
    Transform* transform = GetTransformPtr();
    float scaleY = transform != nullptr ? transform->GetWorldScaleLossy().y : 1.0f;
    return std::max(std::fabs(m_Length * scaleY), kMinimumColliderSize);
}

void RaycastCollider::Create(Rigidbody* ignoreBody)
{
    if (m_Shape != nullptr)
        Cleanup();
    physics3d::CapsuleShapeDesc desc;
    // The radius is fixed when the shape is built and ScaleChanged updates just the height, so a
    // changed trigger state needs another Create to show in it.
    desc.radius = GetIsTrigger() ? kTriggerRayRadius : kRayRadius;
    desc.height = GetScaledLength();
    desc.flags = physics3d::kCapsuleSweptShape;
    FinalizeCreate(desc, true, ignoreBody);
}

void RaycastCollider::ScaleChanged()
{
    if (m_Shape != nullptr)
        m_Shape->setHeight(GetScaledLength());
}

void RaycastCollider::SetLength(float length)
{
    if (!CheckFinite(length, "length"))
        return;
    m_Length = length;
    if (m_Shape != nullptr)
        m_Shape->setHeight(GetScaledLength());
}

void RaycastCollider::SetCenter(const Vector3f& center)
{
    if (!CheckFinite(center, "center"))
        return;
    m_Center = center;
    if (m_Shape != nullptr)
        TransformChanged(kPositionChanged | kRotationChanged);
}

void RaycastCollider::GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) const
{
    Transform* transform = GetTransformPtr();
    // The capsule is posed by its middle, half a length below m_Center: centre (0, 0, 0) and
    // length 2 give (0, -1, 0), a span from y 0 to -2. The length is unscaled here because
    // TransformPoint applies the scale.
    Vector3f local(m_Center.x, m_Center.y - m_Length * 0.5f, m_Center.z);
    position = transform != nullptr ? transform->TransformPoint(local) : local;
    Quaternionf world = transform != nullptr ? transform->GetRotation() : Quaternionf::identity();
    rotation = world * Quaternionf(1, 0, 0, kHalfTurnW);
}

bool RaycastCollider::GetRelativeToParentPose(const Transform&, const Transform& body, physics3d::Mat34& pose) const
{
    return ShapePoseRelativeTo(body, pose);
}

void RaycastCollider::SetPoseOnStaticActor()
{
    MoveStaticActorToShapePose();
}

void RaycastCollider::TransformChanged(int changeMask)
{
    // Unlike the other shapes: no re-creation on a parent change, no mass update.
    FollowTransform(changeMask, false);
}

template <class TransferFunction>
void RaycastCollider::Transfer(TransferFunction& transfer)
{
    // This order is the stored layout, for reading and writing alike.
    Collider::Transfer(transfer);
    TransferVector3(transfer, m_Center, "m_Center", kEditableFieldFlags);
    transfer.Transfer(m_Length, "m_Length", kEditableFieldFlags);
}

void RaycastCollider::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void RaycastCollider::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
    // Reading bypasses the setters and their checks. One bad value resets both fields, so an
    // infinite length also discards a good centre.
    if (!std::isfinite(m_Length) || !IsFiniteVector(m_Center))
    {
        WarningStringObject("RaycastCollider: a stored value is infinity or nan; the defaults are used.",
                            GetInstanceID());
        m_Length = 1.0f;
        m_Center = Vector3f(0, 0, 0);
    }
}

void RaycastCollider::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Transfer(transfer);
}

void RaycastCollider::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "RaycastCollider", this, kNoFieldFlags);
    transfer.SetVersion(1);
    Transfer(transfer);
    transfer.EndTransfer();
}

namespace raycastcollider_detail
{
void RegisterClass()
{
    // The base class has to be known before this class names it as its parent.
    RegisterBaseClassIfMissing(kColliderClassID);
    Object::RegisterClass(kRaycastColliderClassID, kColliderClassID, "RaycastCollider", sizeof(RaycastCollider),
                          ProduceObject<RaycastCollider>, false);
}
}

void RegisterRaycastColliderClass()
{
    RegisterClassCallbacks(kRaycastColliderClassID, raycastcollider_detail::RegisterClass, nullptr, nullptr, nullptr);
}
