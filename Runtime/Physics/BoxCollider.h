#pragma once
// BoxCollider: a box of full edge lengths "m_Size" around "m_Center", both in
// the transform's local units; the kit's half extents follow the lossy scale.

#include "Runtime/Math/Vector3f.h"
#include "Runtime/Physics/CenteredCollider.h"

class BoxCollider : public CenteredCollider
{
public:
    static constexpr int kClassID = kBoxColliderClassID;

    explicit BoxCollider(MemoryLabel label) : CenteredCollider(label) {}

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
    physics3d::CCDSkeleton* CreateCCDSkeleton(float scale) const override;

    void SetSize(const Vector3f& size);
    const Vector3f& GetSize() const { return m_Size; }
    // abs(size × lossy scale × 0.5) per axis.
    Vector3f GetScaledHalfExtents() const;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:

    Vector3f m_Size;
};

void RegisterBoxColliderClass();
