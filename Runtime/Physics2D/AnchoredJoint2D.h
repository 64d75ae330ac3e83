#pragma once
// AnchoredJoint2D: a joint with an anchor on each body, "m_Anchor" in its own
// game object's local units and "m_ConnectedAnchor" in the connected body's
// (world units for the ground body); both are scaled by their transform's
// world scale, never turned.

#include "Runtime/Math/Vector2f.h"
#include "Runtime/Physics2D/Joint2D.h"

struct b2Vec2;

class AnchoredJoint2D : public Joint2D
{
public:
    static constexpr int kClassID = kAnchoredJoint2DClassID;

    explicit AnchoredJoint2D(MemoryLabel label) : Joint2D(label) {}

    void CheckConsistency() override;
    void Reset() override;
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    // Joint2D's fields, then "m_Anchor" and "m_ConnectedAnchor".
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Store the anchor; a live joint is rebuilt.
    virtual void SetAnchor(const Vector2f& anchor);
    virtual void SetConnectedAnchor(const Vector2f& anchor);
    const Vector2f& GetAnchor() const { return m_Anchor; }
    const Vector2f& GetConnectedAnchor() const { return m_ConnectedAnchor; }

protected:
    // The local anchors of both bodies; false when no joint may be made now.
    bool PrepareAnchors(b2Vec2& anchorA, b2Vec2& anchorB) const;
    // An anchor with a component of infinity or NaN becomes (0, 0).
    void CheckAnchors();

private:
    Vector2f m_Anchor;
    Vector2f m_ConnectedAnchor;
};

void RegisterAnchoredJoint2DClass();
