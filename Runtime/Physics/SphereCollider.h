#pragma once
// SphereCollider: a sphere of "m_Radius" around "m_Center"; the kit radius is
// the radius times the largest axis of the lossy scale, at least 0.00001.

#include "Runtime/Math/Vector3f.h"
#include "Runtime/Physics/Collider.h"

class SphereCollider : public Collider
{
public:
    static constexpr int kClassID = kSphereColliderClassID;

    explicit SphereCollider(MemoryLabel label) : Collider(label) {}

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
    bool GetRelativeToParentPose(const Transform& own, const Transform& body, physics3d::Mat34& pose) const override;
    void TransformChanged(int changeMask) override;
    void SetPoseOnStaticActor() override;
    physics3d::CCDSkeleton* CreateCCDSkeleton(float scale) const override;

    void SetRadius(float radius);
    float GetRadius() const { return m_Radius; }
    void SetCenter(const Vector3f& center);
    const Vector3f& GetCenter() const { return m_Center; }
    float GetScaledRadius() const;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

protected:
    void GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) const override;

private:

    float m_Radius = 0.0f;
    Vector3f m_Center;
};

void RegisterSphereColliderClass();
