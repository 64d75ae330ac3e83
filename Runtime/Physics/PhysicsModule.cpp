/*
 * Forwards physics requests to the body, collider, manager or kit object that can answer them, and
 * keeps no state of its own. Calls that take a component by reference work on it directly, while
 * those that depend on the manager or the SDK look it up each time and fall back to zero, null or
 * no action when it is missing. A height field created here goes back through ReleaseHeightField
 * while the SDK still exists, since without one the release does nothing.
 */
#include "Runtime/Physics/PhysicsModule.h"

#include "Platform/Physics3D/HeightField.h"
#include "Platform/Physics3D/PhysicsSDK.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/ScriptCollision.h"

void PhysicsModule::SetBodyState(Rigidbody& body, const RigidbodyState& state)
{
    body.SetPosition(state.position);
    body.SetRotation(state.rotation);
    body.SetVelocity(state.velocity);
    body.SetAngularVelocity(state.angularVelocity);
}

void PhysicsModule::GetBodyState(Rigidbody& body, RigidbodyState& state)
{
    state.position = body.GetPosition();
    state.rotation = body.GetRotation();
    state.velocity = body.GetVelocity();
    state.angularVelocity = body.GetAngularVelocity();
}

Vector3f PhysicsModule::GetVelocity(Rigidbody& body)
{
    return body.GetVelocity();
}

Vector3f PhysicsModule::GetGravity()
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    return manager != nullptr ? manager->GetGravity() : Vector3f(0, 0, 0);
}

void PhysicsModule::SetCapsuleHeight(CapsuleCollider& collider, float height)
{
    collider.SetHeight(height);
}

managed::Ref<managed::Object> PhysicsModule::CreateScriptCollision(const CollisionRecord& record)
{
    // The leading :: picks the free function; without it this member would call itself without
    // end.
    return ::CreateScriptCollision(record);
}

PPtr<PhysicMaterial> PhysicsModule::GetColliderMaterial(Collider& collider)
{
    return collider.GetMaterial();
}

PPtr<Mesh> PhysicsModule::GetMeshColliderMesh(MeshCollider& collider)
{
    return collider.GetSharedMesh();
}

physics3d::HeightField* PhysicsModule::CreateHeightField(const physics3d::HeightFieldDesc& desc)
{
    physics3d::PhysicsSDK* sdk = GetPhysicsSDK();
    // Null here can simply mean that there is no SDK, so callers have to check the result.
    return sdk != nullptr ? sdk->createHeightField(desc) : nullptr;
}

void PhysicsModule::ReleaseHeightField(physics3d::HeightField& heightField)
{
    if (physics3d::PhysicsSDK* sdk = GetPhysicsSDK())
        sdk->releaseHeightField(heightField);
}

bool PhysicsModule::HeightFieldLoadFromDesc(physics3d::HeightField& heightField, const physics3d::HeightFieldDesc& desc)
{
    return heightField.loadFromDesc(desc);
}
