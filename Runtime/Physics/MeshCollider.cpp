/*
 * Gives a game object a collision shape built from a mesh. Create drops the old shape, takes
 * either the collision mesh shared by the Mesh or one made for this collider alone, and has
 * CreateShapeFromKitMesh build the shape. m_MeshIsShared remembers that choice and decides whether
 * the collision mesh is released with the shape. m_BuiltFromMesh holds the id of the mesh last
 * tried, and m_UserNode links the collider into that mesh's users while a shape stands on it.
 */
#include "Runtime/Physics/MeshCollider.h"

#include "Platform/Physics3D/CollisionMesh.h"
#include "Platform/Physics3D/PhysicsSDK.h"
#include "Platform/Physics3D/Shape.h"
#include "Platform/Physics3D/ShapeDesc.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Modules/IPhysics.h"
#include "Runtime/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformType.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace meshcollider_detail
{
void MeshDeleted(Object* receiver, int, MessageData&)
{
    // Drops the shape and, if private, its collision mesh when the mesh is deleted.
    static_cast<MeshCollider*>(receiver)->Cleanup();
}

physics3d::CollisionMesh* KitMeshOf(const physics3d::Shape& shape)
{
    if (shape.getType() == physics3d::kShapeConvex)
        return shape.getConvexMesh();
    return shape.getTriangleMesh();
}
}

using namespace meshcollider_detail;

MeshCollider::~MeshCollider()
{
    Cleanup();
}

void MeshCollider::InitializeClass()
{
    RegisterMessageHandler(kMeshColliderClassID, kOnDidModifyMeshDelete, MeshDeleted, kMeshClassID);
}

void MeshCollider::Reset()
{
    Collider::Reset();
    GameObject* gameObject = GetGameObjectPtr();
    MeshFilter* filter =
        gameObject != nullptr ? static_cast<MeshFilter*>(gameObject->QueryComponentExactClass(kMeshFilterClassID))
                              : nullptr;
    // A mesh reference that is already set is kept; only an empty one is filled from the mesh
    // filter.
    if (filter != nullptr && m_Mesh.GetInstanceID() == 0)
    {
        m_Mesh = filter->GetSharedMeshPPtr();
        if (m_Mesh.GetInstanceID() != 0 && IsActive())
            Create(nullptr);
    }
    m_SmoothSphereCollisions = false;
    m_Convex = false;
}

void MeshCollider::AwakeFromLoad(AwakeFromLoadMode mode)
{
    // Loading writes m_Convex directly, so a live shape can be of the other kind. The shape's own
    // type tells what was really built.
    if (m_Shape != nullptr && m_Convex != (m_Shape->getType() == physics3d::kShapeConvex))
        Create(nullptr);
    // When both settings changed, the rebuild above has already taken this one too, and the flags
    // of the new shape are compared here.
    if (m_Shape != nullptr &&
        ((m_Shape->getMeshFlags() & physics3d::kMeshSmoothSphereCollisions) != 0) != m_SmoothSphereCollisions)
        Create(nullptr);
    // Not idle, although it passes the collider's own field: the comparison is with
    // m_BuiltFromMesh, so a reference changed by loading leads to a rebuild.
    SetSharedMesh(m_Mesh);
    Collider::AwakeFromLoad(mode);
}

void MeshCollider::SetSharedMesh(PPtr<Mesh> mesh)
{
    if (mesh.GetInstanceID() == m_BuiltFromMesh)
        return;
    m_Mesh = mesh;
    // An inactive collider only stores the reference.
    if (IsActive())
        Create(nullptr);
}

void MeshCollider::Create(Rigidbody* ignoreBody)
{
    if (m_Shape != nullptr)
        Cleanup();
    Mesh* mesh = m_Mesh.Get();
    if (mesh == nullptr)
    {
        m_BuiltFromMesh = 0;
        return;
    }
    // Recorded before the checks below, so a mesh that yields no shape, such as an empty one, also
    // counts as tried and SetSharedMesh does not try it again.
    m_BuiltFromMesh = mesh->GetInstanceID();
    Transform* transform = GetTransformPtr();
    IPhysics* physics = GetIPhysics();
    if (mesh->GetVertexCount() == 0 || mesh->GetPrimitiveCount() == 0 || transform == nullptr || physics == nullptr)
        return;

    Matrix4x4f world;
    const int kind = transform->GetLocalToWorldMatrixAndType(world);
    physics3d::CollisionMesh* kitMesh;
    // Scale is built into the collision mesh, so a scaled transform needs a mesh of its own, while
    // one that is only moved or rotated can use the shared one. A mesh whose collision data is
    // dirty gets a private one as well.
    if ((kind & (kUniformScaleTransform | kNonUniformScaleTransform)) != 0 || mesh->IsCollisionMeshDirty())
    {
        m_MeshIsShared = false;
        kitMesh = physics->CreateKitMesh(*mesh, m_Convex, transform->GetWorldScaleMatrix(), kind);
    }
    else
    {
        m_MeshIsShared = true;
        kitMesh = m_Convex ? mesh->GetSharedConvexMesh() : mesh->GetSharedTriangleMesh();
    }
    if (kitMesh == nullptr)
        return;
    // Linked before the shape is made; CreateShapeFromKitMesh takes the link back if no shape
    // results.
    mesh->GetObjectUsers().PushFront(m_UserNode);
    CreateShapeFromKitMesh(kitMesh, m_Convex, ignoreBody);
}

void MeshCollider::CreateShapeFromKitMesh(physics3d::CollisionMesh* kitMesh, bool convex, Rigidbody* ignoreBody)
{
    // ReCreate comes through here too, so the current smooth-sphere setting is applied without
    // making a new collision mesh.
    const uint32_t meshFlags = m_SmoothSphereCollisions ? uint32_t(physics3d::kMeshSmoothSphereCollisions) : 0u;
    if (convex)
    {
        physics3d::ConvexShapeDesc desc;
        desc.meshData = static_cast<physics3d::ConvexMesh*>(kitMesh);
        desc.meshFlags = meshFlags;
        FinalizeCreate(desc, true, ignoreBody);
    }
    else
    {
        physics3d::TriangleMeshShapeDesc desc;
        desc.meshData = static_cast<physics3d::TriangleMesh*>(kitMesh);
        desc.meshFlags = meshFlags;
        FinalizeCreate(desc, true, ignoreBody);
    }
    // No shape took a private collision mesh: nothing else would release it.
    if (m_Shape == nullptr)
    {
        m_UserNode.RemoveFromList();
        ReleasePrivateKitMesh(kitMesh, convex);
    }
}

void MeshCollider::ReleasePrivateKitMesh(physics3d::CollisionMesh* kitMesh, bool convex)
{
    physics3d::PhysicsSDK* sdk = GetPhysicsSDK();
    // A shared collision mesh belongs to the Mesh and may serve other colliders, so it is never
    // released here.
    if (m_MeshIsShared || kitMesh == nullptr || sdk == nullptr)
        return;
    if (convex)
        sdk->releaseConvexMesh(*static_cast<physics3d::ConvexMesh*>(kitMesh));
    else
        sdk->releaseTriangleMesh(*static_cast<physics3d::TriangleMesh*>(kitMesh));
}

void MeshCollider::Cleanup()
{
    m_UserNode.RemoveFromList();
    if (m_Shape == nullptr)
        return;
    // Kind and mesh are read from the shape while it still exists. m_Convex cannot stand in for
    // the type, because loading may have changed it since the shape was built, and the release
    // call must match the real kind.
    const bool convex = m_Shape->getType() == physics3d::kShapeConvex;
    physics3d::CollisionMesh* kitMesh = KitMeshOf(*m_Shape);
    Collider::Cleanup();
    // Released only after the shape that refers to it is gone.
    ReleasePrivateKitMesh(kitMesh, convex);
}

void MeshCollider::ReCreate()
{
    if (m_Shape == nullptr)
        return;
    // The live shape's kind is passed on, not m_Convex, because the existing collision mesh is
    // reused and the cast in CreateShapeFromKitMesh must fit it.
    const bool convex = m_Shape->getType() == physics3d::kShapeConvex;
    physics3d::CollisionMesh* kitMesh = KitMeshOf(*m_Shape);
    // The base version is called on purpose: this class's Cleanup would also release a private
    // collision mesh, which the new shape needs, and unlink the collider from the mesh's users.
    Collider::Cleanup();
    CreateShapeFromKitMesh(kitMesh, convex, nullptr);
}

void MeshCollider::ScaleChanged()
{
    // A new scale needs a new collision mesh, so ReCreate, which keeps the old one, would not do.
    Create(nullptr);
}

void MeshCollider::TransformChanged(int changeMask)
{
    Collider::TransformChanged(changeMask);
    if (m_Shape == nullptr)
    {
        // Without a shape there is nothing to move. Create reads the current transform itself, so
        // a shape made here needs no FollowTransform.
        if (IsActive() && GetEnabled())
            Create(nullptr);
        return;
    }
    FollowTransform(changeMask, true);
}

template <class TransferFunction>
void MeshCollider::Transfer(TransferFunction& transfer)
{
    Collider::Transfer(transfer);
    transfer.Transfer(m_SmoothSphereCollisions, "m_SmoothSphereCollisions");
    transfer.Transfer(m_Convex, "m_Convex");
    transfer.Align();
    // The reference passes through a local id and is set back afterwards, so that reading and
    // remapping take effect; when writing, the same id returns.
    int32_t mesh = m_Mesh.GetInstanceID();
    transfer.TransferPPtr(mesh, "m_Mesh", "PPtr<Mesh>");
    m_Mesh.SetInstanceID(mesh);
}

void MeshCollider::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void MeshCollider::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
}

void MeshCollider::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Transfer(transfer);
}

void MeshCollider::TransferTypeTree(TypeTreeTransfer& transfer)
{
    // Only the type tree opens a root struct and sets a version here; the other three kinds go
    // straight to Transfer.
    transfer.BeginTransfer("Base", "MeshCollider", this, kNoFieldFlags);
    transfer.SetVersion(2);
    Transfer(transfer);
    transfer.EndTransfer();
}

namespace meshcollider_detail
{
void RegisterClass()
{
    // The base class has to be known before a class naming it as parent is registered.
    RegisterBaseClassIfMissing(kColliderClassID);
    Object::RegisterClass(kMeshColliderClassID, kColliderClassID, "MeshCollider", sizeof(MeshCollider),
                          ProduceObject<MeshCollider>, false);
}
}

void RegisterMeshColliderClass()
{
    RegisterClassCallbacks(kMeshColliderClassID, meshcollider_detail::RegisterClass, MeshCollider::InitializeClass,
                           nullptr, nullptr);
}
