#pragma once
// What other subsystems ask of 3D physics (network state synchronisation,
// audio, particles), published by the physics module in the module
// interface slot (Runtime/Modules/ModuleInterfaces.h). They include only
// this header and call through the slot; an empty slot means no physics.

#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Objects/PPtr.h"

class CapsuleCollider;
class Collider;
class PhysicMaterial;
class Rigidbody;

// A body's state as it travels over the network.
struct RigidbodyState
{
    Vector3f position;
    Quaternionf rotation;
    Vector3f velocity;
    Vector3f angularVelocity;
};

class IPhysics
{
public:
    virtual void SetBodyState(Rigidbody& body, const RigidbodyState& state) = 0;
    virtual void GetBodyState(Rigidbody& body, RigidbodyState& state) = 0;
    virtual Vector3f GetVelocity(Rigidbody& body) = 0;
    virtual Vector3f GetGravity() = 0;
    virtual void SetCapsuleHeight(CapsuleCollider& collider, float height) = 0;
    virtual PPtr<PhysicMaterial> GetColliderMaterial(Collider& collider) = 0;

protected:
    // The slot never owns the module.
    ~IPhysics() = default;
};
