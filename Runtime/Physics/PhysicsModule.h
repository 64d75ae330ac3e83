#pragma once
// The physics module's answer to IPhysics: thin calls into the components
// and the manager. Published by the physics manager's class initialisation.

#include "Runtime/Physics/IPhysics.h"

class PhysicsModule final : public IPhysics
{
public:
    void SetBodyState(Rigidbody& body, const RigidbodyState& state) override;
    void GetBodyState(Rigidbody& body, RigidbodyState& state) override;
    Vector3f GetVelocity(Rigidbody& body) override;
    Vector3f GetGravity() override;
    void SetCapsuleHeight(CapsuleCollider& collider, float height) override;
    PPtr<PhysicMaterial> GetColliderMaterial(Collider& collider) override;
};
