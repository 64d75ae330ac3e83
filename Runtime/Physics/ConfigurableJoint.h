#pragma once
// ConfigurableJoint: the general six-degree-of-freedom joint. Each linear and
// angular degree of freedom is locked, limited or free; limits are soft (with
// bounce, spring and damper); drives push the bodies towards a target
// position, velocity, rotation and angular velocity. It maps one to one onto
// the kit's D6 joint.

#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/JointLimits.h"

namespace physics3d
{
struct D6JointDesc;
}

class ConfigurableJoint : public Zelvo::Joint
{
public:
    static constexpr int kClassID = kConfigurableJointClassID;

    // Motion of one degree of freedom.
    enum Motion
    {
        kLocked = 0,
        kLimited = 1,
        kFree = 2,
    };

    explicit ConfigurableJoint(MemoryLabel label);

    void Reset() override;
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    void SetEnableCollision(bool enable) override;
    void CalculateWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const override;
    void Create() override;
    void ApplyFrames(int flags) override;
    void SetSecondaryAxis(const Vector3f& axis);
    const Vector3f& GetSecondaryAxis() const { return m_SecondaryAxis; }

    // ---- settings: each is stored, then pushed to a live joint ----
    void SetXMotion(int motion) { SetAndApply(m_XMotion, motion); }
    int GetXMotion() const { return m_XMotion; }
    void SetYMotion(int motion) { SetAndApply(m_YMotion, motion); }
    int GetYMotion() const { return m_YMotion; }
    void SetZMotion(int motion) { SetAndApply(m_ZMotion, motion); }
    int GetZMotion() const { return m_ZMotion; }
    void SetAngularXMotion(int motion) { SetAndApply(m_AngularXMotion, motion); }
    int GetAngularXMotion() const { return m_AngularXMotion; }
    void SetAngularYMotion(int motion) { SetAndApply(m_AngularYMotion, motion); }
    int GetAngularYMotion() const { return m_AngularYMotion; }
    void SetAngularZMotion(int motion) { SetAndApply(m_AngularZMotion, motion); }
    int GetAngularZMotion() const { return m_AngularZMotion; }

    void SetLinearLimit(const SoftJointLimit& limit) { SetLimitAndApply(m_LinearLimit, limit); }
    const SoftJointLimit& GetLinearLimit() const { return m_LinearLimit; }
    void SetLowAngularXLimit(const SoftJointLimit& limit) { SetLimitAndApply(m_LowAngularXLimit, limit); }
    const SoftJointLimit& GetLowAngularXLimit() const { return m_LowAngularXLimit; }
    void SetHighAngularXLimit(const SoftJointLimit& limit) { SetLimitAndApply(m_HighAngularXLimit, limit); }
    const SoftJointLimit& GetHighAngularXLimit() const { return m_HighAngularXLimit; }
    void SetAngularYLimit(const SoftJointLimit& limit) { SetLimitAndApply(m_AngularYLimit, limit); }
    const SoftJointLimit& GetAngularYLimit() const { return m_AngularYLimit; }
    void SetAngularZLimit(const SoftJointLimit& limit) { SetLimitAndApply(m_AngularZLimit, limit); }
    const SoftJointLimit& GetAngularZLimit() const { return m_AngularZLimit; }

    void SetXDrive(const JointDrive& drive) { SetDriveAndApply(m_XDrive, drive); }
    const JointDrive& GetXDrive() const { return m_XDrive; }
    void SetYDrive(const JointDrive& drive) { SetDriveAndApply(m_YDrive, drive); }
    const JointDrive& GetYDrive() const { return m_YDrive; }
    void SetZDrive(const JointDrive& drive) { SetDriveAndApply(m_ZDrive, drive); }
    const JointDrive& GetZDrive() const { return m_ZDrive; }
    void SetAngularXDrive(const JointDrive& drive) { SetDriveAndApply(m_AngularXDrive, drive); }
    const JointDrive& GetAngularXDrive() const { return m_AngularXDrive; }
    void SetAngularYZDrive(const JointDrive& drive) { SetDriveAndApply(m_AngularYZDrive, drive); }
    const JointDrive& GetAngularYZDrive() const { return m_AngularYZDrive; }
    void SetSlerpDrive(const JointDrive& drive) { SetDriveAndApply(m_SlerpDrive, drive); }
    const JointDrive& GetSlerpDrive() const { return m_SlerpDrive; }
    // 0: twist and swing drives; anything else: the slerp drive.
    void SetRotationDriveMode(int mode) { SetAndApply(m_RotationDriveMode, mode); }
    int GetRotationDriveMode() const { return m_RotationDriveMode; }

    // Only the drive position is sent to a live joint.
    void SetTargetPosition(const Vector3f& position);
    const Vector3f& GetTargetPosition() const { return m_TargetPosition; }
    void SetTargetVelocity(const Vector3f& velocity);
    const Vector3f& GetTargetVelocity() const { return m_TargetVelocity; }
    void SetTargetRotation(const Quaternionf& rotation);
    const Quaternionf& GetTargetRotation() const { return m_TargetRotation; }
    void SetTargetAngularVelocity(const Vector3f& velocity);
    const Vector3f& GetTargetAngularVelocity() const { return m_TargetAngularVelocity; }

    void SetProjectionMode(int mode) { SetAndApply(m_ProjectionMode, mode); }
    int GetProjectionMode() const { return m_ProjectionMode; }
    void SetProjectionDistance(float distance);
    float GetProjectionDistance() const { return m_ProjectionDistance; }
    void SetProjectionAngle(float degrees);
    float GetProjectionAngle() const { return m_ProjectionAngle; }

    // Re-creates the kit joint.
    void SetConfiguredInWorldSpace(bool worldSpace);
    bool GetConfiguredInWorldSpace() const { return m_ConfiguredInWorldSpace; }
    // The own body becomes the kit's second actor; takes effect at the next Create.
    void SetSwapBodies(bool swap) { m_SwapBodies = swap; }
    bool GetSwapBodies() const { return m_SwapBodies; }

    // The D6 description members that come from this component's fields.
    void SetupD6Desc(physics3d::D6JointDesc& desc) const;
    // Pushes every setting to a live joint that has not broken.
    void ApplySettings();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

protected:
    int OwnEndIndex() const override { return m_SwapBodies ? 1 : 0; }

private:
    void SetAndApply(int& field, int value);
    void SetLimitAndApply(SoftJointLimit& field, const SoftJointLimit& value);
    void SetDriveAndApply(JointDrive& field, const JointDrive& value);
    void SanitizeLoadedSettings();

    Vector3f m_SecondaryAxis;
    int m_XMotion, m_YMotion, m_ZMotion;
    int m_AngularXMotion, m_AngularYMotion, m_AngularZMotion;
    SoftJointLimit m_LinearLimit;
    SoftJointLimit m_LowAngularXLimit;
    SoftJointLimit m_HighAngularXLimit;
    SoftJointLimit m_AngularYLimit;
    SoftJointLimit m_AngularZLimit;
    Vector3f m_TargetPosition;
    Vector3f m_TargetVelocity;
    JointDrive m_XDrive, m_YDrive, m_ZDrive;
    Quaternionf m_TargetRotation;
    Vector3f m_TargetAngularVelocity;
    int m_RotationDriveMode;
    JointDrive m_AngularXDrive;
    JointDrive m_AngularYZDrive;
    JointDrive m_SlerpDrive;
    int m_ProjectionMode;
    float m_ProjectionDistance;
    float m_ProjectionAngle;
    bool m_ConfiguredInWorldSpace;
    bool m_SwapBodies;
};

void RegisterConfigurableJointClass();
