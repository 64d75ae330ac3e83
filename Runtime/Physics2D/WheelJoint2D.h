#pragma once
// WheelJoint2D: a wheel (body B, which must be named) on a sprung axis at
// the suspension's angle in body A's frame, optionally driven by a motor.

#include "Runtime/Physics2D/AnchoredJoint2D.h"
#include "Runtime/Physics2D/JointParts2D.h"

class WheelJoint2D : public AnchoredJoint2D
{
public:
    static constexpr int kClassID = kWheelJoint2DClassID;

    explicit WheelJoint2D(MemoryLabel label) : AnchoredJoint2D(label) {}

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

    const JointSuspension2D& GetSuspension() const { return m_Suspension; }
    // Stored as CheckConsistency keeps them; the joint is rebuilt.
    void SetSuspension(const JointSuspension2D& suspension);
    void SetMotor(bool useMotor, const JointMotor2D& motor);

private:
    void ClampFields();

    JointSuspension2D m_Suspension;
    bool m_UseMotor = false;
    JointMotor2D m_Motor;
};

void RegisterWheelJoint2DClass();
