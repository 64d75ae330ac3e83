#pragma once
// PhysicsMaterial2D: the surface of 2D colliders, a friction coefficient and
// a bounciness. Colliders copy both into their fixtures when they build them,
// so a changed material reaches a collider at its next rebuild.

#include "Runtime/Objects/NamedObject.h"

class PhysicsMaterial2D : public NamedObject
{
public:
    static constexpr int kClassID = kPhysicsMaterial2DClassID;
    static constexpr float kDefaultFriction = 0.4f;
    static constexpr float kDefaultBounciness = 0.0f;

    explicit PhysicsMaterial2D(MemoryLabel label) : NamedObject(label) {}

    // Both values within [0, 100000].
    void CheckConsistency() override;
    void Reset() override;
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    float GetFriction() const { return m_Friction; }
    float GetBounciness() const { return m_Bounciness; }
    // Stored within [0, 100000].
    void SetFriction(float friction);
    void SetBounciness(float bounciness);

private:
    template <class TransferFunction>
    void TransferFields(TransferFunction& transfer);

    float m_Friction = kDefaultFriction;
    float m_Bounciness = kDefaultBounciness;
};

void RegisterPhysicsMaterial2DClass();
