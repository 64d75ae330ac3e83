#pragma once
// QuadTreeNodeRenderer: the one-frame renderer that draws one terrain patch
// with one material. The render loop sorts, lights and shadows it like any
// intermediate renderer; its draw builds the patch's vertices and indices when
// their flags ask for it and draws the patch's own vertex buffer. Renderers
// come from the "QuadTreeNodeRenderer" pool.

#include <cstddef>

#include "Runtime/RenderLoop/IntermediateRenderer.h"

class Camera;
class TerrainPatchRenderer;
struct TerrainPatch;

class QuadTreeNodeRenderer : public MeshIntermediateRenderer
{
public:
    // Made, initialised and added to the camera's list (the scene's without a camera); null when
    // there is neither.
    static QuadTreeNodeRenderer* Create(const Matrix4x4f& worldMatrix, const AABB& localBounds, int32_t material,
                                        int layer, bool castShadows, bool receiveShadows, Camera* camera);
    void Setup(TerrainPatchRenderer* patchRenderer, TerrainPatch* node)
    {
        m_PatchRenderer = patchRenderer;
        m_Node = node;
    }
    void Render(int subsetIndex, const VertexChannelBinding& channels) override;

    static void* operator new(size_t size);
    static void operator delete(void* block);

private:
    TerrainPatchRenderer* m_PatchRenderer = nullptr;
    TerrainPatch* m_Node = nullptr;
};
