/*
 * Keeps a kit sphere in step with a stored radius, a centre and the transform's scale. The stored
 * radius is never scaled: Create, ScaleChanged, SetRadius, GetBounds and the CCD skeleton all ask
 * GetScaledRadius for the world value, so they agree on one size. Setters reach a live shape at
 * once, while Reset and the transfer functions change only the fields; AwakeFromLoad then pushes
 * loaded fields into a shape that already exists.
 */
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics/PhysicsConstants.h"

#include <algorithm>
#include <cmath>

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

namespace spherecollider_detail
{
// Six points on the axes, eight faces.
const uint32_t kSphereSkeletonTriangles[8 * 3] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 5, 2, 1, 5, 3, 2, 5, 4, 3, 5, 1, 4};
}

using namespace spherecollider_detail;

void SphereCollider::Reset()
{
    Collider::Reset();
    m_Radius = 0.5f;
    m_Center = Vector3f(0, 0, 0);
}

// Fits the sphere to the object's local box by its largest extent: extents (1, 2, 0.5) give radius
// 2. Without a box it falls back to the values of Reset, but through the setters, so a live shape
// follows.
void SphereCollider::ResetToContextDefaults()
{
    Collider::ResetToContextDefaults();
    Vector3f center, extents;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->CalculateLocalAABB(center, extents))
    {
        SetRadius(std::max(extents.x, std::max(extents.y, extents.z)));
        SetCenter(center);
    }
    else
    {
        SetRadius(0.5f);
        SetCenter(Vector3f(0, 0, 0));
    }
}

void SphereCollider::AwakeFromLoad(AwakeFromLoadMode mode)
{
    if (m_Shape != nullptr)
    {
        SetRadius(m_Radius);
        SetCenter(m_Center);
    }
    Collider::AwakeFromLoad(mode);
}

// Scale and radius both lose their sign, so mirrored objects keep a positive size: radius 0.5 with
// scale (2, -3, 1) gives 1.5. The lower bound keeps a zero scale from producing a zero radius.
float SphereCollider::GetScaledRadius() const
{
    Transform* transform = GetTransformPtr();
    Vector3f scale = transform != nullptr ? Abs(transform->GetWorldScaleLossy()) : Vector3f(1, 1, 1);
    float largest = std::max(scale.x, std::max(scale.y, scale.z));
    return std::max(std::fabs(m_Radius * largest), kMinimumColliderSize);
}

void SphereCollider::Create(Rigidbody* ignoreBody)
{
    // Creating again replaces the shape, so the old one is released first.
    if (m_Shape != nullptr)
        Cleanup();
    physics3d::SphereShapeDesc desc;
    desc.radius = GetScaledRadius();
    FinalizeCreate(desc, true, ignoreBody);
}

void SphereCollider::ScaleChanged()
{
    if (m_Shape == nullptr)
        return;
    m_Shape->setRadius(GetScaledRadius());
    UpdateCCDSkeleton();
}

void SphereCollider::SetRadius(float radius)
{
    // m_Shape is used below without a null check, so StoreSize may return true only while a shape
    // is live.
    if (!StoreSize(m_Radius, radius, "radius"))
        return;
    m_Shape->setRadius(GetScaledRadius());
    ShapeResized();
}

AABB SphereCollider::GetBounds() const
{
    if (m_Shape == nullptr)
        return Collider::GetBounds();
    Vector3f position;
    Quaternionf rotation;
    GetShapeWorldPose(position, rotation);
    float radius = GetScaledRadius();
    return AABB(position, Vector3f(radius, radius, radius));
}

// Builds an octahedron around the origin. Points 0 and 5 are the -y and +y ends and 1 to 4 the
// ring between them; the triangle table indexes this order, so change both together. A scaled
// radius of 1.5 with scale 0.5 puts the points 0.75 out.
physics3d::CCDSkeleton* SphereCollider::CreateCCDSkeleton(float scale) const
{
    const float r = GetScaledRadius() * scale;
    const float points[6 * 3] = {0, -r, 0, -r, 0, 0, 0, 0, -r, r, 0, 0, 0, 0, r, 0, r, 0};
    return MakeSkeleton(points, 6, kSphereSkeletonTriangles, 8);
}

template <class TransferFunction>
void SphereCollider::Transfer(TransferFunction& transfer)
{
    Collider::Transfer(transfer);
    transfer.Transfer(m_Radius, "m_Radius", kEditableFieldFlags);
    TransferVector3(transfer, m_Center, "m_Center");
}

void SphereCollider::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void SphereCollider::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
    // Only infinity and nan are replaced. A negative radius stays as stored and is made positive
    // in GetScaledRadius.
    if (!std::isfinite(m_Radius))
    {
        WarningStringObject("SphereCollider: the stored radius is infinity or nan; 0.5 is used.", GetInstanceID());
        m_Radius = 0.5f;
    }
    ResetStoredCenterIfNotFinite();
}

void SphereCollider::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Transfer(transfer);
}

void SphereCollider::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "SphereCollider", this, kNoFieldFlags);
    transfer.SetVersion(2);
    Transfer(transfer);
    transfer.EndTransfer();
}

namespace spherecollider_detail
{
void RegisterClass()
{
    RegisterBaseClassIfMissing(kColliderClassID);
    Object::RegisterClass(kSphereColliderClassID, kColliderClassID, "SphereCollider", sizeof(SphereCollider),
                          ProduceObject<SphereCollider>, false);
}
}

void RegisterSphereColliderClass()
{
    RegisterClassCallbacks(kSphereColliderClassID, spherecollider_detail::RegisterClass, nullptr, nullptr, nullptr);
}
