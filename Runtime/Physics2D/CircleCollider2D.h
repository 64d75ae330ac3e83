#pragma once
// CircleCollider2D: one circle of "m_Radius" around "m_Center" in the game
// object's local space. The centre goes into the body's frame; the radius is
// scaled by the larger of the transform's x and y world scale.

#include "Runtime/Physics2D/CenteredCollider2D.h"

class CircleCollider2D : public CenteredCollider2D
{
public:
    static constexpr int kClassID = kCircleCollider2DClassID;

    explicit CircleCollider2D(MemoryLabel label) : CenteredCollider2D(label) {}

    void Reset() override;
    void ResetToContextDefaults() override;
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void Create(const Rigidbody2D* excluded) override;

    float GetRadius() const { return m_Radius; }
    // Stored as CheckConsistency keeps it; the collider is rebuilt as after a load.
    void SetRadius(float radius);

protected:
    void ClampFields() override;

private:
    float m_Radius = 0.5f;
};

void RegisterCircleCollider2DClass();
