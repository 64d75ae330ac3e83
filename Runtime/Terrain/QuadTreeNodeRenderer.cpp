/*
 * Draws one terrain patch as an intermediate renderer and allocates such renderers from a shared
 * pool. Create makes a renderer and puts it in a camera's or the scene's list; Setup must then
 * hand it its patch, since Render returns early without one. Render obtains a vertex buffer if the
 * patch has none, rebuilds what the dirty flags name and issues the draw. Buffer, flags and draw
 * record live on the patch, so the next renderer for the same patch finds them ready.
 */
#include "Runtime/Terrain/QuadTreeNodeRenderer.h"

#include <new>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/IntermediateRenderers.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/MemoryPool.h"
#include "Runtime/Core/StaticInitializers.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainPatchRenderer.h"

namespace quadtreenoderenderer_detail
{
constexpr int kBubbleSize = 65536;
MemoryPool* g_Pool = nullptr;

void CreatePool()
{
    if (g_Pool == nullptr)
        g_Pool = new MemoryPool(true, "QuadTreeNodeRenderer", int(sizeof(QuadTreeNodeRenderer)), kBubbleSize,
                                kMemPoolAlloc);
}

void DestroyPool()
{
    // Nulling the pointer lets a later new build a fresh pool and makes a later delete leave its
    // block alone.
    delete g_Pool;
    g_Pool = nullptr;
}

const bool g_PoolRegistered = RegisterStaticInitAndCleanup(nullptr, nullptr, DestroyPool, 0);
}  // namespace quadtreenoderenderer_detail

using namespace quadtreenoderenderer_detail;

void* QuadTreeNodeRenderer::operator new(size_t size)
{
    (void)g_PoolRegistered;
    CreatePool();
    void* block = g_Pool->Allocate(size);
    // A throwing operator new may not return null, because the new expression would go on to
    // construct the object there.
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}

void QuadTreeNodeRenderer::operator delete(void* block)
{
    if (g_Pool != nullptr)
        g_Pool->Deallocate(block);
}

QuadTreeNodeRenderer* QuadTreeNodeRenderer::Create(const Matrix4x4f& worldMatrix, const AABB& localBounds,
                                                   int32_t material, int layer, bool castShadows,
                                                   bool receiveShadows, Camera* camera)
{
    // The scene is asked for only without a camera, and the check comes before the allocation, so
    // the null return leaves nothing to free.
    RendererScene* scene = camera == nullptr ? GetRendererScene() : nullptr;
    if (camera == nullptr && scene == nullptr)
        return nullptr;
    QuadTreeNodeRenderer* renderer = new QuadTreeNodeRenderer();
    renderer->Initialize(worldMatrix, nullptr, localBounds, material, layer, castShadows, receiveShadows, 0);
    IntermediateRenderers& list = camera != nullptr ? camera->GetIntermediateRenderers() : scene->GetIntermediateRenderers();
    list.Add(renderer, layer);
    return renderer;
}

void QuadTreeNodeRenderer::Render(int, const VertexChannelBinding& channels)
{
    if (m_PatchRenderer == nullptr || m_Node == nullptr)
        return;
    if (m_Node->vertexBuffer == nullptr)
        m_Node->vertexBuffer = m_PatchRenderer->AcquireVertexBuffer();
    TerrainData* terrainData = m_PatchRenderer->GetTerrainData();
    if (m_Node->vertexBuffer == nullptr || terrainData == nullptr)
        return;
    VBO& buffer = *m_Node->vertexBuffer;
    const Heightmap& heightmap = terrainData->GetHeightmap();
    // Each flag is cleared only after its rebuild, so an early return above keeps the request for
    // a later draw. With separate flags, a change of stitching alone can redo the indices and
    // leave the vertices as they are.
    if ((m_Node->flags & kPatchVerticesDirty) != 0)
    {
        heightmap.UpdatePatchMesh(buffer, m_Node->draw, m_Node->x, m_Node->y, m_Node->level, m_PatchRenderer);
        m_Node->flags &= uint8_t(~kPatchVerticesDirty);
    }
    if ((m_Node->flags & kPatchIndicesDirty) != 0)
    {
        heightmap.UpdatePatchIndices(buffer, m_Node->draw, m_Node->stitchMask);
        m_Node->flags &= uint8_t(~kPatchIndicesDirty);
    }
    // The render loop has applied the renderer's custom properties before this draw.
    const PatchDrawRecord& draw = m_Node->draw;
    buffer.DrawVBO(channels, draw.firstIndexByte, draw.indexCount, int(draw.topology), draw.firstVertex,
                   draw.vertexCount);
}
