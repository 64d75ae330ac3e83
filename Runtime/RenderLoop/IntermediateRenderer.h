#pragma once
// Renderers that live for one frame: one submesh of a mesh with one material at
// a given matrix, drawn by every camera (added to the renderer scene's list) or
// by one camera (added to that camera's list), and destroyed when the list is
// cleared after rendering. They have no game object and no transform; their
// matrix, transform type and bounds are fixed when they are made. Blocks come
// from a memory pool per class.

#include <cstddef>
#include <cstdint>

#include "Runtime/Batching/BaseRenderer.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Shaders/CustomPropertyBlock.h"

class Camera;

class IntermediateRenderer : public BaseRenderer
{
public:
    IntermediateRenderer();
    ~IntermediateRenderer() override;

    // A layer outside 0-31 becomes 0; the type and inverse scale come from the matrix's scale.
    void Initialize(const Matrix4x4f& worldMatrix, const AABB& localBounds, int32_t material, int layer,
                    bool castShadows, bool receiveShadows);

    void UpdateTransformInfo() override {}
    int GetLayer() const override { return m_Layer; }
    int GetMaterialCount() const override { return 1; }
    int32_t GetMaterial(int) const override { return m_Material; }
    uint32_t GetLayerMask() const { return 1u << m_Layer; }
    // (sorting order as uint16) << 16 | (sorting layer index as uint16).
    void SetSortKey(uint32_t key) { m_SortKey = key; }
    // A block owned by the renderer, empty until the caller fills it (then UpdateCustomPropertiesHash);
    // asking for it makes it the block the renderer draws with.
    CustomPropertyBlock& GetEmbeddedProperties()
    {
        m_CustomProperties = &m_EmbeddedProperties;
        return m_EmbeddedProperties;
    }

protected:
    int32_t m_Material = 0;
    CustomPropertyBlock m_EmbeddedProperties;
    int m_Layer = 0;
};

class MeshIntermediateRenderer : public IntermediateRenderer, public IntermediateMeshUser
{
public:
    // A submesh index outside the mesh's submeshes becomes 0.
    void Initialize(const Matrix4x4f& worldMatrix, Mesh* mesh, const AABB& localBounds, int32_t material, int layer,
                    bool castShadows, bool receiveShadows, int subMeshIndex);

    // Draws the stored submesh (clamped again); nothing once the mesh is gone.
    void Render(int subsetIndex, const VertexChannelBinding& channels) override;
    int GetSubsetIndex(int) const override { return m_SubMeshIndex; }
    void OnMeshDeleted() override { m_Mesh = nullptr; }
    // Null once the mesh was destroyed.
    Mesh* GetMesh() const { return m_Mesh; }

    static void* operator new(size_t size);
    static void operator delete(void* block);

private:
    // Not a counted reference: the mesh tells its users when it goes.
    Mesh* m_Mesh = nullptr;
    int m_SubMeshIndex = 0;
};

class MeshIntermediateRendererWithDistanceSortingOrder : public MeshIntermediateRenderer
{
public:
    explicit MeshIntermediateRendererWithDistanceSortingOrder(uint16_t order) : m_SortingOrder(order) {}
    uint16_t GetDistanceSortingOrder() const override { return m_SortingOrder; }

    static void* operator new(size_t size);
    static void operator delete(void* block);

private:
    uint16_t m_SortingOrder;
};

// Makes a renderer and adds it to the camera's list, or to the renderer scene's list without a camera;
// null when there is neither.
MeshIntermediateRenderer* CreateMeshIntermediateRenderer(const Matrix4x4f& worldMatrix, Mesh* mesh,
                                                         const AABB& localBounds, int32_t material, int layer,
                                                         bool castShadows, bool receiveShadows, int subMeshIndex,
                                                         Camera* camera);
// The same with the mesh's own bounds (zero bounds without a mesh).
MeshIntermediateRenderer* CreateMeshIntermediateRendererWithMeshBounds(const Matrix4x4f& worldMatrix, Mesh* mesh,
                                                                       int32_t material, int layer, bool castShadows,
                                                                       bool receiveShadows, int subMeshIndex,
                                                                       Camera* camera);
MeshIntermediateRenderer* CreateMeshIntermediateRendererWithDistanceSortingOrder(
    const Matrix4x4f& worldMatrix, Mesh* mesh, uint16_t sortingOrder, const AABB& localBounds, int32_t material,
    int layer, bool castShadows, bool receiveShadows, int subMeshIndex, Camera* camera);
