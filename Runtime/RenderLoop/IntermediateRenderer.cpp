/*
 * Makes the one-frame mesh renderers and puts each into a camera's list or the renderer scene's
 * list. A Create function allocates from the class's pool, Initialize fixes the matrix, bounds and
 * submesh, and AddToList hands the renderer over. The pools are made on first allocation and
 * shared program-wide until DestroyPools runs at cleanup.
 */
#include "Runtime/RenderLoop/IntermediateRenderer.h"

#include <new>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/IntermediateRenderers.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/MemoryPool.h"
#include "Runtime/Core/StaticInitializers.h"
#include "Runtime/Mesh/MeshDraw.h"

namespace intermediaterenderer_detail
{
constexpr int kBubbleSize = 65536;
constexpr float kScaleTolerance = 1e-5f;

// One pool per class, because a pool's block size is fixed when it is made and the sorted class
// has a field more.
MemoryPool* g_MeshPool = nullptr;
MemoryPool* g_SortedMeshPool = nullptr;

void DestroyPools()
{
    delete g_MeshPool;
    // Null tells operator delete that there is no pool left to return a block to, and lets GetPool
    // make a new one.
    g_MeshPool = nullptr;
    delete g_SortedMeshPool;
    g_SortedMeshPool = nullptr;
}

const bool g_PoolsRegistered = RegisterStaticInitAndCleanup(nullptr, nullptr, DestroyPools, 0);

MemoryPool& GetPool(MemoryPool*& pool, const char* name, size_t blockSize)
{
    if (pool == nullptr)
        pool = new MemoryPool(true, name, static_cast<int>(blockSize), kBubbleSize, kMemPoolAlloc);
    return *pool;
}

void* AllocateFrom(MemoryPool& pool, size_t size)
{
    void* block = pool.Allocate(size);
    // A throwing operator new must not return null, since the constructor would then run on a null
    // address.
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}

// The renderer, or null once it is deleted for having no list to join.
MeshIntermediateRenderer* AddToList(MeshIntermediateRenderer* renderer, int layer, Camera* camera)
{
    // The camera's list takes precedence; the scene's is used only without a camera. Callers have
    // to use the returned pointer, as theirs is dangling after the delete below.
    if (camera != nullptr)
        camera->GetIntermediateRenderers().Add(renderer, layer);
    else if (RendererScene* scene = GetRendererScene())
        scene->GetIntermediateRenderers().Add(renderer, layer);
    else
    {
        delete renderer;
        return nullptr;
    }
    return renderer;
}
}  // namespace intermediaterenderer_detail

using namespace intermediaterenderer_detail;

IntermediateRenderer::IntermediateRenderer() : BaseRenderer(kRendererTypeIntermediate) {}

IntermediateRenderer::~IntermediateRenderer()
{
    m_Visible = false;
}

void IntermediateRenderer::Initialize(const Matrix4x4f& worldMatrix, const AABB& localBounds, int32_t material,
                                      int layer, bool castShadows, bool receiveShadows)
{
    m_Material = material;
    // The unsigned cast tests both ends at once: -1 turns into a huge value and becomes 0, as does
    // 32, while 31 is kept. GetLayerMask relies on this, since shifting a 32-bit value by 32 or
    // more is undefined.
    m_Layer = static_cast<unsigned>(layer) < 32u ? layer : 0;
    m_CastShadows = castShadows;
    m_ReceiveShadows = receiveShadows;
    m_WorldMatrix = worldMatrix;
    float uniformScale = 1.0f;
    m_TransformType = ClassifyMatrixScale(worldMatrix, uniformScale, kScaleTolerance);
    // A uniform scale of 2 gives 0.5; the starting value of 1 gives 1.
    m_InverseScale = 1.0f / uniformScale;
    m_LocalBounds = localBounds;
    TransformAABB(localBounds, worldMatrix, m_WorldBounds);
    RendererBecameVisible();
    // UpdateTransformInfo does nothing for these renderers, so matrix, type and bounds have to be
    // final here.
    m_TransformDirty = false;
    m_BoundsDirty = false;
}

void MeshIntermediateRenderer::Initialize(const Matrix4x4f& worldMatrix, Mesh* mesh, const AABB& localBounds,
                                          int32_t material, int layer, bool castShadows, bool receiveShadows,
                                          int subMeshIndex)
{
    m_Mesh = mesh;
    if (mesh != nullptr)
    {
        // Registering lets the mesh call OnMeshDeleted, which clears m_Mesh; without it Render
        // could draw from a destroyed mesh.
        mesh->AddIntermediateUser(*this);
        // For a mesh with three submeshes 0 to 2 are kept, and -1 or 3 becomes 0. Without a mesh
        // the index is stored unchecked, and Render never uses it.
        if (subMeshIndex < 0 || subMeshIndex >= mesh->GetSubMeshCount())
            subMeshIndex = 0;
    }
    m_SubMeshIndex = subMeshIndex;
    IntermediateRenderer::Initialize(worldMatrix, localBounds, material, layer, castShadows, receiveShadows);
}

void MeshIntermediateRenderer::Render(int, const VertexChannelBinding& channels)
{
    if (m_Mesh != nullptr)
        DrawMeshSubmesh(channels, *m_Mesh, m_SubMeshIndex);
}

void* MeshIntermediateRenderer::operator new(size_t size)
{
    return AllocateFrom(GetPool(g_MeshPool, "MeshIntermediateRenderer", sizeof(MeshIntermediateRenderer)), size);
}

// The destructor is virtual, so deleting through a base pointer still picks the operator delete of
// the object's real class, and the block returns to the pool it came from.
void MeshIntermediateRenderer::operator delete(void* block)
{
    if (g_MeshPool != nullptr)
        g_MeshPool->Deallocate(block);
}

void* MeshIntermediateRendererWithDistanceSortingOrder::operator new(size_t size)
{
    return AllocateFrom(GetPool(g_SortedMeshPool, "MeshIntermediateRendererWithDistanceSortingOrder",
                                sizeof(MeshIntermediateRendererWithDistanceSortingOrder)),
                        size);
}

void MeshIntermediateRendererWithDistanceSortingOrder::operator delete(void* block)
{
    if (g_SortedMeshPool != nullptr)
        g_SortedMeshPool->Deallocate(block);
}

MeshIntermediateRenderer* CreateMeshIntermediateRenderer(const Matrix4x4f& worldMatrix, Mesh* mesh,
                                                         const AABB& localBounds, int32_t material, int layer,
                                                         bool castShadows, bool receiveShadows, int subMeshIndex,
                                                         Camera* camera)
{
    (void)g_PoolsRegistered;
    MeshIntermediateRenderer* renderer = new MeshIntermediateRenderer();
    renderer->Initialize(worldMatrix, mesh, localBounds, material, layer, castShadows, receiveShadows, subMeshIndex);
    // The layer is read back from the renderer because Initialize may have changed it: a request
    // for layer 40 joins the list under 0.
    return AddToList(renderer, renderer->GetLayer(), camera);
}

MeshIntermediateRenderer* CreateMeshIntermediateRendererWithMeshBounds(const Matrix4x4f& worldMatrix, Mesh* mesh,
                                                                       int32_t material, int layer, bool castShadows,
                                                                       bool receiveShadows, int subMeshIndex,
                                                                       Camera* camera)
{
    // The null check comes first because the bounds are needed before Initialize, which accepts a
    // null mesh.
    const AABB bounds = mesh != nullptr ? mesh->GetBounds() : AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    return CreateMeshIntermediateRenderer(worldMatrix, mesh, bounds, material, layer, castShadows, receiveShadows,
                                          subMeshIndex, camera);
}

MeshIntermediateRenderer* CreateMeshIntermediateRendererWithDistanceSortingOrder(
    const Matrix4x4f& worldMatrix, Mesh* mesh, uint16_t sortingOrder, const AABB& localBounds, int32_t material,
    int layer, bool castShadows, bool receiveShadows, int subMeshIndex, Camera* camera)
{
    // Naming the derived class here selects its own pool; the order is set in the constructor,
    // before the renderer joins a list.
    MeshIntermediateRenderer* renderer = new MeshIntermediateRendererWithDistanceSortingOrder(sortingOrder);
    renderer->Initialize(worldMatrix, mesh, localBounds, material, layer, castShadows, receiveShadows, subMeshIndex);
    return AddToList(renderer, renderer->GetLayer(), camera);
}
