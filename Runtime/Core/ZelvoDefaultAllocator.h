#pragma once
// The general allocator behind "ALLOC_DEFAULT", "ALLOC_GAMEOBJECT",
// "ALLOC_GFX" and "ALLOC_PROFILER": blocks with the heap block header, carved
// from the system heap, and an ownership bitmap that answers exactly whether
// a pointer is one of its live blocks.
//
// No lock and no atomic read-modify-write on the common paths. Each thread
// keeps the regions of the blocks it frees (of alignment 16, up to 32 KiB)
// in a cache of its own, by size class, and takes its next blocks from
// there; the cache gives its regions back to the system heap when the
// thread ends, or when it is full. A block may be freed on any thread.
// Marking and unmarking ownership are plain stores (a concurrent double free
// of one block on two threads is not caught, as with the system heap; one
// on a single thread is). The statistics are kept per thread
// (AllocatorStatistics).

#include "Runtime/Core/AllocatorStatistics.h"
#include "Runtime/Core/BaseAllocator.h"
#include "Runtime/Core/OwnershipBitmap.h"
#include "Runtime/Core/ThreadStateOwner.h"

#include <atomic>
#include <cstdint>

class ZelvoDefaultAllocator : public BaseAllocator, private ThreadStateOwner
{
public:
    // Counted per block: the size word plus the worst-case pad at alignment 16.
    static constexpr size_t kBlockOverhead = 19;
    // The most a thread's cache keeps of freed regions.
    static constexpr size_t kThreadCacheBytes = 1024 * 1024;

    explicit ZelvoDefaultAllocator(const char* name);
    ~ZelvoDefaultAllocator() override;

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* block, size_t size, size_t alignment) override;
    void Deallocate(void* block) override;
    bool TryDeallocate(void* block) override;
    bool Contains(const void* pointer) override;
    size_t GetAllocatedBytes() const override;
    size_t GetUsedBytesWithOverhead() const override;
    size_t GetReservedBytes() const override;
    size_t GetPeakAllocatedBytes() const override;
    size_t GetOverheadBytes() const override;
    int GetLiveBlockCount() const override;
    int64_t GetAllocationCount() const override { return m_Statistics.GetAddedBlocks(); }

    size_t GetBlockSize(const void* block) const override;
    const void* FindBlockHeader(const void* pointer) const override;

    // Freed regions the threads' caches hold, over all threads.
    int GetCachedRegionCount() const;

private:
    struct ThreadCache;

    void* CreateThreadState() override;
    void ReleaseThreadState(void* state) override;
    ThreadCache* GetThreadCache() { return static_cast<ThreadCache*>(GetThreadState()); }

    void* AllocateSlow(size_t size, size_t alignment);
    bool TryDeallocateSlow(void* block);
    void* AllocateFromCache(ThreadCache& cache, size_t size, size_t rawSize);
    void* AllocateUncached(ThreadCache* cache, size_t size, size_t alignment, size_t rawSize);
    void FreeRegion(ThreadCache* cache, void* raw);
    static void FlushCache(ThreadCache& cache);
    bool RegisterBlock(ThreadCache* cache, void* block);
    bool UnregisterBlock(ThreadCache* cache, void* block);
    void CountBlock(ThreadCache* cache, int64_t size, int64_t blocks);

    OwnershipBitmap m_Owned;
    AllocatorStatistics m_Statistics;
    // Every cache made, in use or waiting for a thread to take it over; a
    // cache is freed only with the allocator, so that its counts stay in the sums.
    std::atomic<ThreadCache*> m_Caches{nullptr};
};
