#pragma once
// The allocator of the detail renderers' patch maps: single nodes of up to 64
// bytes come from one memory pool shared by every terrain ("mempoolalloc",
// 64-byte blocks in bubbles of 32768 bytes), made on first use; anything
// larger from the general allocator.

#include <cstddef>
#include <new>

class MemoryPool;

MemoryPool& GetTerrainNodePool();
void* AllocateTerrainNode(size_t size);
void FreeTerrainNode(void* block, size_t size);

template <class T>
class TerrainPoolAllocator
{
public:
    typedef T value_type;

    TerrainPoolAllocator() = default;
    template <class U>
    TerrainPoolAllocator(const TerrainPoolAllocator<U>&)
    {
    }

    T* allocate(size_t count) { return static_cast<T*>(AllocateTerrainNode(count * sizeof(T))); }
    void deallocate(T* block, size_t count) { FreeTerrainNode(block, count * sizeof(T)); }

    template <class U>
    bool operator==(const TerrainPoolAllocator<U>&) const
    {
        return true;
    }
    template <class U>
    bool operator!=(const TerrainPoolAllocator<U>&) const
    {
        return false;
    }
};
