#pragma once
// SliderJoint2D: body B slides along an axis at "m_Angle" degrees in body A's
// frame, optionally driven by a motor and held within translation limits.
// Like the hinge it keeps its reference angle across rebuilds.

#include "Runtime/Physics2D/AnchoredJoint2D.h"
#include "Runtime/Physics2D/JointParts2D.h"
#include "Runtime/Physics2D/JointReferenceAngle2D.h"

class SliderJoint2D : public AnchoredJoint2D
{
public:
    static constexpr int kClassID = kSliderJoint2DClassID;

    explicit SliderJoint2D(MemoryLabel label) : AnchoredJoint2D(label) {}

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
    void SetAngle(float degrees);
    void SetMotor(bool useMotor, const JointMotor2D& motor);
    void SetLimits(bool useLimits, const JointTranslationLimits2D& limits);

private:
    void ClampFields();

    float m_Angle = 0.0f;
    bool m_UseMotor = false;
    JointMotor2D m_Motor;
    bool m_UseLimits = false;
    JointTranslationLimits2D m_TranslationLimits;
    JointReferenceAngle2D m_ReferenceAngle;
};

void RegisterSliderJoint2DClass();
