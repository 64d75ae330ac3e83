#pragma once
// The inside of the dynamic heap (DynamicHeapAllocator), shared by the files that implement it:
// the pool, large-block and thread-heap records, the records kept in cached and handed-over
// blocks, and the live marks.

#include <atomic>
#include <cstdint>

#include "Runtime/Core/AddressPoisoning.h"
#include "Runtime/Core/AllocatorSizeClasses.h"
#include "Runtime/Core/DynamicHeapAllocator.h"
#include "Runtime/Core/TlsfHeap.h"

struct DynamicHeapAllocator::HeapPool
{
    HeapPool* previous;
    HeapPool* next;
    TlsfHeap* heap;
    char* memory;
    uint32_t size;
    // Changed by the thread whose heap holds the pool (or under the lock once
    // that thread ended).
    uint32_t liveBlocks;
    uint32_t requestedBytes;
    uint32_t cachedBlocks;
    // The heap's free levels after its last change, so that a search over
    // the pools skips those that cannot serve without reading their heaps
    // (each heap's control lies at the start of its own region: cold).
    uint32_t freeLevels;
    PoolList* list;
    ThreadHeap* owner;
    // One mark per 32 bytes of the pool: 0, or 1 plus the 4-byte step of the
    // 32 that a live block starts at. Blocks lie at least 32 bytes apart, on
    // 4-byte steps, so each answer is exact; each mark is its own byte, so
    // threads set and clear marks with plain stores.
    std::atomic<uint8_t>* liveMarks;
    HeapPool* nextFreeRecord;
};

struct DynamicHeapAllocator::LargeAllocation
{
    LargeAllocation* next;
    void* raw;
    void* block;
    size_t size;
};

namespace dynamicheap_detail
{
// Bookkeeping counted per block: the raw region is this much larger than
// the request at 16-byte alignment.
constexpr size_t kBlockOverhead = 19;
constexpr size_t kMarkSpan = 32;

// A class keeps at most 32 blocks, and no more than about 32 KiB of them:
// a larger cache keeps more blocks from merging in their pools, and the
// pools then spread over more memory.
constexpr allocatorsizeclasses::CacheLimits kBlockLimits(32 * 1024, 32);

// What a cached block holds at its start: the next cached block of its class
// and its pool. A block freed on another thread holds the record that hands
// it to its pool's thread. Both are written and read where the sanitizer
// sees poisoned memory.
struct CachedRecord
{
    void* next;
    DynamicHeapAllocator::HeapPool* pool;
};

struct RemoteFree
{
    RemoteFree* next;
    DynamicHeapAllocator::HeapPool* pool;
    size_t size;
};

// The queue of a heap whose thread ended: blocks are returned under the lock.
RemoteFree* const kClosed = reinterpret_cast<RemoteFree*>(uintptr_t(1));

ENGINE_NO_ADDRESS_CHECKS inline CachedRecord ReadCachedRecord(const void* raw)
{
    const CachedRecord* record = static_cast<const CachedRecord*>(raw);
    return CachedRecord{record->next, record->pool};
}

ENGINE_NO_ADDRESS_CHECKS inline void WriteCachedRecord(void* raw, CachedRecord value)
{
    CachedRecord* record = static_cast<CachedRecord*>(raw);
    record->next = value.next;
    record->pool = value.pool;
}

ENGINE_NO_ADDRESS_CHECKS inline RemoteFree ReadRemoteFree(const void* raw)
{
    const RemoteFree* record = static_cast<const RemoteFree*>(raw);
    return RemoteFree{record->next, record->pool, record->size};
}

ENGINE_NO_ADDRESS_CHECKS inline void WriteRemoteFree(void* raw, RemoteFree value)
{
    RemoteFree* record = static_cast<RemoteFree*>(raw);
    record->next = value.next;
    record->pool = value.pool;
    record->size = value.size;
}

inline int FloorLog2(size_t value)
{
    return 63 - __builtin_clzll(value);
}

inline size_t LiveMarkBytes(uint32_t poolSize)
{
    return poolSize / kMarkSpan + 1;
}

// The mark of a block address, or false when the address cannot be a block.
__attribute__((always_inline)) inline bool MarkIndex(const DynamicHeapAllocator::HeapPool* pool, const void* block,
                                                     size_t* index, uint8_t* value)
{
    const char* address = static_cast<const char*>(block);
    if (address < pool->memory || address >= pool->memory + pool->size)
        return false;
    size_t offset = static_cast<size_t>(address - pool->memory);
    if (offset % 4 != 0)
        return false;
    *index = offset / kMarkSpan;
    *value = static_cast<uint8_t>(1 + (offset % kMarkSpan) / 4);
    return true;
}

// The mark of a live block, or null when the address is not one.
__attribute__((always_inline)) inline std::atomic<uint8_t>* LiveMarkOf(const DynamicHeapAllocator::HeapPool* pool,
                                                                      const void* block)
{
    size_t index;
    uint8_t value;
    if (!MarkIndex(pool, block, &index, &value) || pool->liveMarks[index].load(std::memory_order_acquire) != value)
        return nullptr;
    return &pool->liveMarks[index];
}

__attribute__((always_inline)) inline bool IsLiveBlockOf(const DynamicHeapAllocator::HeapPool* pool, const void* block)
{
    size_t index;
    uint8_t value;
    return MarkIndex(pool, block, &index, &value) &&
           pool->liveMarks[index].load(std::memory_order_acquire) == value;
}

__attribute__((always_inline)) inline void MarkLive(DynamicHeapAllocator::HeapPool* pool, const void* block)
{
    size_t index;
    uint8_t value;
    if (MarkIndex(pool, block, &index, &value))
        pool->liveMarks[index].store(value, std::memory_order_release);
}

// Clears the block's mark; false when it was not a live block. Only the
// thread freeing a block clears its mark.
__attribute__((always_inline)) inline bool ClearLive(DynamicHeapAllocator::HeapPool* pool, const void* block)
{
    size_t index;
    uint8_t value;
    if (!MarkIndex(pool, block, &index, &value) || pool->liveMarks[index].load(std::memory_order_acquire) != value)
        return false;
    pool->liveMarks[index].store(0, std::memory_order_release);
    return true;
}

// Every change of a pool's heap goes through these, so that its free levels stay current.
inline void* AllocateFromPoolHeap(DynamicHeapAllocator::HeapPool* pool, size_t paddedSize)
{
    void* raw = pool->heap->Allocate(paddedSize);
    pool->freeLevels = pool->heap->GetFreeLevels();
    return raw;
}

inline void FreeToPoolHeap(DynamicHeapAllocator::HeapPool* pool, void* raw)
{
    pool->heap->Free(raw);
    pool->freeLevels = pool->heap->GetFreeLevels();
}
}

struct DynamicHeapAllocator::ThreadHeap
{
    struct Bin
    {
        void* head;
        uint32_t count;
    };
    // The thread's own pools by the 64 KiB granules of their memory, so that
    // a free finds its pool without the index. Only the thread changes its
    // pools, and a pool's entries go when it is released.
    struct PoolByGranule
    {
        uintptr_t granule;
        HeapPool* pool;
    };
    static constexpr int kGranuleShift = 16;
    // 256 MiB of pools: a live set of many large blocks spans a hundred pools
    // and more.
    static constexpr int kPoolsByGranule = 4096;

    PoolList smallPools;
    PoolList largePools;
    AllocatorStatistics::Counts statistics;
    // Blocks of its pools freed on other threads; kClosed while no thread owns it.
    std::atomic<dynamicheap_detail::RemoteFree*> remoteFrees{nullptr};
    size_t cachedBytes = 0;
    Bin bins[allocatorsizeclasses::kClassCount] = {};
    PoolByGranule poolsByGranule[kPoolsByGranule] = {};
    ThreadHeap* next = nullptr;
    bool inUse = true;

    PoolByGranule& EntryFor(uintptr_t granule) { return poolsByGranule[granule & (kPoolsByGranule - 1)]; }

    // A pool has entries only for the granules of its own memory.
    void ForgetPool(HeapPool* pool)
    {
        uintptr_t first = reinterpret_cast<uintptr_t>(pool->memory) >> kGranuleShift;
        uintptr_t last = (reinterpret_cast<uintptr_t>(pool->memory) + pool->size - 1) >> kGranuleShift;
        if (last - first >= kPoolsByGranule)
        {
            for (PoolByGranule& entry : poolsByGranule)
                if (entry.pool == pool)
                    entry = PoolByGranule{0, nullptr};
            return;
        }
        for (uintptr_t granule = first; granule <= last; ++granule)
        {
            PoolByGranule& entry = EntryFor(granule);
            if (entry.pool == pool)
                entry = PoolByGranule{0, nullptr};
        }
    }
};
