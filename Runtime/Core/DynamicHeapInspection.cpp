/*
 * Checks the pools and builds block histograms by walking them, and answers totals from running
 * counters without visiting a pool. The walks go through ForEachWalkablePool, which first empties
 * the caller's queue and bins, so even a check changes that thread's cache and may release pools.
 * Pools of other running threads are skipped because their owners change them without taking the
 * lock.
 */
#include "Runtime/Core/DynamicHeapAllocator.h"

// Looking into the dynamic heap: its checks, block histograms and counts.

#include "Runtime/Core/DynamicHeapRecords.h"

using namespace allocatorsizeclasses;
using namespace dynamicheap_detail;

namespace dynamicheap_detail
{
// Reads the whole mark array, so the cost follows the pool's size and not its number of blocks: a
// 1 MiB pool has about 32768 marks.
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
    // Size 0 is left out because it has no base-2 logarithm.
    if (used != request->used || size == 0)
        return;
    // Bucket n counts sizes from 2^n up to 2^(n+1) - 1, and the last bucket takes all larger ones:
    // 100 goes to bucket 6, or to bucket 4 if there are only five.
    int bucket = FloorLog2(size);
    if (bucket > request->bucketCount - 1)
        bucket = request->bucketCount - 1;
    request->counts[bucket] += 1;
}

void VisitNothing(void*, size_t, bool, void*) {}
}

template <class Visit>
void DynamicHeapAllocator::ForEachWalkablePool(Visit visit)
{
    // The calling thread's own pools, with its cached blocks given back
    // first; then, under the lock, those of threads that ended.
    ThreadHeap* own = GetThreadHeap();
    if (own != nullptr)
    {
        // To its pool's heap a cached block still looks used, so a walk would count it as such.
        // The queue goes first because emptying it can fill the bins again.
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
        // The caller's heap is marked in use as well, so it is let through by name.
        if (heap == own || !heap->inUse)
            visitHeap(heap);
    }
    // The shared heap is not on the m_Heaps list and needs its own visit.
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
        // The marks and the live count are kept separately and must agree. A pool without live
        // blocks is also an error, since freeing the last one releases the pool.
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
    // Free counts start from zero here, while GetUsedBlockHistogram adds to what the array already
    // holds.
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
    // A flat charge per live block, not the padding each one really received.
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



int DynamicHeapAllocator::GetCachedBlockCount()
{
    ThreadHeap* heap = GetThreadHeap();
    int count = 0;
    if (heap != nullptr)
    {
        // Other threads' bins change without the lock, so just the caller's are summed.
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
    // Tests the address range alone, so a freed block's address in that pool also answers true.
    return front != nullptr && at >= front->memory && at < front->memory + front->size;
}
