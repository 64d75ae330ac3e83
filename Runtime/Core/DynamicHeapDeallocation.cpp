#include "Runtime/Core/DynamicHeapAllocator.h"

// Freeing a block of the dynamic heap: into the thread's cache, back to its pool, or handed to
// the thread whose pool holds it.

#include "Runtime/Core/DynamicHeapRecords.h"
#include "Runtime/Core/HeapBlockHeader.h"
#include "Runtime/Core/Log.h"

using namespace allocatorsizeclasses;
using namespace dynamicheap_detail;

__attribute__((always_inline)) inline DynamicHeapAllocator::HeapPool* DynamicHeapAllocator::FindOwnPool(
    ThreadHeap& heap, const void* address)
{
    const char* at = static_cast<const char*>(address);
    uintptr_t granule = reinterpret_cast<uintptr_t>(address) >> ThreadHeap::kGranuleShift;
    ThreadHeap::PoolByGranule& entry = heap.EntryFor(granule);
    HeapPool* pool = entry.pool;
    if (entry.granule == granule && pool != nullptr && at >= pool->memory && at < pool->memory + pool->size)
        return pool;
    return nullptr;
}

DynamicHeapAllocator::HeapPool* DynamicHeapAllocator::FindPoolFrom(ThreadHeap* heap, const void* address) const
{
    if (heap == nullptr)
        return FindPool(address);
    // A block is mostly freed where it was allocated: the thread's own pools
    // are looked up first, without the index.
    if (HeapPool* own = FindOwnPool(*heap, address))
        return own;
    uintptr_t granule = reinterpret_cast<uintptr_t>(address) >> ThreadHeap::kGranuleShift;
    ThreadHeap::PoolByGranule& entry = heap->EntryFor(granule);
    HeapPool* pool = FindPool(address);
    if (pool != nullptr && pool->owner == heap)
        entry = ThreadHeap::PoolByGranule{granule, pool};
    return pool;
}

__attribute__((always_inline)) inline bool DynamicHeapAllocator::TryCache(ThreadHeap& heap, HeapPool* pool, void* raw,
                                                                          size_t size)
{
    // The pool's last block is not cached: the pool goes with it.
    if (pool->liveBlocks == 1)
        return false;
    size_t payload = TlsfHeap::GetBlockSize(raw);
    if (payload > kMaxCachedSize)
        return false;
    int sizeClass = ClassCoveredBy(payload);
    if (sizeClass < 0)
        return false;
    size_t capacity = CapacityOf(sizeClass);
    ThreadHeap::Bin& bin = heap.bins[sizeClass];
    if (bin.count >= kBlockLimits.values[sizeClass] || heap.cachedBytes + capacity > m_PoolSize / 2)
        return false;
    pool->liveBlocks -= 1;
    pool->requestedBytes -= static_cast<uint32_t>(size);
    WriteCachedRecord(raw, CachedRecord{bin.head, pool});
    bin.head = raw;
    bin.count++;
    heap.cachedBytes += capacity;
    pool->cachedBlocks++;
    PoisonAddressRange(raw, payload);
    return true;
}

__attribute__((always_inline)) inline bool DynamicHeapAllocator::TryFreeToOwnCache(void* block)
{
    // The block's header is mostly cold: its load starts now, beside the
    // pool's and the live mark's (a prefetch of a foreign address is harmless).
    __builtin_prefetch(static_cast<const char*>(block) - 24);
    __builtin_prefetch(static_cast<const char*>(block) - 4);
    // Most blocks are freed by the thread whose pool holds them, into its
    // cache; this path calls nothing, so that it saves no registers.
    ThreadHeap* own = static_cast<ThreadHeap*>(PeekThreadState());
    if (own == nullptr)
        return false;
    HeapPool* pool = FindOwnPool(*own, block);
    std::atomic<uint8_t>* mark = pool != nullptr ? LiveMarkOf(pool, block) : nullptr;
    if (mark == nullptr)
        return false;
    void* raw = HeapBlockHeader::GetRawStart(block);
    size_t size = HeapBlockHeader::GetSize(block);
    if (!TryCache(*own, pool, raw, size))
        return false;
    mark->store(0, std::memory_order_release);
    m_Statistics.Take(&own->statistics, static_cast<int64_t>(size));
    return true;
}

// Inline in both callers: the free's slow path stays one call deep.
__attribute__((always_inline)) inline bool DynamicHeapAllocator::TryDeallocateSlow(void* block)
{
    ThreadHeap* heap = GetThreadHeap();
    AllocatorStatistics::Counts* counts = heap != nullptr ? &heap->statistics : nullptr;
    HeapPool* pool = FindPoolFrom(heap, block);
    if (pool != nullptr && ClearLive(pool, block))
    {
        size_t size = HeapBlockHeader::GetSize(block);
        m_Statistics.Count(counts, -static_cast<int64_t>(size), -1);
        void* raw = HeapBlockHeader::GetRawStart(block);
        if (heap != nullptr && pool->owner == heap)
            ReturnToPool(*heap, pool, raw, size, true);
        else
            HandToOwner(pool, raw, size);
        return true;
    }
    return DeallocateLarge(block, counts);
}

void DynamicHeapAllocator::Deallocate(void* block)
{
    if (block == nullptr || TryFreeToOwnCache(block))
        return;
    DeallocateSlow(block);
}

bool DynamicHeapAllocator::TryDeallocate(void* block)
{
    if (block == nullptr)
        return false;
    return TryFreeToOwnCache(block) || TryDeallocateSlow(block);
}

void DynamicHeapAllocator::DeallocateSlow(void* block)
{
    if (!TryDeallocateSlow(block))
        LogAtLine(kLogModeError, "Could not find reallocpointer in LargeAllocationlist", 307);
}

void DynamicHeapAllocator::ReturnToPool(ThreadHeap& heap, HeapPool* pool, void* raw, size_t size, bool mayCache)
{
    if (mayCache && TryCache(heap, pool, raw, size))
        return;
    pool->liveBlocks -= 1;
    pool->requestedBytes -= static_cast<uint32_t>(size);
    if (pool->liveBlocks == 0)
    {
        // The pool's last block: its cached blocks go back, and the pool with them.
        if (pool->cachedBlocks != 0)
            GiveBackCachedBlocks(heap, pool);
        FreeToPoolHeap(pool, raw);
        ReleasePool(pool);
        return;
    }
    FreeToPoolHeap(pool, raw);
}

void DynamicHeapAllocator::HandToOwner(HeapPool* pool, void* raw, size_t size)
{
    ThreadHeap* owner = pool->owner;
    RemoteFree* record = static_cast<RemoteFree*>(raw);
    RemoteFree* head = owner->remoteFrees.load(std::memory_order_acquire);
    for (;;)
    {
        if (head == kClosed)
        {
            Mutex::AutoLock lock(m_Mutex);
            // Still without a thread (no one took the heap over meanwhile).
            if (owner->remoteFrees.load(std::memory_order_acquire) == kClosed)
            {
                ReturnToPool(*owner, pool, raw, size, false);
                return;
            }
            head = owner->remoteFrees.load(std::memory_order_acquire);
            continue;
        }
        WriteRemoteFree(raw, RemoteFree{head, pool, size});
        if (owner->remoteFrees.compare_exchange_weak(head, record, std::memory_order_release,
                                                     std::memory_order_acquire))
            return;
    }
}

void DynamicHeapAllocator::TakeRemoteFrees(ThreadHeap& heap)
{
    RemoteFree* list = heap.remoteFrees.exchange(nullptr, std::memory_order_acquire);
    while (list != nullptr)
    {
        RemoteFree record = ReadRemoteFree(list);
        ReturnToPool(heap, record.pool, list, record.size, true);
        list = record.next;
    }
}

void DynamicHeapAllocator::GiveBackCachedBlocks(ThreadHeap& heap, HeapPool* onlyPool)
{
    for (int sizeClass = 0; sizeClass < kClassCount; ++sizeClass)
    {
        ThreadHeap::Bin& bin = heap.bins[sizeClass];
        void* raw = bin.head;
        bin.head = nullptr;
        bin.count = 0;
        while (raw != nullptr)
        {
            CachedRecord record = ReadCachedRecord(raw);
            if (onlyPool != nullptr && record.pool != onlyPool)
            {
                // Kept: back into the bin.
                WriteCachedRecord(raw, CachedRecord{bin.head, record.pool});
                bin.head = raw;
                bin.count++;
                raw = record.next;
                continue;
            }
            heap.cachedBytes -= CapacityOf(sizeClass);
            HeapPool* pool = record.pool;
            pool->cachedBlocks--;
            FreeToPoolHeap(pool, raw);
            // Only a pool that served cached blocks and nothing else can have
            // emptied here; one asked for by name is released by the caller.
            if (onlyPool == nullptr && pool->liveBlocks == 0 && pool->cachedBlocks == 0)
                ReleasePool(pool);
            raw = record.next;
        }
    }
}
