#pragma once
// SpringJoint2D: a spring of "m_Frequency" hertz and "m_DampingRatio" pulling
// the anchors towards "m_Distance"; a frequency of 0 holds the distance rigidly.

#include "Runtime/Physics2D/AnchoredJoint2D.h"

class SpringJoint2D : public AnchoredJoint2D
{
public:
    static constexpr int kClassID = kSpringJoint2DClassID;

    explicit SpringJoint2D(MemoryLabel label) : AnchoredJoint2D(label) {}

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
    float GetDampingRatio() const { return m_DampingRatio; }
    float GetFrequency() const { return m_Frequency; }
    // Stored as CheckConsistency keeps them; the joint is rebuilt.
    void SetSpring(float distance, float frequency, float dampingRatio);

private:
    void ClampFields();

    float m_Distance = 1.0f;
    float m_DampingRatio = 0.0f;
    float m_Frequency = 1.0f;
};

void RegisterSpringJoint2DClass();
