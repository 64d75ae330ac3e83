/*
 * Serves a request from the calling thread's bins of freed blocks if it can, then from that
 * thread's pools, and last from a region of its own. Allocate tries the bins alone; AllocateSlow
 * first takes in the blocks other threads freed, and AllocateIn goes through the remaining steps.
 * A running thread works on its own heap without the lock, while the shared heap and the heaps of
 * ended threads are used under m_Mutex. The remoteFrees queue tells the two states apart: kClosed
 * means that no thread empties it.
 */
#include "Runtime/Core/DynamicHeapAllocator.h"

#include <cstring>
#include <new>

#include "Runtime/Core/DynamicHeapPoolIndex.h"
#include "Runtime/Core/DynamicHeapRecords.h"
#include "Runtime/Core/HeapBlockHeader.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/LowLevelAllocator.h"
#include "Runtime/Core/ThreadID.h"

using namespace allocatorsizeclasses;
using namespace dynamicheap_detail;

DynamicHeapAllocator::DynamicHeapAllocator(uint32_t poolSize, size_t smallRequestThreshold, bool useLocking,
                                           const char* name)
    : BaseAllocator(name), m_SmallRequestThreshold(smallRequestThreshold), m_UseLocking(useLocking),
      m_PoolSize(poolSize)
{
    // The largest request at the manager's alignment that a pool's cached
    // block can serve.
    size_t limit = kMaxCachedSize;
    // Allocate's fast path relies on this limit, since AllocateFromCache checks neither bound
    // itself. With a 64 KiB pool the limit cannot pass 16383, because 16384 is already a quarter
    // of the pool and belongs to AllocateLarge.
    while (limit > 0 && (limit >= poolSize / 4 || GetPaddedSize(limit, kFastAlignment) > kMaxCachedSize))
        --limit;
    m_FastCachedSizeLimit = limit;
    m_PoolIndex = new (LowLevelAllocator::Malloc(sizeof(PoolIndex))) PoolIndex();
    m_SharedHeap = new (LowLevelAllocator::Malloc(sizeof(ThreadHeap))) ThreadHeap();
    // No thread owns the shared heap, so its queue stays closed and frees into it take the locked
    // path of HandToOwner.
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
    // Spare regions and pool records are freed only after the heaps, because releasing pools can
    // add to both.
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
            // Opening the queue under the lock pairs with the second look in HandToOwner: a thread
            // freeing into this heap either returns its block before the takeover or finds the
            // queue open and pushes to it.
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
    // The heap is linked and complete before this release store shows it to a reader that loads
    // m_Heaps with acquire.
    m_Heaps.store(heap, std::memory_order_release);
    return heap;
}

void DynamicHeapAllocator::ReleaseThreadState(void* state)
{
    RetireHeap(*static_cast<ThreadHeap*>(state));
}

void DynamicHeapAllocator::RetireHeap(ThreadHeap& heap)
{
    // The queue is emptied before the bins, because TakeRemoteFrees may itself put blocks into the
    // bins.
    TakeRemoteFrees(heap);
    GiveBackCachedBlocks(heap, nullptr);
    Mutex::AutoLock lock(m_Mutex);
    // Blocks that came in meanwhile are returned here; later ones under the lock.
    RemoteFree* late = heap.remoteFrees.exchange(kClosed, std::memory_order_acq_rel);
    while (late != nullptr)
    {
        // The record lies in the freed block itself, so it is read before ReturnToPool gives that
        // memory away. The false keeps the block out of the bins, which were just emptied and have
        // no thread to use them.
        RemoteFree record = ReadRemoteFree(late);
        ReturnToPool(heap, record.pool, late, record.size, false);
        late = record.next;
    }
    heap.inUse = false;
}

size_t DynamicHeapAllocator::GetPaddedSize(size_t size, size_t alignment)
{
    // The sum leaves room for the size word and the worst alignment gap. Above 32 it is rounded up
    // to a step of 1/32 of its power of two: 1000 lies in 512 to 1023, the step is 16, and the
    // result is 1008.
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
    // The link and the pool are stored inside the cached block, so they are read before Place
    // writes the new header. Just the head of the bin is tried; if it belongs to the other list,
    // deeper blocks are not searched.
    CachedRecord record = ReadCachedRecord(raw);
    HeapPool* pool = record.pool;
    // A block of the other list's pools is left for requests of that list.
    if (pool->list != &ListForPaddedSize(heap, paddedSize))
        return nullptr;
    bin.head = record.next;
    bin.count--;
    heap.cachedBytes -= CapacityOf(sizeClass);
    // Cached and live blocks are counted apart, because a pool is released when its live count
    // reaches zero, even if it still has cached blocks to take back.
    pool->cachedBlocks--;
    pool->liveBlocks++;
    pool->requestedBytes += static_cast<uint32_t>(size);
#if defined(ENGINE_ADDRESS_POISONING)
    // TryCache poisoned the payload when the block was freed; this lifts it before the header is
    // written.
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
        // Relaxed order is enough to see whether the queue is empty; TakeRemoteFrees takes the
        // list itself with acquire. A non-empty or closed queue leads to the slow path.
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
        // Several threads may share this heap, so the lock is held for the whole allocation.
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
    // This comes before GetPaddedSize, whose sum is unchecked and would wrap for a size near the
    // top of size_t.
    if (!HeapBlockHeader::GetRawSize(size, alignment, &rawSize))
        return nullptr;
    size_t paddedSize = GetPaddedSize(size, alignment);
    // The size asked for decides, not the padded one: with a 1 MiB pool, 262143 bytes may still
    // come from a pool, while 262144 get their own region.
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

void* DynamicHeapAllocator::Reallocate(void* block, size_t size, size_t alignment)
{
    if (block == nullptr)
        return Allocate(size, alignment);

    HeapPool* pool = FindPool(block);
    bool inPool = pool != nullptr && IsLiveBlockOf(pool, block);
    // A block outside the pools has to be on the large list. A pointer found in neither is logged
    // and refused before its header is read.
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
    // Only the owning thread may resize inside a pool without the lock. Large blocks and blocks of
    // other threads' pools go through allocate, copy and free below.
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
            // The region may have moved, and its address decides the padding. The data still sits
            // at the old pad, so it is shifted when the two differ, with memmove because the
            // ranges can overlap.
            uint32_t newPad = HeapBlockHeader::ComputePad(newRaw, alignment);
            if (newPad != oldPad)
                std::memmove(newRaw + HeapBlockHeader::kSizeWordBytes + newPad,
                             newRaw + HeapBlockHeader::kSizeWordBytes + oldPad, kept);
            ClearLive(pool, block);
            m_Statistics.Count(&heap->statistics, -static_cast<int64_t>(oldSize), -1);
            // The unsigned difference also handles shrinking: from 100 to 40 it is 4294967236,
            // which takes off 60 in 32-bit arithmetic.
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
    // The smaller size bounds the copy: growing from 100 to 400 copies 100 bytes. The old block is
    // freed only afterwards, so a failed allocation leaves it intact.
    std::memcpy(moved, block, oldSize < size ? oldSize : size);
    Deallocate(block);
    return moved;
}

bool DynamicHeapAllocator::Contains(const void* pointer)
{
    if (pointer == nullptr)
        return false;
    HeapPool* pool = FindPool(pointer);
    // Live marks are read without the lock; the large list needs it. An address inside a pool that
    // is not a live block still falls through to the list search.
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
