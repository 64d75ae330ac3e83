#pragma once
// A general-purpose heap. It takes large regions (pools) from the system and
// carves blocks out of them with a two-level segregated-fit heap; requests of
// a quarter of the pool size or more get a region of their own on the
// large-allocation list. A pool goes back to the system when its last block
// is freed.
//
// Each thread has a heap of its own inside the allocator: its own two pool
// lists and a cache of the blocks it freed, by size class (blocks up to
// 32 KiB), which it takes its next blocks from. Nothing on those paths takes
// a lock or an atomic read-modify-write. A block freed on another thread
// than the one whose pool holds it is handed to that thread through a
// lock-free queue, which it empties on its next call; the heap of a thread
// that ended is taken over by the next thread that starts, and until then
// blocks freed into it are returned under the lock. Ownership is answered
// from a byte per 32 bytes of each pool, set and cleared with plain stores.
//
// A block served from the cache leaves its pool's place in the list as it
// is; only TLSF searches move a pool to the front.
//
// A pool's cached blocks are given back to it when its last live block is
// freed (so that it is released at once), and every cached block is given
// back before a new pool is made. A released pool leaves the statistics at
// once, but a few released regions of the pool size are kept as spares for
// the next pools, until a frame's maintenance finds them unused since the
// last one: a heap that empties and fills again every frame does not hand
// its memory back and fault it in anew each time. The histograms and the heap check cover
// the pools of the calling thread and of threads that ended; those of other
// running threads change under them and are left out.

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "Runtime/Core/AllocatorStatistics.h"
#include "Runtime/Core/BaseAllocator.h"
#include "Runtime/Core/Mutex.h"
#include "Runtime/Core/ThreadStateOwner.h"

class TlsfHeap;

class DynamicHeapAllocator : public BaseAllocator, private ThreadStateOwner
{
public:
    // Requests whose padded size is below smallRequestThreshold use the first
    // pool list, all others the second. Every operation is thread-safe; the
    // locking flag is kept for the callers that name it.
    DynamicHeapAllocator(uint32_t poolSize, size_t smallRequestThreshold, bool useLocking, const char* name);
    ~DynamicHeapAllocator() override;

    void* Allocate(size_t size, size_t alignment) override;
    // Null when neither the pool nor a new block can hold the new size; the
    // old block then stays valid.
    void* Reallocate(void* block, size_t size, size_t alignment) override;
    void Deallocate(void* block) override;
    // Frees a live block of this heap in one step; false (nothing done) for
    // any other pointer.
    bool TryDeallocate(void* block) override;
    // True only for the address of a live block of this heap.
    bool Contains(const void* pointer) override;

    // Runs the consistency check of every pool it may walk; answers true.
    bool VerifyHeap() override;
    void GetFreeBlockHistogram(int32_t* counts, int bucketCount) override;
    // Adds to the counts the caller passes.
    void GetUsedBlockHistogram(int32_t* counts, int bucketCount) override;

    size_t GetAllocatedBytes() const override;
    size_t GetUsedBytesWithOverhead() const override;
    size_t GetReservedBytes() const override;
    size_t GetPeakAllocatedBytes() const override;
    size_t GetOverheadBytes() const override;
    int GetLiveBlockCount() const override;

    size_t GetBlockSize(const void* block) const override;
    const void* FindBlockHeader(const void* pointer) const override;

    // Number of consistency errors over the pools it may walk (0 for a sound heap).
    int CountHeapErrors();
    int GetPoolCount();
    int GetLargeAllocationCount();
    // Whether the pointer lies in the memory of the first pool of the
    // calling thread's list that serves requests of this padded size.
    bool IsInFrontPool(const void* pointer, size_t paddedSize);
    // Blocks the calling thread's cache holds.
    int GetCachedBlockCount();
    // Released regions kept for the next pools; not part of the reserved bytes.
    int GetSpareRegionCount();
    // Gives back the spare regions that no pool took since the last call.
    void FrameMaintenance(bool shuttingDown) override;

    // The padded size a request of this size and alignment needs from a pool.
    static size_t GetPaddedSize(size_t size, size_t alignment);

    struct HeapPool;
    struct LargeAllocation;
    // The pool whose memory holds the address, or null.
    HeapPool* FindPool(const void* address) const;

private:
    struct PoolList
    {
        HeapPool* last = nullptr;
        HeapPool* first = nullptr;
    };
    struct ThreadHeap;
    struct PoolIndex;

    void* CreateThreadState() override;
    void ReleaseThreadState(void* state) override;

    // The paths past the thread's cache; kept out of line so that the cache
    // paths save no registers.
    __attribute__((noinline)) void* AllocateSlow(size_t size, size_t alignment);
    __attribute__((noinline)) void DeallocateSlow(void* block);
    bool TryDeallocateSlow(void* block);
    // The free of a live block of the calling thread's own pools into its
    // cache; false (nothing done) for any other block or a full cache.
    bool TryFreeToOwnCache(void* block);
    void* AllocateIn(ThreadHeap& heap, size_t size, size_t alignment);
    void* AllocateFromCache(ThreadHeap& heap, size_t size, size_t alignment, size_t paddedSize);
    void* AllocateInPools(ThreadHeap& heap, PoolList& list, size_t size, size_t paddedSize, HeapPool** servedBy);
    void* TryPools(PoolList& list, size_t paddedSize, HeapPool** servedBy);
    HeapPool* CreatePool(ThreadHeap& heap, PoolList& list, size_t size);
    // A kept region of the pool size, or null.
    void* TakeSpareRegion();
    // Under the lock: keeps the region of a released pool, or frees it.
    void KeepOrFreeRegion(char* memory, uint32_t size);
    void FreeSpareRegions();
    void ReleasePool(HeapPool* pool);
    void* AllocateLarge(size_t size, size_t alignment, size_t paddedSize, AllocatorStatistics::Counts* counts);
    bool DeallocateLarge(void* block, AllocatorStatistics::Counts* counts);
    LargeAllocation* FindLargeAllocation(const void* block, LargeAllocation** previous);

    // The steps of a free once the block's live mark is cleared and its
    // statistics counted: by the pool's thread, into its cache or pool.
    void ReturnToPool(ThreadHeap& heap, HeapPool* pool, void* raw, size_t size, bool mayCache);
    // Keeps a freed block (live mark already checked) in the thread's cache
    // and takes it off its pool's counts; false when the cache cannot take it.
    bool TryCache(ThreadHeap& heap, HeapPool* pool, void* raw, size_t size);
    void HandToOwner(HeapPool* pool, void* raw, size_t size);
    void TakeRemoteFrees(ThreadHeap& heap);
    void GiveBackCachedBlocks(ThreadHeap& heap, HeapPool* onlyPool);
    void RetireHeap(ThreadHeap& heap);

    ThreadHeap* GetThreadHeap() { return static_cast<ThreadHeap*>(GetThreadState()); }
    HeapPool* FindPoolFrom(ThreadHeap* heap, const void* address) const;
    // One of the thread's own pools found through its granule table, or null.
    static HeapPool* FindOwnPool(ThreadHeap& heap, const void* address);
    PoolList& ListForPaddedSize(ThreadHeap& heap, size_t paddedSize);
    bool AddToPoolIndex(HeapPool* pool);
    void RemoveFromPoolIndex(HeapPool* pool);
    static void MovePoolToFront(PoolList& list, HeapPool* pool);
    static void LinkAtFront(PoolList& list, HeapPool* pool);
    static void Unlink(PoolList& list, HeapPool* pool);
    void CountBlocks(int32_t* counts, int bucketCount, bool used);
    template <class Visit>
    void ForEachWalkablePool(Visit visit);

    // The alignment the memory manager asks for; such requests up to the
    // limit first try the thread's cache.
    static constexpr size_t kFastAlignment = 16;
    size_t m_FastCachedSizeLimit = 0;
    size_t m_SmallRequestThreshold;
    // Guards the pool index's changes, the large list, pool records, the
    // heaps of ended threads and the shared heap.
    Mutex m_Mutex;
    bool m_UseLocking;
    uint32_t m_PoolSize;
    LargeAllocation* m_LargeAllocations = nullptr;
    PoolIndex* m_PoolIndex;
    // Released pool records, kept for reuse: a thread may still be reading one.
    HeapPool* m_FreePoolRecords = nullptr;
    std::atomic<int32_t> m_PoolCount{0};
    std::atomic<size_t> m_Reserved{0};
    AllocatorStatistics m_Statistics;
    // Every thread heap made; freed only with the allocator.
    std::atomic<ThreadHeap*> m_Heaps{nullptr};
    // For threads that have no heap of their own; used under the lock.
    ThreadHeap* m_SharedHeap;
    // Released regions of the pool size, kept under the lock; the count is
    // read without it to skip the lock when there is none.
    static constexpr int kMaxSpareRegions = 4;
    char* m_SpareRegions[kMaxSpareRegions] = {};
    std::atomic<int> m_SpareCount{0};
    bool m_SpareTakenSinceMaintenance = false;
};
