/*
 * Finds room for a padded request in a thread heap's pool list, trying the front pool first, and
 * makes a new pool when none has room. A pool joins a region, a TLSF heap inside it, a record and
 * an entry in the pool index; CreatePool undoes the earlier parts when a later one fails. The lock
 * guards the index, the free records and the spare regions. Released regions of full size wait as
 * spares until a new pool takes them or FrameMaintenance frees them.
 */
#include "Runtime/Core/DynamicHeapAllocator.h"

// The pools of the dynamic heap: serving from them, making and releasing them, their kept
// regions and their lists.

#include "Runtime/Core/DynamicHeapPoolIndex.h"
#include "Runtime/Core/DynamicHeapRecords.h"
#include "Runtime/Core/LowLevelAllocator.h"

using namespace allocatorsizeclasses;
using namespace dynamicheap_detail;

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
    // The mask only rules pools out: no common bit means the pool is skipped, while a common bit
    // may still end in a failed allocation, hence the null checks.
    uint32_t servingLevels = TlsfHeap::LevelsThatMayServe(paddedSize);
    if (list.first != nullptr && (list.first->freeLevels & servingLevels) != 0)
    {
        if (void* raw = AllocateFromPoolHeap(list.first, paddedSize))
        {
            *servedBy = list.first;
            return raw;
        }
    }
    // Runs from the back up to the first pool, which has had its turn above. Moving a pool changes
    // its links, so the walk has to end there.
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
    // Halves only while the pool stays above twice the request: from 1024 KiB with a 100 KiB
    // request it tries 512 and 256 KiB, then gives up, as 128 is not more than 200.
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
        // The marks are sized for a full pool even when this one was halved, since the record is
        // reused for later pools; a full size of 1 MiB needs 32769 bytes.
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
    // Counters and list change only after this succeeds, so a failure just has to give back the
    // record, with its marks, and the region.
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

// The pool's live marks must all be clear by now, since CreatePool reuses them with the record as
// they are.
void DynamicHeapAllocator::ReleasePool(HeapPool* pool)
{
    Unlink(*pool->list, pool);
    pool->owner->ForgetPool(pool);
    Mutex::AutoLock lock(m_Mutex);
    // Out of the index before its memory goes; the record stays for reuse.
    m_PoolIndex->Remove(pool);
    // The heap's control lies inside the region, so Destroy comes before the region is poisoned or
    // freed.
    pool->heap->Destroy();
    KeepOrFreeRegion(pool->memory, pool->size);
    m_Reserved.fetch_sub(pool->size, std::memory_order_relaxed);
    m_PoolCount.fetch_sub(1, std::memory_order_relaxed);
    pool->nextFreeRecord = m_FreePoolRecords;
    m_FreePoolRecords = pool;
}

void* DynamicHeapAllocator::TakeSpareRegion()
{
    // A shortcut without the lock; the count is read again under it, as another thread may take
    // the last spare in between.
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

// The caller holds the lock. Only full-size regions are kept, so a spare fits the size CreatePool
// starts with; halved ones are freed.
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
    // A spare taken since the last call keeps the others for one more round; a round without a
    // take frees them all, as does shutdown.
    if (shuttingDown || !m_SpareTakenSinceMaintenance)
        FreeSpareRegions();
    m_SpareTakenSinceMaintenance = false;
}

int DynamicHeapAllocator::GetSpareRegionCount()
{
    return m_SpareCount.load(std::memory_order_relaxed);
}

void DynamicHeapAllocator::MovePoolToFront(PoolList& list, HeapPool* pool)
{
    if (list.first == pool)
        return;
    Unlink(list, pool);
    LinkAtFront(list, pool);
}

// The pool must be in no list, as its old links are overwritten. In an empty list it becomes both
// first and last.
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

// A pool without a neighbour on one side was that end of the list, so first or last moves instead;
// removing a sole pool leaves both null.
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
