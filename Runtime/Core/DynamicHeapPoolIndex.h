/*
 * Maps an address to its pool by binary search over a sorted array of ranges. Add and Remove shift
 * neighbouring ranges between BeginChange and EndChange, while Find reads the same atomics and
 * starts over if the version moved. A full array is copied into one twice its size, which keeps
 * the old one on its retired chain for FreeArrays.
 */
#pragma once

#include <atomic>
#include <cstdint>
#include <new>

#include "Runtime/Core/DynamicHeapRecords.h"
#include "Runtime/Core/LowLevelAllocator.h"
#include "Runtime/Core/SpinWait.h"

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
        // The ranges follow the header in the same allocation, so one Free releases both. With
        // 64-bit pointers, a capacity of 8 takes 16 + 8 * 24 = 208 bytes.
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
                // Array and count are loaded separately, so a count of 9 may meet the old array of
                // 8; the limit keeps the search inside it, and the version check then discards the
                // result.
                if (high > current->capacity)
                    high = current->capacity;
                // The last range that starts at or below the address.
                uint32_t low = 0;
                Range* ranges = current->Ranges();
                // With ranges that begin at 100, 200 and 300, address 250 moves low to 2, then
                // high to 2: the candidate is range 1.
                while (low < high)
                {
                    uint32_t middle = (low + high) / 2;
                    if (ranges[middle].begin.load(std::memory_order_relaxed) <= at)
                        low = middle + 1;
                    else
                        high = middle;
                }
                // There may be gaps between pools, so the candidate's end decides; low is 0 when
                // the address lies below the first range.
                if (low > 0 && at < ranges[low - 1].end.load(std::memory_order_relaxed))
                    found = ranges[low - 1].pool.load(std::memory_order_relaxed);
            }
            // Keeps the relaxed reads above ahead of the second version read, so that a change
            // during the search cannot go unnoticed.
            std::atomic_thread_fence(std::memory_order_acquire);
            if (version.load(std::memory_order_relaxed) == before)
                return found;
        }
    }

    void BeginChange()
    {
        // A separate load and store will do, since one writer runs at a time: version 4 becomes 5
        // here and 6 in EndChange. Through the fence, a reader that sees a new range value also
        // sees the odd number.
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
            // Capacities run 8, 16, 32. The copy is filled before it is published and holds the
            // same ranges as the old array, so readers may use either; on failure the index is
            // unchanged.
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
        // Shifts from the end to open a slot: with begins 100 and 300, a pool at 200 moves 300 to
        // slot 2 and takes slot 1.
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
        // Frees the newest array, then the ones it replaced. No reader may be left by then, as
        // nothing here makes one search again.
        Array* current = array.exchange(nullptr);
        while (current != nullptr)
        {
            Array* retired = current->retired;
            LowLevelAllocator::Free(current);
            current = retired;
        }
    }
};
