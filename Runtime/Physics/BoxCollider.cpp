#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsConstants.h"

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

namespace boxcollider_detail
{
// Triangles of the eight corners: x = +a for corners 0-3, y = +b when bit 1
// is set, z = +c when bit 0 is set.
const uint32_t kBoxSkeletonTriangles[12 * 3] = {0, 1, 3, 0, 3, 2, 3, 7, 6, 3, 6, 2, 1, 5, 7, 1, 7, 3,
                                             4, 6, 7, 4, 7, 5, 1, 0, 4, 5, 1, 4, 4, 0, 2, 4, 2, 6};
}

void BoxCollider::Reset()
{
    Collider::Reset();
    m_Size = Vector3f(1, 1, 1);
    m_Center = Vector3f(0, 0, 0);
}

void BoxCollider::ResetToContextDefaults()
{
    Collider::ResetToContextDefaults();
    Vector3f center, extents;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->CalculateLocalAABB(center, extents))
    {
        SetSize(extents * 2.0f);
        SetCenter(center);
    }
    else
    {
        SetSize(Vector3f(1, 1, 1));
        SetCenter(Vector3f(0, 0, 0));
    }
}

void BoxCollider::AwakeFromLoad(AwakeFromLoadMode mode)
{
    if (m_Shape != nullptr)
    {
        SetSize(m_Size);
        SetCenter(m_Center);
    }
    Collider::AwakeFromLoad(mode);
}

Vector3f BoxCollider::GetScaledHalfExtents() const
{
    Transform* transform = GetTransformPtr();
    Vector3f scale = transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f(1, 1, 1);
    return Abs(Scale(m_Size, scale) * 0.5f);
}

void BoxCollider::Create(Rigidbody* ignoreBody)
{
    if (m_Shape != nullptr)
        Cleanup();
    physics3d::BoxShapeDesc desc;
    desc.dimensions = ToKit(GetScaledHalfExtents());
    FinalizeCreate(desc, true, ignoreBody);
}

void BoxCollider::ScaleChanged()
{
    if (m_Shape == nullptr)
        return;
    m_Shape->setDimensions(ToKit(GetScaledHalfExtents()));
    UpdateCCDSkeleton();
}

void BoxCollider::SetSize(const Vector3f& size)
{
    if (!StoreSize(m_Size, size, "size"))
        return;
    m_Shape->setDimensions(ToKit(GetScaledHalfExtents()));
    ShapeResized();
}

physics3d::CCDSkeleton* BoxCollider::CreateCCDSkeleton(float scale) const
{
    const Vector3f half = GetScaledHalfExtents() * scale;
    float points[8 * 3];
    for (int i = 0; i < 8; ++i)
    {
        points[i * 3 + 0] = i < 4 ? half.x : -half.x;
        points[i * 3 + 1] = (i & 2) ? half.y : -half.y;
        points[i * 3 + 2] = (i & 1) ? half.z : -half.z;
    }
    return MakeSkeleton(points, 8, boxcollider_detail::kBoxSkeletonTriangles, 12);
}

template <class TransferFunction>
void BoxCollider::Transfer(TransferFunction& transfer)
{
    Collider::Transfer(transfer);
    TransferVector3(transfer, m_Size, "m_Size", kEditableFieldFlags);
    TransferVector3(transfer, m_Center, "m_Center");
}

void BoxCollider::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void BoxCollider::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
    if (!IsFiniteVector(m_Size))
    {
        WarningStringObject("BoxCollider: the stored size is infinity or nan; (1, 1, 1) is used.", GetInstanceID());
        m_Size = Vector3f(1, 1, 1);
    }
    ResetStoredCenterIfNotFinite();
}

void BoxCollider::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Transfer(transfer);
}

void BoxCollider::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "BoxCollider", this, kNoFieldFlags);
    transfer.SetVersion(2);
    Transfer(transfer);
    transfer.EndTransfer();
}

namespace boxcollider_detail
{
void RegisterClass()
{
    RegisterBaseClassIfMissing(kColliderClassID);
    Object::RegisterClass(kBoxColliderClassID, kColliderClassID, "BoxCollider", sizeof(BoxCollider),
                          ProduceObject<BoxCollider>, false);
}
}

void RegisterBoxColliderClass()
{
    RegisterClassCallbacks(kBoxColliderClassID, boxcollider_detail::RegisterClass, nullptr, nullptr, nullptr);
}
