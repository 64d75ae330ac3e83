#include "Runtime/Core/DynamicHeapAllocator.h"

#include <cstring>
#include <new>

#include "Runtime/Core/AddressPoisoning.h"
#include "Runtime/Core/AllocatorSizeClasses.h"
#include "Runtime/Core/HeapBlockHeader.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/LowLevelAllocator.h"
#include "Runtime/Core/SpinWait.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Core/TlsfHeap.h"

using namespace allocatorsizeclasses;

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
constexpr CacheLimits kBlockLimits(32 * 1024, 32);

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

ENGINE_NO_ADDRESS_CHECKS CachedRecord ReadCachedRecord(const void* raw)
{
    const CachedRecord* record = static_cast<const CachedRecord*>(raw);
    return CachedRecord{record->next, record->pool};
}

ENGINE_NO_ADDRESS_CHECKS void WriteCachedRecord(void* raw, CachedRecord value)
{
    CachedRecord* record = static_cast<CachedRecord*>(raw);
    record->next = value.next;
    record->pool = value.pool;
}

ENGINE_NO_ADDRESS_CHECKS RemoteFree ReadRemoteFree(const void* raw)
{
    const RemoteFree* record = static_cast<const RemoteFree*>(raw);
    return RemoteFree{record->next, record->pool, record->size};
}

ENGINE_NO_ADDRESS_CHECKS void WriteRemoteFree(void* raw, RemoteFree value)
{
    RemoteFree* record = static_cast<RemoteFree*>(raw);
    record->next = value.next;
    record->pool = value.pool;
    record->size = value.size;
}

int FloorLog2(size_t value)
{
    return 63 - __builtin_clzll(value);
}

size_t LiveMarkBytes(uint32_t poolSize)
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

int CountLiveMarks(const DynamicHeapAllocator::HeapPool* pool)
{
    int count = 0;
    size_t marks = LiveMarkBytes(pool->size);
    for (size_t i = 0; i < marks; ++i)
        count += pool->liveMarks[i].load(std::memory_order_relaxed) != 0 ? 1 : 0;
    return count;
}

struct HistogramRequest
{
    int32_t* counts;
    int bucketCount;
    bool used;
};

void AddToHistogram(void*, size_t size, bool used, void* user)
{
    HistogramRequest* request = static_cast<HistogramRequest*>(user);
    if (used != request->used || size == 0)
        return;
    int bucket = FloorLog2(size);
    if (bucket > request->bucketCount - 1)
        bucket = request->bucketCount - 1;
    request->counts[bucket] += 1;
}

void VisitNothing(void*, size_t, bool, void*) {}
}

using namespace dynamicheap_detail;

namespace dynamicheap_detail
{
// Every change of a pool's heap goes through these, so that its free levels stay current.
void* AllocateFromPoolHeap(DynamicHeapAllocator::HeapPool* pool, size_t paddedSize)
{
    void* raw = pool->heap->Allocate(paddedSize);
    pool->freeLevels = pool->heap->GetFreeLevels();
    return raw;
}

void FreeToPoolHeap(DynamicHeapAllocator::HeapPool* pool, void* raw)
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
    std::atomic<RemoteFree*> remoteFrees{nullptr};
    size_t cachedBytes = 0;
    Bin bins[kClassCount] = {};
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

// Where the pools' memory lies, sorted by address, for any thread to find
// the pool of a block without the lock: readers search under a version
// number that writers (under the lock) make odd while they change the index,
// and search again when it changed. Arrays replaced by larger ones are kept
// until the index goes, since a reader may still be in one.
struct DynamicHeapAllocator::PoolIndex
{
    struct Range
    {
        std::atomic<const char*> begin;
        std::atomic<const char*> end;
        std::atomic<HeapPool*> pool;
    };
    struct Array
    {
        uint32_t capacity;
        Array* retired;
        Range* Ranges() { return reinterpret_cast<Range*>(this + 1); }
    };

    std::atomic<uint32_t> version{0};
    std::atomic<Array*> array{nullptr};
    std::atomic<uint32_t> count{0};

    static Array* NewArray(uint32_t capacity)
    {
        void* memory = LowLevelAllocator::Malloc(sizeof(Array) + sizeof(Range) * capacity);
        if (memory == nullptr)
            return nullptr;
        Array* created = new (memory) Array{capacity, nullptr};
        for (uint32_t i = 0; i < capacity; ++i)
            new (&created->Ranges()[i]) Range();
        return created;
    }

    HeapPool* Find(const char* at) const
    {
        for (;;)
        {
            uint32_t before = version.load(std::memory_order_acquire);
            if ((before & 1) != 0)
            {
                CpuRelax();
                continue;
            }
            HeapPool* found = nullptr;
            if (Array* current = array.load(std::memory_order_acquire))
            {
                uint32_t high = count.load(std::memory_order_relaxed);
                if (high > current->capacity)
                    high = current->capacity;
                // The last range that starts at or below the address.
                uint32_t low = 0;
                Range* ranges = current->Ranges();
                while (low < high)
                {
                    uint32_t middle = (low + high) / 2;
                    if (ranges[middle].begin.load(std::memory_order_relaxed) <= at)
                        low = middle + 1;
                    else
                        high = middle;
                }
                if (low > 0 && at < ranges[low - 1].end.load(std::memory_order_relaxed))
                    found = ranges[low - 1].pool.load(std::memory_order_relaxed);
            }
            std::atomic_thread_fence(std::memory_order_acquire);
            if (version.load(std::memory_order_relaxed) == before)
                return found;
        }
    }

    void BeginChange()
    {
        version.store(version.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_release);
    }

    void EndChange() { version.store(version.load(std::memory_order_relaxed) + 1, std::memory_order_release); }

    static void Copy(Range& to, const Range& from)
    {
        to.begin.store(from.begin.load(std::memory_order_relaxed), std::memory_order_relaxed);
        to.end.store(from.end.load(std::memory_order_relaxed), std::memory_order_relaxed);
        to.pool.store(from.pool.load(std::memory_order_relaxed), std::memory_order_relaxed);
    }

    bool Add(HeapPool* pool)
    {
        Array* current = array.load(std::memory_order_relaxed);
        uint32_t used = count.load(std::memory_order_relaxed);
        if (current == nullptr || used == current->capacity)
        {
            Array* grown = NewArray(current == nullptr ? 8 : current->capacity * 2);
            if (grown == nullptr)
                return false;
            for (uint32_t i = 0; i < used; ++i)
                Copy(grown->Ranges()[i], current->Ranges()[i]);
            grown->retired = current;
            array.store(grown, std::memory_order_release);
            current = grown;
        }
        BeginChange();
        Range* ranges = current->Ranges();
        uint32_t at = used;
        while (at > 0 && ranges[at - 1].begin.load(std::memory_order_relaxed) > pool->memory)
        {
            Copy(ranges[at], ranges[at - 1]);
            --at;
        }
        ranges[at].begin.store(pool->memory, std::memory_order_relaxed);
        ranges[at].end.store(pool->memory + pool->size, std::memory_order_relaxed);
        ranges[at].pool.store(pool, std::memory_order_relaxed);
        count.store(used + 1, std::memory_order_relaxed);
        EndChange();
        return true;
    }

    void Remove(HeapPool* pool)
    {
        Array* current = array.load(std::memory_order_relaxed);
        uint32_t used = count.load(std::memory_order_relaxed);
        if (current == nullptr)
            return;
        Range* ranges = current->Ranges();
        uint32_t at = 0;
        while (at < used && ranges[at].pool.load(std::memory_order_relaxed) != pool)
            ++at;
        if (at == used)
            return;
        BeginChange();
        for (; at + 1 < used; ++at)
            Copy(ranges[at], ranges[at + 1]);
        count.store(used - 1, std::memory_order_relaxed);
        EndChange();
    }

    void FreeArrays()
    {
        Array* current = array.exchange(nullptr);
        while (current != nullptr)
        {
            Array* retired = current->retired;
            LowLevelAllocator::Free(current);
            current = retired;
        }
    }
};

DynamicHeapAllocator::DynamicHeapAllocator(uint32_t poolSize, size_t smallRequestThreshold, bool useLocking,
                                           const char* name)
    : BaseAllocator(name), m_SmallRequestThreshold(smallRequestThreshold), m_UseLocking(useLocking),
      m_PoolSize(poolSize)
{
    // The largest request at the manager's alignment that a pool's cached
    // block can serve.
    size_t limit = kMaxCachedSize;
    while (limit > 0 && (limit >= poolSize / 4 || GetPaddedSize(limit, kFastAlignment) > kMaxCachedSize))
        --limit;
    m_FastCachedSizeLimit = limit;
    m_PoolIndex = new (LowLevelAllocator::Malloc(sizeof(PoolIndex))) PoolIndex();
    m_SharedHeap = new (LowLevelAllocator::Malloc(sizeof(ThreadHeap))) ThreadHeap();
    m_SharedHeap->remoteFrees.store(kClosed);
    m_Statistics.Link(m_SharedHeap->statistics);
}

DynamicHeapAllocator::~DynamicHeapAllocator()
{
    StopThreadStates();
    Mutex::AutoLock lock(m_Mutex);
    auto releaseAll = [this](ThreadHeap* heap) {
        for (PoolList* list : {&heap->smallPools, &heap->largePools})
        {
            while (list->first != nullptr)
                ReleasePool(list->first);
        }
        heap->~ThreadHeap();
        LowLevelAllocator::Free(heap);
    };
    ThreadHeap* heap = m_Heaps.exchange(nullptr);
    while (heap != nullptr)
    {
        ThreadHeap* next = heap->next;
        releaseAll(heap);
        heap = next;
    }
    releaseAll(m_SharedHeap);
    // Large regions are this heap's memory too; nothing else would free them.
    while (m_LargeAllocations != nullptr)
    {
        LargeAllocation* record = m_LargeAllocations;
        m_LargeAllocations = record->next;
        LowLevelAllocator::Free(record->raw);
        LowLevelAllocator::Free(record);
    }
    FreeSpareRegions();
    while (m_FreePoolRecords != nullptr)
    {
        HeapPool* record = m_FreePoolRecords;
        m_FreePoolRecords = record->nextFreeRecord;
        LowLevelAllocator::Free(record->liveMarks);
        LowLevelAllocator::Free(record);
    }
    m_PoolIndex->FreeArrays();
    m_PoolIndex->~PoolIndex();
    LowLevelAllocator::Free(m_PoolIndex);
}

void* DynamicHeapAllocator::CreateThreadState()
{
    Mutex::AutoLock lock(m_Mutex);
    // The heap of a thread that ended is taken over, with its pools and counts.
    for (ThreadHeap* heap = m_Heaps.load(std::memory_order_relaxed); heap != nullptr; heap = heap->next)
    {
        if (!heap->inUse)
        {
            heap->inUse = true;
            heap->remoteFrees.store(nullptr, std::memory_order_release);
            return heap;
        }
    }
    void* memory = LowLevelAllocator::Malloc(sizeof(ThreadHeap));
    if (memory == nullptr)
        return nullptr;
    ThreadHeap* heap = new (memory) ThreadHeap();
    m_Statistics.Link(heap->statistics);
    heap->next = m_Heaps.load(std::memory_order_relaxed);
    m_Heaps.store(heap, std::memory_order_release);
    return heap;
}

void DynamicHeapAllocator::ReleaseThreadState(void* state)
{
    RetireHeap(*static_cast<ThreadHeap*>(state));
}

void DynamicHeapAllocator::RetireHeap(ThreadHeap& heap)
{
    TakeRemoteFrees(heap);
    GiveBackCachedBlocks(heap, nullptr);
    Mutex::AutoLock lock(m_Mutex);
    // Blocks that came in meanwhile are returned here; later ones under the lock.
    RemoteFree* late = heap.remoteFrees.exchange(kClosed, std::memory_order_acq_rel);
    while (late != nullptr)
    {
        RemoteFree record = ReadRemoteFree(late);
        ReturnToPool(heap, record.pool, late, record.size, false);
        late = record.next;
    }
    heap.inUse = false;
}

size_t DynamicHeapAllocator::GetPaddedSize(size_t size, size_t alignment)
{
    size_t padded = size + alignment - 1 + HeapBlockHeader::kSizeWordBytes;
    if (padded > 32)
    {
        size_t granule = size_t(1) << (FloorLog2(padded) - 5);
        padded = (padded + granule - 1) & ~(granule - 1);
    }
    return padded;
}

DynamicHeapAllocator::PoolList& DynamicHeapAllocator::ListForPaddedSize(ThreadHeap& heap, size_t paddedSize)
{
    return paddedSize < m_SmallRequestThreshold ? heap.smallPools : heap.largePools;
}

__attribute__((always_inline)) inline void* DynamicHeapAllocator::AllocateFromCache(ThreadHeap& heap, size_t size,
                                                                                      size_t alignment, size_t paddedSize)
{
    int sizeClass = ClassOf(paddedSize);
    ThreadHeap::Bin& bin = heap.bins[sizeClass];
    void* raw = bin.head;
    if (raw == nullptr)
        return nullptr;
    CachedRecord record = ReadCachedRecord(raw);
    HeapPool* pool = record.pool;
    // A block of the other list's pools is left for requests of that list.
    if (pool->list != &ListForPaddedSize(heap, paddedSize))
        return nullptr;
    bin.head = record.next;
    bin.count--;
    heap.cachedBytes -= CapacityOf(sizeClass);
    pool->cachedBlocks--;
    pool->liveBlocks++;
    pool->requestedBytes += static_cast<uint32_t>(size);
#if defined(ENGINE_ADDRESS_POISONING)
    UnpoisonAddressRange(raw, TlsfHeap::GetBlockSize(raw));
#endif
    void* block = HeapBlockHeader::Place(raw, size, alignment);
    MarkLive(pool, block);
    // The pool stays where it is in its list: moving it would write three
    // pool records for each block, and the order only guides TLSF searches.
    m_Statistics.Count(&heap.statistics, static_cast<int64_t>(size), 1);
    return block;
}

void* DynamicHeapAllocator::Allocate(size_t size, size_t alignment)
{
    // Most requests are small, at the manager's alignment, and met from the
    // calling thread's cache.
    if (alignment == kFastAlignment && size <= m_FastCachedSizeLimit)
    {
        ThreadHeap* own = static_cast<ThreadHeap*>(PeekThreadState());
        if (own != nullptr && own->remoteFrees.load(std::memory_order_relaxed) == nullptr)
        {
            if (void* block = AllocateFromCache(*own, size, alignment, GetPaddedSize(size, alignment)))
                return block;
        }
    }
    return AllocateSlow(size, alignment);
}

void* DynamicHeapAllocator::AllocateSlow(size_t size, size_t alignment)
{
    ThreadHeap* heap = GetThreadHeap();
    if (heap == nullptr)
    {
        Mutex::AutoLock lock(m_Mutex);
        return AllocateIn(*m_SharedHeap, size, alignment);
    }
    if (heap->remoteFrees.load(std::memory_order_relaxed) != nullptr)
        TakeRemoteFrees(*heap);
    return AllocateIn(*heap, size, alignment);
}

void* DynamicHeapAllocator::AllocateIn(ThreadHeap& heap, size_t size, size_t alignment)
{
    size_t rawSize;
    if (!HeapBlockHeader::GetRawSize(size, alignment, &rawSize))
        return nullptr;
    size_t paddedSize = GetPaddedSize(size, alignment);
    if (size >= m_PoolSize / 4)
        return AllocateLarge(size, alignment, paddedSize, &heap.statistics);
    if (paddedSize <= kMaxCachedSize)
    {
        if (void* block = AllocateFromCache(heap, size, alignment, paddedSize))
            return block;
    }

    PoolList& list = ListForPaddedSize(heap, paddedSize);
    HeapPool* pool = nullptr;
    void* raw = AllocateInPools(heap, list, size, paddedSize, &pool);
    if (raw == nullptr)
        return AllocateLarge(size, alignment, paddedSize, &heap.statistics);

    pool->liveBlocks += 1;
    pool->requestedBytes += static_cast<uint32_t>(size);
    void* block = HeapBlockHeader::Place(raw, size, alignment);
    MarkLive(pool, block);
    m_Statistics.Count(&heap.statistics, static_cast<int64_t>(size), 1);
    return block;
}

// The raw TLSF block for a request from the list's pools, from a new pool,
// or null when the request belongs on the large list.
void* DynamicHeapAllocator::AllocateInPools(ThreadHeap& heap, PoolList& list, size_t size, size_t paddedSize,
                                            HeapPool** servedBy)
{
    if (void* raw = TryPools(list, paddedSize, servedBy))
        return raw;
    // Cached blocks take room in the pools: they go back before a new pool is made.
    if (heap.cachedBytes != 0)
    {
        GiveBackCachedBlocks(heap, nullptr);
        if (void* raw = TryPools(list, paddedSize, servedBy))
            return raw;
    }

    HeapPool* pool = CreatePool(heap, list, size);
    if (pool == nullptr)
        return nullptr;
    void* raw = AllocateFromPoolHeap(pool, paddedSize);
    if (raw == nullptr)
    {
        // Only a pool halved close to the request size can be too small.
        ReleasePool(pool);
        return nullptr;
    }
    *servedBy = pool;
    return raw;
}

void* DynamicHeapAllocator::TryPools(PoolList& list, size_t paddedSize, HeapPool** servedBy)
{
    uint32_t servingLevels = TlsfHeap::LevelsThatMayServe(paddedSize);
    if (list.first != nullptr && (list.first->freeLevels & servingLevels) != 0)
    {
        if (void* raw = AllocateFromPoolHeap(list.first, paddedSize))
        {
            *servedBy = list.first;
            return raw;
        }
    }
    for (HeapPool* pool = list.last; pool != nullptr && pool != list.first; pool = pool->previous)
    {
        if ((pool->freeLevels & servingLevels) == 0)
            continue;
        if (void* raw = AllocateFromPoolHeap(pool, paddedSize))
        {
            MovePoolToFront(list, pool);
            *servedBy = pool;
            return raw;
        }
    }
    return nullptr;
}

DynamicHeapAllocator::HeapPool* DynamicHeapAllocator::CreatePool(ThreadHeap& heap, PoolList& list, size_t size)
{
    uint32_t poolSize = m_PoolSize;
    void* memory = TakeSpareRegion();
    if (memory == nullptr)
        memory = LowLevelAllocator::Malloc(poolSize);
    while (memory == nullptr && poolSize / 2 > 2 * size)
    {
        poolSize /= 2;
        memory = LowLevelAllocator::Malloc(poolSize);
    }
    if (memory == nullptr)
        return nullptr;
    TlsfHeap* tlsf = TlsfHeap::Create(memory, poolSize);
    if (tlsf == nullptr)
    {
        Mutex::AutoLock lock(m_Mutex);
        KeepOrFreeRegion(static_cast<char*>(memory), poolSize);
        return nullptr;
    }

    Mutex::AutoLock lock(m_Mutex);
    HeapPool* pool = m_FreePoolRecords;
    if (pool != nullptr)
    {
        m_FreePoolRecords = pool->nextFreeRecord;
    }
    else
    {
        pool = static_cast<HeapPool*>(LowLevelAllocator::Malloc(sizeof(HeapPool)));
        void* marks = pool != nullptr ? LowLevelAllocator::Calloc(LiveMarkBytes(m_PoolSize), 1) : nullptr;
        if (marks == nullptr)
        {
            LowLevelAllocator::Free(pool);
            tlsf->Destroy();
            KeepOrFreeRegion(static_cast<char*>(memory), poolSize);
            return nullptr;
        }
        pool->liveMarks = static_cast<std::atomic<uint8_t>*>(marks);
    }
    *pool = HeapPool{nullptr, nullptr, tlsf, static_cast<char*>(memory), poolSize, 0, 0, 0, tlsf->GetFreeLevels(),
                     &list, &heap, pool->liveMarks, nullptr};
    if (!m_PoolIndex->Add(pool))
    {
        pool->nextFreeRecord = m_FreePoolRecords;
        m_FreePoolRecords = pool;
        tlsf->Destroy();
        KeepOrFreeRegion(static_cast<char*>(memory), poolSize);
        return nullptr;
    }
    m_Reserved.fetch_add(poolSize, std::memory_order_relaxed);
    m_PoolCount.fetch_add(1, std::memory_order_relaxed);
    LinkAtFront(list, pool);
    return pool;
}

void DynamicHeapAllocator::ReleasePool(HeapPool* pool)
{
    Unlink(*pool->list, pool);
    pool->owner->ForgetPool(pool);
    Mutex::AutoLock lock(m_Mutex);
    // Out of the index before its memory goes; the record stays for reuse.
    m_PoolIndex->Remove(pool);
    pool->heap->Destroy();
    KeepOrFreeRegion(pool->memory, pool->size);
    m_Reserved.fetch_sub(pool->size, std::memory_order_relaxed);
    m_PoolCount.fetch_sub(1, std::memory_order_relaxed);
    pool->nextFreeRecord = m_FreePoolRecords;
    m_FreePoolRecords = pool;
}

void* DynamicHeapAllocator::TakeSpareRegion()
{
    if (m_SpareCount.load(std::memory_order_relaxed) == 0)
        return nullptr;
    Mutex::AutoLock lock(m_Mutex);
    int count = m_SpareCount.load(std::memory_order_relaxed);
    if (count == 0)
        return nullptr;
    char* memory = m_SpareRegions[count - 1];
    m_SpareRegions[count - 1] = nullptr;
    m_SpareCount.store(count - 1, std::memory_order_relaxed);
    m_SpareTakenSinceMaintenance = true;
    UnpoisonAddressRange(memory, m_PoolSize);
    return memory;
}

void DynamicHeapAllocator::KeepOrFreeRegion(char* memory, uint32_t size)
{
    int count = m_SpareCount.load(std::memory_order_relaxed);
    if (size != m_PoolSize || count == kMaxSpareRegions)
    {
        LowLevelAllocator::Free(memory);
        return;
    }
    // Nothing may touch a spare until a pool takes it.
    PoisonAddressRange(memory, size);
    m_SpareRegions[count] = memory;
    m_SpareCount.store(count + 1, std::memory_order_relaxed);
}

void DynamicHeapAllocator::FreeSpareRegions()
{
    int count = m_SpareCount.load(std::memory_order_relaxed);
    for (int i = 0; i < count; ++i)
    {
        UnpoisonAddressRange(m_SpareRegions[i], m_PoolSize);
        LowLevelAllocator::Free(m_SpareRegions[i]);
        m_SpareRegions[i] = nullptr;
    }
    m_SpareCount.store(0, std::memory_order_relaxed);
}

void DynamicHeapAllocator::FrameMaintenance(bool shuttingDown)
{
    Mutex::AutoLock lock(m_Mutex);
    if (shuttingDown || !m_SpareTakenSinceMaintenance)
        FreeSpareRegions();
    m_SpareTakenSinceMaintenance = false;
}

int DynamicHeapAllocator::GetSpareRegionCount()
{
    return m_SpareCount.load(std::memory_order_relaxed);
}

void* DynamicHeapAllocator::AllocateLarge(size_t size, size_t alignment, size_t paddedSize,
                                          AllocatorStatistics::Counts* counts)
{
    void* raw = LowLevelAllocator::Malloc(paddedSize);
    LargeAllocation* record =
        raw != nullptr ? static_cast<LargeAllocation*>(LowLevelAllocator::Malloc(sizeof(LargeAllocation))) : nullptr;
    if (record == nullptr)
    {
        LowLevelAllocator::Free(raw);
        ConsolePrintf("DynamicHeapAllocator out of memory - Could not get memory for large allocation");
        return nullptr;
    }
    void* block = HeapBlockHeader::Place(raw, size, alignment);
    *record = LargeAllocation{nullptr, raw, block, size};
    m_Reserved.fetch_add(size, std::memory_order_relaxed);
    {
        Mutex::AutoLock lock(m_Mutex);
        record->next = m_LargeAllocations;
        m_LargeAllocations = record;
    }
    m_Statistics.Count(counts, static_cast<int64_t>(size), 1);
    return block;
}

DynamicHeapAllocator::LargeAllocation* DynamicHeapAllocator::FindLargeAllocation(const void* block,
                                                                                  LargeAllocation** previous)
{
    LargeAllocation* before = nullptr;
    for (LargeAllocation* record = m_LargeAllocations; record != nullptr; record = record->next)
    {
        if (record->block == block)
        {
            if (previous != nullptr)
                *previous = before;
            return record;
        }
        before = record;
    }
    return nullptr;
}

bool DynamicHeapAllocator::DeallocateLarge(void* block, AllocatorStatistics::Counts* counts)
{
    LargeAllocation* record;
    {
        Mutex::AutoLock lock(m_Mutex);
        LargeAllocation* previous = nullptr;
        record = FindLargeAllocation(block, &previous);
        if (record == nullptr)
            return false;
        if (previous != nullptr)
            previous->next = record->next;
        else
            m_LargeAllocations = record->next;
    }
    m_Statistics.Count(counts, -static_cast<int64_t>(record->size), -1);
    m_Reserved.fetch_sub(record->size, std::memory_order_relaxed);
    LowLevelAllocator::Free(record->raw);
    LowLevelAllocator::Free(record);
    return true;
}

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

void DynamicHeapAllocator::Deallocate(void* block)
{
    if (block == nullptr)
        return;
    // The block's header is mostly cold: its load starts now, beside the
    // pool's and the live mark's (a prefetch of a foreign address is harmless).
    __builtin_prefetch(static_cast<const char*>(block) - 24);
    __builtin_prefetch(static_cast<const char*>(block) - 4);
    // Most blocks are freed by the thread whose pool holds them, into its
    // cache; this path calls nothing, so that it saves no registers.
    if (ThreadHeap* own = static_cast<ThreadHeap*>(PeekThreadState()))
    {
        HeapPool* pool = FindOwnPool(*own, block);
        std::atomic<uint8_t>* mark = pool != nullptr ? LiveMarkOf(pool, block) : nullptr;
        if (mark != nullptr)
        {
            void* raw = HeapBlockHeader::GetRawStart(block);
            size_t size = HeapBlockHeader::GetSize(block);
            if (TryCache(*own, pool, raw, size))
            {
                mark->store(0, std::memory_order_release);
                m_Statistics.Take(&own->statistics, static_cast<int64_t>(size));
                return;
            }
        }
    }
    DeallocateSlow(block);
}

void DynamicHeapAllocator::DeallocateSlow(void* block)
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
        return;
    }
    if (!DeallocateLarge(block, counts))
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

void* DynamicHeapAllocator::Reallocate(void* block, size_t size, size_t alignment)
{
    if (block == nullptr)
        return Allocate(size, alignment);

    HeapPool* pool = FindPool(block);
    bool inPool = pool != nullptr && IsLiveBlockOf(pool, block);
    if (!inPool)
    {
        Mutex::AutoLock lock(m_Mutex);
        if (FindLargeAllocation(block, nullptr) == nullptr)
        {
            LogAtLine(kLogModeError, "Could not find reallocpointer in LargeAllocationlist", 307);
            return nullptr;
        }
    }
    size_t rawSize;
    if (!HeapBlockHeader::GetRawSize(size, alignment, &rawSize))
        return nullptr;
    size_t oldSize = GetBlockSize(block);

    ThreadHeap* heap = GetThreadHeap();
    if (inPool && heap != nullptr && pool->owner == heap)
    {
        uint32_t oldPad = HeapBlockHeader::GetPad(block);
        size_t kept = oldSize < size ? oldSize : size;
        // The kept bytes still sit at the old pad until they are moved, so
        // the region must not be cut below them.
        size_t keptEnd = HeapBlockHeader::kSizeWordBytes + oldPad + kept;
        char* newRaw = static_cast<char*>(
            pool->heap->Reallocate(HeapBlockHeader::GetRawStart(block), rawSize > keptEnd ? rawSize : keptEnd));
        pool->freeLevels = pool->heap->GetFreeLevels();
        if (newRaw != nullptr)
        {
            uint32_t newPad = HeapBlockHeader::ComputePad(newRaw, alignment);
            if (newPad != oldPad)
                std::memmove(newRaw + HeapBlockHeader::kSizeWordBytes + newPad,
                             newRaw + HeapBlockHeader::kSizeWordBytes + oldPad, kept);
            ClearLive(pool, block);
            m_Statistics.Count(&heap->statistics, -static_cast<int64_t>(oldSize), -1);
            pool->requestedBytes += static_cast<uint32_t>(size) - static_cast<uint32_t>(oldSize);
            void* moved = HeapBlockHeader::Place(newRaw, size, alignment);
            MarkLive(pool, moved);
            m_Statistics.Count(&heap->statistics, static_cast<int64_t>(size), 1);
            return moved;
        }
    }

    void* moved = Allocate(size, alignment);
    if (moved == nullptr)
        return nullptr;
    std::memcpy(moved, block, oldSize < size ? oldSize : size);
    Deallocate(block);
    return moved;
}

bool DynamicHeapAllocator::Contains(const void* pointer)
{
    if (pointer == nullptr)
        return false;
    HeapPool* pool = FindPool(pointer);
    if (pool != nullptr && IsLiveBlockOf(pool, pointer))
        return true;
    Mutex::AutoLock lock(m_Mutex);
    return FindLargeAllocation(pointer, nullptr) != nullptr;
}

size_t DynamicHeapAllocator::GetBlockSize(const void* block) const
{
    return HeapBlockHeader::GetSize(block);
}

const void* DynamicHeapAllocator::FindBlockHeader(const void* pointer) const
{
    return pointer;
}

DynamicHeapAllocator::HeapPool* DynamicHeapAllocator::FindPool(const void* address) const
{
    return m_PoolIndex->Find(static_cast<const char*>(address));
}

void DynamicHeapAllocator::MovePoolToFront(PoolList& list, HeapPool* pool)
{
    if (list.first == pool)
        return;
    Unlink(list, pool);
    LinkAtFront(list, pool);
}

void DynamicHeapAllocator::LinkAtFront(PoolList& list, HeapPool* pool)
{
    pool->previous = nullptr;
    pool->next = list.first;
    if (list.first != nullptr)
        list.first->previous = pool;
    else
        list.last = pool;
    list.first = pool;
}

void DynamicHeapAllocator::Unlink(PoolList& list, HeapPool* pool)
{
    if (pool->previous != nullptr)
        pool->previous->next = pool->next;
    else
        list.first = pool->next;
    if (pool->next != nullptr)
        pool->next->previous = pool->previous;
    else
        list.last = pool->previous;
    pool->previous = nullptr;
    pool->next = nullptr;
}

template <class Visit>
void DynamicHeapAllocator::ForEachWalkablePool(Visit visit)
{
    // The calling thread's own pools, with its cached blocks given back
    // first; then, under the lock, those of threads that ended.
    ThreadHeap* own = GetThreadHeap();
    if (own != nullptr)
    {
        TakeRemoteFrees(*own);
        GiveBackCachedBlocks(*own, nullptr);
    }
    Mutex::AutoLock lock(m_Mutex);
    auto visitHeap = [&](ThreadHeap* heap) {
        for (PoolList* list : {&heap->smallPools, &heap->largePools})
        {
            for (HeapPool* pool = list->first; pool != nullptr; pool = pool->next)
                visit(pool);
        }
    };
    for (ThreadHeap* heap = m_Heaps.load(std::memory_order_acquire); heap != nullptr; heap = heap->next)
    {
        if (heap == own || !heap->inUse)
            visitHeap(heap);
    }
    visitHeap(m_SharedHeap);
}

bool DynamicHeapAllocator::VerifyHeap()
{
    CountHeapErrors();
    return true;
}

int DynamicHeapAllocator::CountHeapErrors()
{
    int errors = 0;
    ForEachWalkablePool([&](HeapPool* pool) {
        errors += pool->heap->Check();
        pool->heap->Walk(VisitNothing, nullptr);
        if (CountLiveMarks(pool) != static_cast<int>(pool->liveBlocks) || pool->liveBlocks == 0)
            ++errors;
    });
    return errors;
}

void DynamicHeapAllocator::CountBlocks(int32_t* counts, int bucketCount, bool used)
{
    HistogramRequest request{counts, bucketCount, used};
    ForEachWalkablePool([&](HeapPool* pool) { pool->heap->Walk(AddToHistogram, &request); });
}

void DynamicHeapAllocator::GetFreeBlockHistogram(int32_t* counts, int bucketCount)
{
    if (counts == nullptr || bucketCount <= 0)
        return;
    for (int i = 0; i < bucketCount; ++i)
        counts[i] = 0;
    CountBlocks(counts, bucketCount, false);
}

void DynamicHeapAllocator::GetUsedBlockHistogram(int32_t* counts, int bucketCount)
{
    if (counts == nullptr || bucketCount <= 0)
        return;
    CountBlocks(counts, bucketCount, true);
}

size_t DynamicHeapAllocator::GetAllocatedBytes() const
{
    return static_cast<size_t>(m_Statistics.GetRequestedBytes());
}

int DynamicHeapAllocator::GetLiveBlockCount() const
{
    return static_cast<int>(m_Statistics.GetLiveBlocks());
}

size_t DynamicHeapAllocator::GetOverheadBytes() const
{
    return static_cast<size_t>(GetLiveBlockCount()) * kBlockOverhead;
}

size_t DynamicHeapAllocator::GetUsedBytesWithOverhead() const
{
    return GetAllocatedBytes() + GetOverheadBytes();
}

size_t DynamicHeapAllocator::GetReservedBytes() const
{
    return m_Reserved.load(std::memory_order_relaxed);
}

size_t DynamicHeapAllocator::GetPeakAllocatedBytes() const
{
    return static_cast<size_t>(m_Statistics.GetPeakRequestedBytes());
}

int DynamicHeapAllocator::GetPoolCount()
{
    return m_PoolCount.load(std::memory_order_relaxed);
}

int DynamicHeapAllocator::GetLargeAllocationCount()
{
    Mutex::AutoLock lock(m_Mutex);
    int count = 0;
    for (LargeAllocation* record = m_LargeAllocations; record != nullptr; record = record->next)
        ++count;
    return count;
}

int DynamicHeapAllocator::GetCachedBlockCount()
{
    ThreadHeap* heap = GetThreadHeap();
    int count = 0;
    if (heap != nullptr)
    {
        for (const ThreadHeap::Bin& bin : heap->bins)
            count += static_cast<int>(bin.count);
    }
    return count;
}

bool DynamicHeapAllocator::IsInFrontPool(const void* pointer, size_t paddedSize)
{
    ThreadHeap* heap = GetThreadHeap();
    if (heap == nullptr)
        return false;
    HeapPool* front = ListForPaddedSize(*heap, paddedSize).first;
    const char* at = static_cast<const char*>(pointer);
    return front != nullptr && at >= front->memory && at < front->memory + front->size;
}
