#pragma once
// MeshRenderer: the renderer that draws a mesh, material slot i drawing
// submesh i (or the slot's subset index when static-batched), clamped to the
// last submesh. It is a user of its mesh and hears of its edits; under a
// non-uniform scale it draws a private copy with the scale baked in.

#include <memory>

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Mesh/MeshUserList.h"

class Mesh;
struct BatchInstance;

class MeshRenderer : public Renderer
{
public:
    static constexpr int kClassID = kMeshRendererClassID;

    explicit MeshRenderer(MemoryLabel label);
    ~MeshRenderer() override;
    int GetClassIDVirtual() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Deactivate(DeactivateOperation operation) override;
    // Static-batched renderers draw the combined mesh: the scaled copy goes.
    void SetSubsetIndex(int index, uint32_t value) override;

    // ---- drawing ----
    void Render(int subsetIndex, const VertexChannelBinding& channels) override;
    void UpdateLocalAABB() override;
    int GetStaticBatchMeshID() const override;
    int GetMeshSortID() const override;

    // ---- the mesh ----
    void SetSharedMesh(int meshInstanceID);
    int GetSharedMeshID() const { return m_MeshID; }
    Mesh* GetCachedMesh() const { return m_CachedMesh; }
    void UpdateCachedMesh();
    // The scaled copy under a non-uniform scale, else the cached mesh.
    Mesh* GetMeshForRendering();
    void FreeScaledMesh();
    bool HasScaledMesh() const { return m_ScaledMesh != nullptr; }
    bool IsStaticBatched() const { return !GetSubsetIndices().empty(); }

    // ---- messages ----
    void OnTransformScaleChanged() { m_ScaledDirty = true; }
    void OnMeshModified();
    void OnMeshDeleted() { m_CachedMesh = nullptr; }

    // The batched draw of a run of mesh renderers sharing one pass.
    static void RenderMultiple(const BatchInstance* instances, size_t count, const VertexChannelBinding& channels);

private:
    int m_MeshID = 0;
    Mesh* m_CachedMesh = nullptr;
    MeshUserNode m_MeshNode;
    Mesh* m_ScaledMesh = nullptr;
    Matrix4x4f m_ScaledMatrix;
    bool m_ScaledDirty = true;
    bool m_MeshChanged = false;
};

// True when a submesh of that many vertices may join a dynamic batch.
bool CanDynamicBatchMesh(const Mesh& mesh, uint32_t channelMask, uint32_t vertexCount);

// Registers the class, its messages, the batched draw, the mesh filter's
// hand-over and the game object's local bounds.
void RegisterMeshRendererClass();
