/*
 * Serves a large request with two low-level allocations: the padded region and a separate record
 * that ties the block handed out to the region's start. The records form a singly linked list,
 * newest first, guarded by the lock; a free looks its block up there and unlinks the record before
 * any memory goes.
 */
#include "Runtime/Core/DynamicHeapAllocator.h"

// Requests too large for a pool: each in a region of its own, on the large list.

#include "Runtime/Core/DynamicHeapRecords.h"
#include "Runtime/Core/HeapBlockHeader.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/LowLevelAllocator.h"

using namespace allocatorsizeclasses;
using namespace dynamicheap_detail;

void* DynamicHeapAllocator::AllocateLarge(size_t size, size_t alignment, size_t paddedSize,
                                          AllocatorStatistics::Counts* counts)
{
    void* raw = LowLevelAllocator::Malloc(paddedSize);
    // The record is requested only once the region exists, so a null record covers both failures,
    // and nothing has been counted or linked yet.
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

// Walks the list without locking, so the caller holds the lock. With records C, B, A, a search for
// B sets previous to C, a search for C sets it to null, and a miss leaves it untouched.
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
    // Once unlinked, the record can no longer be found by other threads, so the rest runs outside
    // the lock; its size and raw pointer are read before the record itself is freed.
    m_Statistics.Count(counts, -static_cast<int64_t>(record->size), -1);
    m_Reserved.fetch_sub(record->size, std::memory_order_relaxed);
    LowLevelAllocator::Free(record->raw);
    LowLevelAllocator::Free(record);
    return true;
}

int DynamicHeapAllocator::GetLargeAllocationCount()
{
    Mutex::AutoLock lock(m_Mutex);
    int count = 0;
    for (LargeAllocation* record = m_LargeAllocations; record != nullptr; record = record->next)
        ++count;
    return count;
}
