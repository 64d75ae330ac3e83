#pragma once
// WheelCollider: a wheel with suspension and tire friction, simulated by the
// kit's wheel shape on the actor of a Rigidbody. It only works on a body; it
// has no material of its own (the frictionless kit material) and is never a
// trigger. Every change wakes the body so the new values act at once.

#include "Runtime/Math/Vector3f.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/JointLimits.h"

struct WheelFrictionCurve
{
    float extremumSlip = 1.0f;
    float extremumValue = 20000.0f;
    float asymptoteSlip = 2.0f;
    float asymptoteValue = 10000.0f;
    float stiffnessFactor = 1.0f;

    bool operator==(const WheelFrictionCurve& other) const;
};

class WheelCollider : public Collider
{
public:
    static constexpr int kClassID = kWheelColliderClassID;

    explicit WheelCollider(MemoryLabel label);

    void Reset() override;
    void ResetToContextDefaults() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    int GetClassIDVirtual() const override { return kClassID; }
    bool SupportsMaterial() const override { return false; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    void Create(Rigidbody* ignoreBody) override;
    void ScaleChanged() override;
    bool GetRelativeToParentPose(const Transform& own, const Transform& body, physics3d::Mat34& pose) const override;
    void TransformChanged(int changeMask) override;
    void SetPoseOnStaticActor() override;

    void SetCenter(const Vector3f& center);
    const Vector3f& GetCenter() const { return m_Center; }
    void SetRadius(float radius);
    float GetRadius() const { return m_Radius; }
    void SetSuspensionDistance(float distance);
    float GetSuspensionDistance() const { return m_SuspensionDistance; }
    void SetSuspensionSpring(const JointSpring& spring);
    const JointSpring& GetSuspensionSpring() const { return m_SuspensionSpring; }
    // Stored as at least 0.00001.
    void SetMass(float mass);
    float GetMass() const { return m_Mass; }
    void SetForwardFriction(const WheelFrictionCurve& curve);
    const WheelFrictionCurve& GetForwardFriction() const { return m_ForwardFriction; }
    void SetSidewaysFriction(const WheelFrictionCurve& curve);
    const WheelFrictionCurve& GetSidewaysFriction() const { return m_SidewaysFriction; }
    // abs(value × the lossy world scale's y), at least 0.00001.
    float GetScaledRadius() const;
    float GetScaledSuspensionTravel() const;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

protected:
    void GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) const override;

private:
    void WakeBody();
    void SanitizeStored();

    Vector3f m_Center;
    float m_Radius = 1.0f;
    float m_SuspensionDistance = 0.1f;
    JointSpring m_SuspensionSpring{1.0f, 0.0f, 0.0f};
    float m_Mass = 1.0f;
    WheelFrictionCurve m_ForwardFriction;
    WheelFrictionCurve m_SidewaysFriction;
};

void RegisterWheelColliderClass();
