/*
 * Declares the stateless object through which users of IPhysics reach bodies, colliders and kit
 * meshes. A collision mesh is made by one of two routes: CreateKitMesh cooks and builds in one
 * call, while CookToNewStream hands out cooked data from which CreateKitMeshFromStream can build
 * later. The convex flag is not stored for the caller, who must use the same choice when cooking,
 * creating and releasing.
 */
#pragma once
// The physics module's answer to IPhysics: thin calls into the components
// and the manager, and the cooking of meshes into collision meshes.
// Published by the physics manager's class initialisation.

#include "Runtime/Modules/IPhysics.h"

class PhysicsModule final : public IPhysics
{
public:
    void SetBodyState(Rigidbody& body, const RigidbodyState& state) override;
    void GetBodyState(Rigidbody& body, RigidbodyState& state) override;
    Vector3f GetVelocity(Rigidbody& body) override;
    Vector3f GetGravity() override;
    physics3d::CollisionMesh* CreateKitMeshFromStream(bool convex, MemoryStream& stream) override;
    // Takes meshes created with convex false; those created with convex true go to
    // ReleaseConvexMesh.
    void ReleaseTriangleMesh(physics3d::CollisionMesh* mesh) override;
    void ReleaseConvexMesh(physics3d::CollisionMesh* mesh) override;
    void SetCapsuleHeight(CapsuleCollider& collider, float height) override;
    managed::Ref<managed::Object> CreateScriptCollision(const CollisionRecord& record) override;
    PPtr<PhysicMaterial> GetColliderMaterial(Collider& collider) override;
    PPtr<Mesh> GetMeshColliderMesh(MeshCollider& collider) override;
    bool CookMesh(const Mesh& mesh, bool convex, const Matrix4x4f& transform, int transformKind,
                  MemoryStream& stream) override;
    physics3d::CollisionMesh* CreateKitMesh(const Mesh& mesh, bool convex, const Matrix4x4f& transform,
                                            int transformKind) override;
    // The caller owns the returned stream and gives it back through DeleteStream.
    MemoryStream* CookToNewStream(const Mesh& mesh, bool convex) override;
    void DeleteStream(MemoryStream* stream) override;
    physics3d::HeightField* CreateHeightField(const physics3d::HeightFieldDesc& desc) override;
    void ReleaseHeightField(physics3d::HeightField& heightField) override;
    bool HeightFieldLoadFromDesc(physics3d::HeightField& heightField, const physics3d::HeightFieldDesc& desc) override;
};
