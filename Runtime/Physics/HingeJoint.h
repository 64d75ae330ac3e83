#pragma once
// HingeJoint: the bodies turn about one axis, with an optional motor that
// drives the turning, a spring towards a target angle and limits on the
// angle. It maps onto the kit's revolute joint.

#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/JointLimits.h"

namespace physics3d
{
struct JointLimitPairDesc;
struct RevoluteJointDesc;
}

class HingeJoint : public Zelvo::Joint
{
public:
    static constexpr int kClassID = kHingeJointClassID;

    explicit HingeJoint(MemoryLabel label) : Zelvo::Joint(label) {}

    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    void SetEnableCollision(bool enable) override;
    void Create() override;
    void ApplyFrames(int flags) override;

    // ---- settings: each is stored, then sent to a live joint ----
    void SetUseMotor(bool use);
    bool GetUseMotor() const { return m_UseMotor; }
    void SetUseLimits(bool use);
    bool GetUseLimits() const { return m_UseLimits; }
    void SetUseSpring(bool use);
    bool GetUseSpring() const { return m_UseSpring; }
    void SetMotor(const JointMotor& motor);
    const JointMotor& GetMotor() const { return m_Motor; }
    void SetSpring(const JointSpring& spring);
    const JointSpring& GetSpring() const { return m_Spring; }
    // Stored as given; the kit gets them clamped to -360..360 degrees (with an
    // error) and in order.
    void SetLimits(const JointLimits& limits);
    const JointLimits& GetLimits() const { return m_Limits; }
    // Degrees, from the kit joint; 0 without one.
    float GetAngle() const;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    void SetFlag(uint32_t flag, bool set);
    physics3d::JointLimitPairDesc KitLimits() const;

    bool m_UseSpring = false;
    JointSpring m_Spring;
    bool m_UseMotor = false;
    JointMotor m_Motor;
    bool m_UseLimits = false;
    JointLimits m_Limits;
};

void RegisterHingeJointClass();
