#pragma once
// RaycastCollider: a ray of "m_Length" hanging half a length below
// "m_Center", made as a capsule of almost no radius (0.05 as a trigger). It
// never changes its body's mass and is not re-created when its parent changes.

#include "Runtime/Math/Vector3f.h"
#include "Runtime/Physics/Collider.h"

class RaycastCollider : public Collider
{
public:
    static constexpr int kClassID = kRaycastColliderClassID;

    explicit RaycastCollider(MemoryLabel label) : Collider(label) {}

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
    bool GetRelativeToParentPose(const Transform& own, const Transform& body, physics3d::Mat34& pose) const override;
    void TransformChanged(int changeMask) override;
    void SetPoseOnStaticActor() override;

    void SetLength(float length);
    float GetLength() const { return m_Length; }
    void SetCenter(const Vector3f& center);
    const Vector3f& GetCenter() const { return m_Center; }
    float GetScaledLength() const;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

protected:
    void GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) const override;

private:

    Vector3f m_Center;
    float m_Length = 0.0f;
};

void RegisterRaycastColliderClass();
