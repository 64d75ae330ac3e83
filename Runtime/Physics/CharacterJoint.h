#pragma once
// CharacterJoint: a ball joint for limbs. The body twists about the axis
// between two limits and swings about the swing axis and the third axis
// within one limit each; the linear motions are locked. It maps onto the
// kit's D6 joint with a rotation drive that nothing in this program turns on.

#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/JointLimits.h"

namespace physics3d
{
struct D6JointDesc;
}

class CharacterJoint : public Zelvo::Joint
{
public:
    static constexpr int kClassID = kCharacterJointClassID;

    explicit CharacterJoint(MemoryLabel label);

    void Reset() override;
    // Twist limits within -180..180 and swing limits within 0..180 degrees,
    // the range the kit takes for limited angles.
    void CheckConsistency() override;
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    void SetEnableCollision(bool enable) override;
    // Also keeps the joint frame's rotation relative to the body for the drive.
    void CalculateWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const override;
    void Create() override;
    void ApplyFrames(int flags) override;

    void SetSwingAxis(const Vector3f& axis);
    const Vector3f& GetSwingAxis() const { return m_SwingAxis; }
    // Stored; they reach the kit at the next Create.
    void SetLowTwistLimit(const SoftJointLimit& limit) { m_LowTwistLimit = limit; }
    const SoftJointLimit& GetLowTwistLimit() const { return m_LowTwistLimit; }
    void SetHighTwistLimit(const SoftJointLimit& limit) { m_HighTwistLimit = limit; }
    const SoftJointLimit& GetHighTwistLimit() const { return m_HighTwistLimit; }
    void SetSwing1Limit(const SoftJointLimit& limit) { m_Swing1Limit = limit; }
    const SoftJointLimit& GetSwing1Limit() const { return m_Swing1Limit; }
    void SetSwing2Limit(const SoftJointLimit& limit) { m_Swing2Limit = limit; }
    const SoftJointLimit& GetSwing2Limit() const { return m_Swing2Limit; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    void SetLimitedAngularMotions(physics3d::D6JointDesc& desc) const;

    Vector3f m_SwingAxis;
    SoftJointLimit m_LowTwistLimit;
    SoftJointLimit m_HighTwistLimit;
    SoftJointLimit m_Swing1Limit;
    SoftJointLimit m_Swing2Limit;
    // The rotation drive; its type 0 leaves it off.
    JointDrive m_RotationDrive;
    Vector3f m_TargetAngularVelocity;
    Quaternionf m_TargetRotation;
    // The joint frame relative to the body, as the last world frame found it.
    mutable Quaternionf m_JointFrameRotation;
};

void RegisterCharacterJointClass();
