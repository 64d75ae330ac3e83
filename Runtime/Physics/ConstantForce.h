#pragma once
// ConstantForce: pushes the Rigidbody of its game object with four constant
// vectors in every fixed step, before the physics step: a world force, a force
// in the body's frame, a world torque and a torque in the body's frame.

#include "Runtime/Math/Vector3f.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/BehaviourManagerNode.h"

class ConstantForce : public Behaviour
{
public:
    static constexpr int kClassID = kConstantForceClassID;

    explicit ConstantForce(MemoryLabel label) : Behaviour(label), m_FixedNode(this) {}

    void Reset() override;
    int GetClassIDVirtual() const override { return kClassID; }
    void FixedUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    // Non-finite vectors are refused with an error.
    void SetForce(const Vector3f& force);
    const Vector3f& GetForce() const { return m_Force; }
    void SetRelativeForce(const Vector3f& force);
    const Vector3f& GetRelativeForce() const { return m_RelativeForce; }
    void SetTorque(const Vector3f& torque);
    const Vector3f& GetTorque() const { return m_Torque; }
    void SetRelativeTorque(const Vector3f& torque);
    const Vector3f& GetRelativeTorque() const { return m_RelativeTorque; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    bool SetVector(Vector3f& field, const Vector3f& value, const char* name);

    Vector3f m_Force;
    Vector3f m_RelativeForce;
    Vector3f m_Torque;
    Vector3f m_RelativeTorque;
    BehaviourManagerNode m_FixedNode;
};

void RegisterConstantForceClass();
