/*
 * Declares a collider that stores one unscaled radius and derives the world size on demand, so
 * creation, scale changes, bounds and the CCD skeleton share GetScaledRadius.
 */
#pragma once
// SphereCollider: a sphere of "m_Radius" around "m_Center"; the kit radius is
// the radius times the largest axis of the lossy scale, at least 0.00001.

#include "Runtime/Math/Vector3f.h"
#include "Runtime/Physics/CenteredCollider.h"

class SphereCollider : public CenteredCollider
{
public:
    static constexpr int kClassID = kSphereColliderClassID;

    explicit SphereCollider(MemoryLabel label) : CenteredCollider(label) {}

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
    // The scale shrinks or grows the skeleton relative to the scaled radius, not the stored one.
    physics3d::CCDSkeleton* CreateCCDSkeleton(float scale) const override;

    void SetRadius(float radius);
    float GetRadius() const { return m_Radius; }
    float GetScaledRadius() const;

    // Defined in the .cpp file, where the four transfer overrides instantiate it; other files
    // can't instantiate it from this header.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:

    // Zero only until Reset or a load fills it in.
    float m_Radius = 0.0f;
};

void RegisterSphereColliderClass();
