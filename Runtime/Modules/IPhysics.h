#pragma once
// What other subsystems ask of 3D physics (network state synchronisation,
// audio, particles, meshes), published by the physics module in the module
// interface slot (ModuleInterfaces.h). They include only this header and call
// through the slot; an empty slot means no physics. The operations are listed
// in the module's slot order; the skinned-cloth slot comes with the cloth.

#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Objects/PPtr.h"

namespace physics3d
{
class CollisionMesh;
class HeightField;
struct HeightFieldDesc;
}
namespace managed
{
class Object;
template <class T>
class Ref;
}
struct CollisionRecord;
class CapsuleCollider;
class Collider;
class Matrix4x4f;
class MemoryStream;
class Mesh;
class MeshCollider;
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
    // Collision meshes: made from a cooked stream (read from its start) and
    // released by the kind they were made as; null when the stream holds none.
    virtual physics3d::CollisionMesh* CreateKitMeshFromStream(bool convex, MemoryStream& stream) = 0;
    virtual void ReleaseTriangleMesh(physics3d::CollisionMesh* mesh) = 0;
    virtual void ReleaseConvexMesh(physics3d::CollisionMesh* mesh) = 0;
    virtual void SetCapsuleHeight(CapsuleCollider& collider, float height) = 0;
    // The script-level collision of a collision message, as the body on the
    // record's side sees it; null without the script classes.
    virtual managed::Ref<managed::Object> CreateScriptCollision(const CollisionRecord& record) = 0;
    virtual PPtr<PhysicMaterial> GetColliderMaterial(Collider& collider) = 0;
    virtual PPtr<Mesh> GetMeshColliderMesh(MeshCollider& collider) = 0;
    // The mesh's collision data, with its points multiplied by the matrix
    // unless the transform kind is 0 (kind bit 4 mirrors), cooked into the
    // stream; false when the mesh gives no collision data or cooking fails.
    virtual bool CookMesh(const Mesh& mesh, bool convex, const Matrix4x4f& transform, int transformKind,
                          MemoryStream& stream) = 0;
    // A new collision mesh cooked from the mesh, or null.
    virtual physics3d::CollisionMesh* CreateKitMesh(const Mesh& mesh, bool convex, const Matrix4x4f& transform,
                                                    int transformKind) = 0;
    // A new stream with the mesh cooked without a transform (empty or partly
    // written when cooking fails). Safe on the loading thread.
    virtual MemoryStream* CookToNewStream(const Mesh& mesh, bool convex) = 0;
    // Deletes a stream of CookToNewStream; nothing for null.
    virtual void DeleteStream(MemoryStream* stream) = 0;
    // The kit's height field of the description, or null (no SDK, or the kit refuses it).
    virtual physics3d::HeightField* CreateHeightField(const physics3d::HeightFieldDesc& desc) = 0;
    virtual void ReleaseHeightField(physics3d::HeightField& heightField) = 0;
    // The height field takes the description's samples in place; false when it refuses them.
    virtual bool HeightFieldLoadFromDesc(physics3d::HeightField& heightField,
                                         const physics3d::HeightFieldDesc& desc) = 0;

protected:
    // The slot never owns the module.
    ~IPhysics() = default;
};
