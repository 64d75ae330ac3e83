#pragma once
// CircleCollider2D: one circle of "m_Radius" around "m_Center" in the game
// object's local space. The centre goes into the body's frame; the radius is
// scaled by the larger of the transform's x and y world scale.

#include "Runtime/Physics2D/Collider2D.h"

class CircleCollider2D : public Collider2D
{
public:
    static constexpr int kClassID = kCircleCollider2DClassID;

    explicit CircleCollider2D(MemoryLabel label) : Collider2D(label) {}

    void CheckConsistency() override;
    void Reset() override;
    void ResetToContextDefaults() override;
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void Create(const Rigidbody2D* excluded) override;

    float GetRadius() const { return m_Radius; }
    const Vector2f& GetCenter() const { return m_Center; }
    // Stored as CheckConsistency keeps them; the collider is rebuilt as after a load.
    void SetRadius(float radius);
    void SetCenter(const Vector2f& center);

private:
    void ClampFields();

    float m_Radius = 0.5f;
    Vector2f m_Center;
};

void RegisterCircleCollider2DClass();
