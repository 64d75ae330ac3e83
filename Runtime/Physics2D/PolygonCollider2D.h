#pragma once
// PolygonCollider2D: a collider made of the polygon paths "m_Poly" in the
// game object's local space; by default the unit pentagon.

#include "Runtime/Physics2D/PolygonColliderBase2D.h"
#include "Runtime/Textures/Polygon2D.h"

class Component;
class Object;

class PolygonCollider2D : public PolygonColliderBase2D
{
public:
    static constexpr int kClassID = kPolygonCollider2DClassID;

    explicit PolygonCollider2D(MemoryLabel label);

    void Reset() override;
    void ResetToContextDefaults() override;
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    const Polygon2D& GetPaths() const override { return m_Poly; }
    Polygon2D& GetPolygon() { return m_Poly; }

    // One path of sides points at angles 0, 2π/sides, ... (accumulated in
    // single precision) at (sin θ · scaleX + offsetX, cos θ · scaleY + offsetY):
    // from the top, clockwise.
    void CreatePrimitive(int sides, float scaleX, float scaleY, float offsetX, float offsetY);

private:
    Polygon2D m_Poly;
};

// The sprite a sprite renderer shows, found by the sprite module; sprites and
// their renderer are not part of this build, so until one is installed a
// polygon collider added beside a sprite renderer fits the visual bounds.
typedef Object* (*SpriteOfRenderer2D)(Component& spriteRenderer);
void SetSpriteOfRenderer2D(SpriteOfRenderer2D query);

void RegisterPolygonCollider2DClass();
