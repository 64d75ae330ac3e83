#pragma once
// MeshFilter: the component that names the mesh its game object shows and
// collides with ("m_Mesh"). It pushes the mesh into the mesh renderer of its
// game object (that exact class: skinned renderers take theirs otherwise),
// through a hook the mesh renderer installs, since that class sits above.

#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/PPtr.h"

class Mesh;

class MeshFilter : public Component
{
public:
    static constexpr int kClassID = kMeshFilterClassID;

    explicit MeshFilter(MemoryLabel label) : Component(label) {}
    int GetClassIDVirtual() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;

    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    PPtr<Mesh> GetSharedMeshPPtr() const { return m_Mesh; }
    // Stores the reference and hands it to the game object's mesh renderer (always).
    void SetSharedMesh(PPtr<Mesh> mesh);
    // A mesh of this filter's own, copied from the shared one on first use.
    Mesh* GetInstantiatedMesh();
    void SetInstantiatedMesh(Mesh* mesh);
    // Hands the reference to the mesh renderer when it holds another.
    void AssignMeshToRenderer();

private:
    PPtr<Mesh> m_Mesh;
};

// The mesh renderer's side of the hand-over: its current mesh ID and the setter.
struct MeshRendererHooks
{
    int (*getSharedMeshID)(Component& meshRenderer) = nullptr;
    void (*setSharedMesh)(Component& meshRenderer, int meshInstanceID) = nullptr;
};
void SetMeshRendererHooks(const MeshRendererHooks& hooks);

void RegisterMeshFilterClass();
