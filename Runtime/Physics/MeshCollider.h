#pragma once
// MeshCollider: a Mesh as a kit shape, a triangle-mesh shape or a convex
// shape of the mesh's points. Unscaled colliders over a mesh that was not
// edited since its cooking share the mesh's own collision mesh; otherwise the
// collider cooks a private one with the transform's scale baked in and owns
// it. A parent change rebuilds the shape around the collision mesh it has.

#include "Runtime/Mesh/MeshUserList.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Physics/Collider.h"

namespace physics3d
{
class CollisionMesh;
}
class Mesh;

class MeshCollider : public Collider
{
public:
    static constexpr int kClassID = kMeshColliderClassID;

    explicit MeshCollider(MemoryLabel label) : Collider(label), m_UserNode(this) {}
    ~MeshCollider() override;

    // Registers the handler of the mesh's end.
    static void InitializeClass();

    void Reset() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    void Create(Rigidbody* ignoreBody) override;
    // Cooks again for the new scale when it needs to.
    void ScaleChanged() override;
    // Also releases a private collision mesh.
    void Cleanup() override;
    // Rebuilds the shape around its collision mesh, without cooking.
    void ReCreate() override;
    void TransformChanged(int changeMask) override;

    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    // A mesh other than the one the shape was built from re-creates the
    // shape while the game object is active, also when the collider is disabled.
    void SetSharedMesh(PPtr<Mesh> mesh);
    bool GetConvex() const { return m_Convex; }
    bool GetSmoothSphereCollisions() const { return m_SmoothSphereCollisions; }
    // Whether the live shape uses the mesh's own collision mesh.
    bool IsMeshShared() const { return m_MeshIsShared; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    void CreateShapeFromKitMesh(physics3d::CollisionMesh* kitMesh, bool convex, Rigidbody* ignoreBody);
    void ReleasePrivateKitMesh(physics3d::CollisionMesh* kitMesh, bool convex);

    bool m_SmoothSphereCollisions = false;
    bool m_Convex = false;
    PPtr<Mesh> m_Mesh;
    bool m_MeshIsShared = false;
    int m_BuiltFromMesh = 0;
    MeshUserNode m_UserNode;
};

void RegisterMeshColliderClass();
