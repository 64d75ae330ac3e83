#pragma once
// DistanceJoint2D: keeps the anchors "m_Distance" apart, or with
// "m_MaxDistanceOnly" at most that far apart (a rope: they may come closer).

#include "Runtime/Physics2D/AnchoredJoint2D.h"

class DistanceJoint2D : public AnchoredJoint2D
{
public:
    static constexpr int kClassID = kDistanceJoint2DClassID;

    explicit DistanceJoint2D(MemoryLabel label) : AnchoredJoint2D(label) {}

    void CheckConsistency() override;
    void Reset() override;
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void Create() override;

    float GetDistance() const { return m_Distance; }
    bool GetMaxDistanceOnly() const { return m_MaxDistanceOnly; }
    // Stored as CheckConsistency keeps them; the joint is rebuilt.
    void SetDistance(float distance);
    void SetMaxDistanceOnly(bool maxOnly);

private:
    void ClampFields();

    float m_Distance = 1.0f;
    bool m_MaxDistanceOnly = false;
};

void RegisterDistanceJoint2DClass();
