#pragma once
// SpringJoint: keeps the anchors of the two bodies within a distance range,
// pulling them back with a spring when they leave it. It maps onto the kit's
// distance joint.

#include "Runtime/Physics/Joint.h"

namespace physics3d
{
struct DistanceJointDesc;
}

class SpringJoint : public Zelvo::Joint
{
public:
    static constexpr int kClassID = kSpringJointClassID;

    explicit SpringJoint(MemoryLabel label) : Zelvo::Joint(label) {}

    void Reset() override;
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    void SetEnableCollision(bool enable) override;
    void Create() override;
    void ApplyFrames(int flags) override;

    // Each is stored, then sent to a live joint.
    void SetSpring(float spring);
    float GetSpring() const { return m_Spring; }
    void SetDamper(float damper);
    float GetDamper() const { return m_Damper; }
    // The kit gets the two distances in order, whichever way they are stored.
    void SetMinDistance(float distance);
    float GetMinDistance() const { return m_MinDistance; }
    void SetMaxDistance(float distance);
    float GetMaxDistance() const { return m_MaxDistance; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    void FillDistanceDesc(physics3d::DistanceJointDesc& desc) const;
    void Apply();

    float m_Spring = 0.0f;
    float m_Damper = 0.0f;
    float m_MinDistance = 0.0f;
    float m_MaxDistance = 0.0f;
};

void RegisterSpringJointClass();
