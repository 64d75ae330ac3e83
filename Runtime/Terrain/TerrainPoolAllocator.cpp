/*
 * Serves node memory by size: requests of up to kBlockSize bytes come from one pool made on
 * demand, larger ones from the labelled general allocator. Freeing repeats the same size test, so
 * the caller must pass the size it allocated with.
 */
#include "Runtime/Terrain/TerrainPoolAllocator.h"

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/MemoryPool.h"

namespace terrainpoolallocator_detail
{
constexpr int kBlockSize = 64;
constexpr int kBubbleSize = 32768;
// Entered into the engine's pool list, which frees it at shutdown.
MemoryPool* g_Pool = nullptr;
}  // namespace terrainpoolallocator_detail

using namespace terrainpoolallocator_detail;

MemoryPool& GetTerrainNodePool()
{
    if (g_Pool == nullptr)
    {
        g_Pool = new MemoryPool(true, "mempoolalloc", kBlockSize, kBubbleSize, kMemPoolAlloc);
        RegisterMemoryPool(g_Pool);
    }
    return *g_Pool;
}

void* AllocateTerrainNode(size_t size)
{
    void* block = size <= size_t(kBlockSize) ? GetTerrainNodePool().Allocate(size)
                                             : AllocateWithLabel(size, 16, kMemTerrain);
    // A standard container does not check its allocator's result for null, so failure has to leave
    // as an exception.
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}

void FreeTerrainNode(void* block, size_t size)
{
    if (block == nullptr)
        return;
    if (size <= size_t(kBlockSize))
        GetTerrainNodePool().Deallocate(block);
    else
        FreeWithLabel(block, kMemTerrain);
}
