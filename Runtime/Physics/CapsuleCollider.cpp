#include "Runtime/Physics/CapsuleCollider.h"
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
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace capsulecollider_detail
{
constexpr float kSinCos45 = 0.70710677f;
const uint32_t kCapsuleSkeletonTriangles[16 * 3] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 1, 5, 6, 1, 6, 2, 2, 6, 7, 2, 7, 3,
                                             3, 7, 8, 3, 8, 4, 4, 8, 5, 4, 5, 1, 9, 6, 5, 9, 7, 6, 9, 8, 7, 9, 5, 8};

// Lays the kit capsule, which runs along its Y axis, on the chosen axis.
Quaternionf DirectionTurn(int direction)
{
    if (direction == 0)
        return Quaternionf(0, 0, kSinCos45, kSinCos45);
    if (direction == 2)
        return Quaternionf(kSinCos45, 0, 0, kSinCos45);
    return Quaternionf(1, 0, 0, kHalfTurnW);
}
}

using namespace capsulecollider_detail;

void CapsuleCollider::Reset()
{
    Collider::Reset();
    m_Radius = 0.5f;
    m_Height = 1.0f;
    m_Direction = 1;
    m_Center = Vector3f(0, 0, 0);
}

void CapsuleCollider::ResetToContextDefaults()
{
    Collider::ResetToContextDefaults();
    Vector3f center, extents;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->CalculateLocalAABB(center, extents))
    {
        SetRadius(std::max(extents.x, extents.z));
        SetHeight(extents.y * 2.0f);
        SetCenter(center);
    }
    else
    {
        SetRadius(0.5f);
        SetHeight(1.0f);
        SetCenter(Vector3f(0, 0, 0));
    }
}

void CapsuleCollider::AwakeFromLoad(AwakeFromLoadMode mode)
{
    if (m_Shape != nullptr)
    {
        SetRadius(m_Radius);
        SetHeight(m_Height);
        SetCenter(m_Center);
        TransformChanged(kColliderGeometryChanged);
    }
    Collider::AwakeFromLoad(mode);
}

namespace capsulecollider_detail
{
// The larger of |scale.x| and |scale.z|, and |scale.y|.
void RadiusAndHeightScale(const Transform* transform, float& radiusScale, float& heightScale)
{
    Vector3f scale = transform != nullptr ? Abs(transform->GetWorldScaleLossy()) : Vector3f(1, 1, 1);
    radiusScale = std::max(scale.x, scale.z);
    heightScale = scale.y;
}
}

float CapsuleCollider::GetScaledRadius() const
{
    float radiusScale, heightScale;
    RadiusAndHeightScale(GetTransformPtr(), radiusScale, heightScale);
    return std::max(m_Radius * radiusScale, kMinimumColliderSize);
}

float CapsuleCollider::GetScaledHeight() const
{
    float radiusScale, heightScale;
    RadiusAndHeightScale(GetTransformPtr(), radiusScale, heightScale);
    const float radius = m_Radius * radiusScale;
    const float total = std::max(std::fabs(m_Height * heightScale), kMinimumColliderSize);
    return std::max(total - 2.0f * radius, kMinimumColliderSize);
}

void CapsuleCollider::Create(Rigidbody* ignoreBody)
{
    if (m_Shape != nullptr)
        Cleanup();
    physics3d::CapsuleShapeDesc desc;
    desc.radius = GetScaledRadius();
    desc.height = GetScaledHeight();
    desc.flags = 0;
    FinalizeCreate(desc, true, ignoreBody);
}

void CapsuleCollider::ScaleChanged()
{
    if (m_Shape == nullptr)
        return;
    m_Shape->setRadius(GetScaledRadius());
    m_Shape->setHeight(GetScaledHeight());
    UpdateCCDSkeleton();
}

void CapsuleCollider::SetRadius(float radius)
{
    if (!StoreSize(m_Radius, radius, "radius"))
        return;
    // The kit height keeps its value until the next scale change or re-creation.
    m_Shape->setRadius(GetScaledRadius());
    ShapeResized();
}

void CapsuleCollider::SetHeight(float height)
{
    if (!StoreSize(m_Height, height, "height"))
        return;
    m_Shape->setHeight(GetScaledHeight());
    ShapeResized();
}

void CapsuleCollider::SetDirection(int direction)
{
    m_Direction = direction;
    TransformChanged(kColliderGeometryChanged);
}

void CapsuleCollider::GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) const
{
    CenteredCollider::GetShapeWorldPose(position, rotation);
    rotation = rotation * DirectionTurn(m_Direction);
}

AABB CapsuleCollider::GetBounds() const
{
    if (m_Shape == nullptr)
        return Collider::GetBounds();
    Vector3f position;
    Quaternionf rotation;
    GetShapeWorldPose(position, rotation);
    const float halfHeight = GetScaledHeight() * 0.5f;
    Vector3f top = position + RotateVectorByQuat(rotation, Vector3f(0, halfHeight, 0));
    Vector3f bottom = position + RotateVectorByQuat(rotation, Vector3f(0, -halfHeight, 0));
    AABB box(top, Vector3f(0, 0, 0));
    box.Encapsulate(bottom);
    const float radius = GetScaledRadius();
    box.extents = box.extents + Vector3f(radius, radius, radius);
    return box;
}

void CapsuleCollider::SetPoseOnStaticActor()
{
    MoveStaticActorToShapePose();
}

physics3d::CCDSkeleton* CapsuleCollider::CreateCCDSkeleton(float scale) const
{
    const float a = GetScaledRadius() * scale;
    const float b = GetScaledHeight() * scale;
    const float points[10 * 3] = {0,  -a - b, 0, -a, -b, 0,  0, -b, -a, a, -b, 0, 0, -b,    a,
                                  -a, b,      0, 0,  b,  -a, a, b,  0,  0, b,  a, 0, a + b, 0};
    return MakeSkeleton(points, 10, kCapsuleSkeletonTriangles, 16);
}

template <class TransferFunction>
void CapsuleCollider::Transfer(TransferFunction& transfer)
{
    Collider::Transfer(transfer);
    transfer.Transfer(m_Radius, "m_Radius", kEditableFieldFlags);
    transfer.Transfer(m_Height, "m_Height", kEditableFieldFlags);
    transfer.Transfer(m_Direction, "m_Direction");
    TransferVector3(transfer, m_Center, "m_Center");
}

void CapsuleCollider::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void CapsuleCollider::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
    if (!std::isfinite(m_Radius) || !std::isfinite(m_Height))
    {
        WarningStringObject("CapsuleCollider: the stored radius or height is infinity or nan; 0.5 and 1 are used.",
                            GetInstanceID());
        m_Radius = 0.5f;
        m_Height = 1.0f;
    }
    ResetStoredCenterIfNotFinite();
}

void CapsuleCollider::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Transfer(transfer);
}

void CapsuleCollider::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "CapsuleCollider", this, kNoFieldFlags);
    transfer.SetVersion(1);
    Transfer(transfer);
    transfer.EndTransfer();
}

namespace capsulecollider_detail
{
void RegisterClass()
{
    RegisterBaseClassIfMissing(kColliderClassID);
    Object::RegisterClass(kCapsuleColliderClassID, kColliderClassID, "CapsuleCollider", sizeof(CapsuleCollider),
                          ProduceObject<CapsuleCollider>, false);
}
}

void RegisterCapsuleColliderClass()
{
    RegisterClassCallbacks(kCapsuleColliderClassID, capsulecollider_detail::RegisterClass, nullptr, nullptr, nullptr);
}
