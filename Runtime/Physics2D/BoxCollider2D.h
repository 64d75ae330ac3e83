#pragma once
// BoxCollider2D: one convex quadrilateral, a box of "m_Size" around
// "m_Center" in the game object's local space, carried into the body's frame
// (so it may come out turned, sheared or squeezed).

#include "Runtime/Physics2D/CenteredCollider2D.h"

class BoxCollider2D : public CenteredCollider2D
{
public:
    static constexpr int kClassID = kBoxCollider2DClassID;

    explicit BoxCollider2D(MemoryLabel label);

    void Reset() override;
    void ResetToContextDefaults() override;
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void Create(const Rigidbody2D* excluded) override;

    const Vector2f& GetSize() const { return m_Size; }
    // Stored as CheckConsistency keeps it; the collider is rebuilt as after a load.
    void SetSize(const Vector2f& size);

protected:
    void ClampFields() override;

private:
    Vector2f m_Size;
};

void RegisterBoxCollider2DClass();
