#pragma once
// A general-purpose heap. It takes large regions (pools) from the system and
// carves blocks out of them with a two-level segregated-fit heap; requests of
// a quarter of the pool size or more get a region of their own on the
// large-allocation list. A pool goes back to the system when its last block
// is freed.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/BaseAllocator.h"
#include "Runtime/Core/Mutex.h"

class TlsfHeap;

class DynamicHeapAllocator : public BaseAllocator
{
public:
    // Requests whose padded size is below smallRequestThreshold use the first
    // pool list, all others the second. With useLocking off only list changes
    // are locked, and the heap must then be used by one thread.
    DynamicHeapAllocator(uint32_t poolSize, size_t smallRequestThreshold, bool useLocking, const char* name);
    ~DynamicHeapAllocator() override;

    void* Allocate(size_t size, size_t alignment) override;
    // Null when neither the pool nor a new block can hold the new size; the
    // old block then stays valid.
    void* Reallocate(void* block, size_t size, size_t alignment) override;
    void Deallocate(void* block) override;
    // True only for the address of a live block of this heap.
    bool Contains(const void* pointer) override;

    // Runs the consistency check of every pool; answers true.
    bool VerifyHeap() override;
    void GetFreeBlockHistogram(int32_t* counts, int bucketCount) override;
    // Adds to the counts the caller passes.
    void GetUsedBlockHistogram(int32_t* counts, int bucketCount) override;

    size_t GetBlockSize(const void* block) const override;
    const void* FindBlockHeader(const void* pointer) const override;

    // Number of consistency errors over all pools (0 for a sound heap).
    int CountHeapErrors();
    int GetPoolCount();
    int GetLargeAllocationCount();
    // Whether the pointer lies in the memory of the first pool of the list
    // that serves requests of this padded size.
    bool IsInFrontPool(const void* pointer, size_t paddedSize);

    // The padded size a request of this size and alignment needs from a pool.
    static size_t GetPaddedSize(size_t size, size_t alignment);

    struct HeapPool;
    struct LargeAllocation;
    // The pool whose memory holds the address, or null.
    HeapPool* FindPool(const void* address);

private:
    struct PoolList
    {
        HeapPool* last = nullptr;
        HeapPool* first = nullptr;
    };

    // Where a pool's memory lies; the index keeps these sorted by address so
    // that the pool of a pointer is found by binary search.
    struct PoolRange
    {
        const char* begin;
        const char* end;
        HeapPool* pool;
    };

    void* AllocateLocked(size_t size, size_t alignment);
    bool DeallocateLocked(void* block);
    PoolList& ListForPaddedSize(size_t paddedSize);
    void* AllocateInPools(PoolList& list, size_t size, size_t paddedSize, HeapPool** servedBy);
    HeapPool* CreatePool(PoolList& list, size_t size);
    void ReleasePool(HeapPool* pool);
    void* AllocateLarge(size_t size, size_t alignment, size_t paddedSize);
    LargeAllocation* FindLargeAllocation(const void* block, LargeAllocation** previous);
    void* PlaceInPool(HeapPool* pool, void* raw, size_t size, size_t alignment);
    HeapPool* FindPoolOfLiveBlock(const void* block);
    bool AddToPoolIndex(HeapPool* pool);
    void RemoveFromPoolIndex(HeapPool* pool);
    void MovePoolToFront(PoolList& list, HeapPool* pool);
    void LinkAtFront(PoolList& list, HeapPool* pool);
    void Unlink(PoolList& list, HeapPool* pool);
    void CountBlocks(int32_t* counts, int bucketCount, bool used);

    size_t m_SmallRequestThreshold;
    PoolList m_SmallPools;
    PoolList m_LargePools;
    Mutex m_Mutex;
    bool m_UseLocking;
    uint32_t m_PoolSize;
    LargeAllocation* m_LargeAllocations = nullptr;
    PoolRange* m_PoolIndex = nullptr;
    uint32_t m_PoolIndexCount = 0;
    uint32_t m_PoolIndexCapacity = 0;
};
