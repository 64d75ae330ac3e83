#pragma once
// EdgeCollider2D: an open chain of segments through "m_Points" in the game
// object's local space. Each kept segment becomes one two-sided Box2D edge
// fixture; points closer than about 0.0071 to the point kept before them
// are dropped.

#include <vector>

#include "Runtime/Physics2D/Collider2D.h"

class EdgeCollider2D : public Collider2D
{
public:
    static constexpr int kClassID = kEdgeCollider2DClassID;

    explicit EdgeCollider2D(MemoryLabel label);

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

    const std::vector<Vector2f>& GetPoints() const { return m_Points; }
    // False and no change for fewer than 2 points; otherwise the points are
    // taken and the collider is rebuilt with its contacts kept.
    bool SetPoints(const Vector2f* points, int count);

    // The points in the body's frame, less those within the weld distance of the one kept before.
    static std::vector<Vector2f> TransformPoints(const std::vector<Vector2f>& points, const Matrix4x4f& matrix);

private:
    std::vector<Vector2f> m_Points;
};

void RegisterEdgeCollider2DClass();
