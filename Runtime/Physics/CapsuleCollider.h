#pragma once
// CapsuleCollider: a capsule of "m_Radius" and total height "m_Height" along
// the axis "m_Direction" (0 X, 1 Y, 2 Z) around "m_Center". Whatever the
// direction, the height scales with the Y scale and the radius with the
// larger of the X and Z scales.

#include "Runtime/Math/Vector3f.h"
#include "Runtime/Physics/CenteredCollider.h"

class CapsuleCollider : public CenteredCollider
{
public:
    static constexpr int kClassID = kCapsuleColliderClassID;

    explicit CapsuleCollider(MemoryLabel label) : CenteredCollider(label) {}

    void Reset() override;
    void ResetToContextDefaults() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    void Create(Rigidbody* ignoreBody) override;
    void ScaleChanged() override;
    AABB GetBounds() const override;
    void SetPoseOnStaticActor() override;
    physics3d::CCDSkeleton* CreateCCDSkeleton(float scale) const override;

    void SetRadius(float radius);
    float GetRadius() const { return m_Radius; }
    void SetHeight(float height);
    float GetHeight() const { return m_Height; }
    void SetDirection(int direction);
    int GetDirection() const { return m_Direction; }

    // The kit's radius and its height between the cap centres.
    float GetScaledRadius() const;
    float GetScaledHeight() const;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

protected:
    void GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) const override;

private:

    float m_Radius = 0.5f;
    float m_Height = 1.0f;
    int m_Direction = 1;
};

void RegisterCapsuleColliderClass();
