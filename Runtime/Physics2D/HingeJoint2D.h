#pragma once
// HingeJoint2D: the bodies turn about the anchor, optionally driven by a
// motor and held within angle limits. The limits are measured from the angle
// the bodies had when the hinge was first made, kept across rebuilds.

#include "Runtime/Physics2D/AnchoredJoint2D.h"
#include "Runtime/Physics2D/JointParts2D.h"
#include "Runtime/Physics2D/JointReferenceAngle2D.h"

class HingeJoint2D : public AnchoredJoint2D
{
public:
    static constexpr int kClassID = kHingeJoint2DClassID;

    explicit HingeJoint2D(MemoryLabel label) : AnchoredJoint2D(label) {}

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
    void Cleanup(bool forget) override;

    // Stored as CheckConsistency keeps them; the joint is rebuilt.
    void SetMotor(bool useMotor, const JointMotor2D& motor);
    void SetLimits(bool useLimits, const JointAngleLimits2D& limits);
    bool HasSavedReferenceAngle() const { return m_ReferenceAngle.hasSaved; }

private:
    void ClampFields();

    bool m_UseMotor = false;
    JointMotor2D m_Motor;
    bool m_UseLimits = false;
    JointAngleLimits2D m_AngleLimits;
    JointReferenceAngle2D m_ReferenceAngle;
};

void RegisterHingeJoint2DClass();
