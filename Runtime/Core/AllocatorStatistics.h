#pragma once
// The block statistics of an allocator whose threads allocate without a
// lock: each thread counts in a set of its own (written by that thread
// only, with plain loads and stores), and the sets are summed when read.
// Threads without a set of their own count in a shared one, with atomic
// adds. A set stays linked in until the statistics go, so that the counts
// of a thread that ended stay in the sums.
//
// The sums are exact once the threads that allocate have settled; the peak
// may then read slightly high after several threads allocated at once, and
// is exact for one thread.

#include <atomic>
#include <cstdint>

#include "Runtime/Core/SoleWriterAdd.h"

class AllocatorStatistics
{
public:
    // What was added and what was taken out are counted apart: an
    // allocation then only waits for the last allocation's counts, and a
    // free for the last free's, not each for the other.
    struct Counts
    {
        std::atomic<int64_t> addedBytes{0};
        std::atomic<int64_t> addedBlocks{0};
        std::atomic<int64_t> takenBytes{0};
        std::atomic<int64_t> takenBlocks{0};
        // The highest requested bytes (added less taken) reached since the
        // peak was last folded in.
        std::atomic<int64_t> highestRequested{0};
        Counts* next = nullptr;

        int64_t RequestedBytes() const { return Relaxed(addedBytes) - Relaxed(takenBytes); }
        int64_t LiveBlocks() const { return Relaxed(addedBlocks) - Relaxed(takenBlocks); }
    };

    AllocatorStatistics() = default;
    AllocatorStatistics(const AllocatorStatistics&) = delete;
    AllocatorStatistics& operator=(const AllocatorStatistics&) = delete;

    // Links a thread's set in.
    void Link(Counts& counts);

    // Adds a block of the given size, or takes one out; own is the calling
    // thread's set, or null for the shared one.
    __attribute__((always_inline)) void Add(Counts* own, int64_t size)
    {
        if (own == nullptr)
        {
            CountShared(size, 1);
            return;
        }
        int64_t added = Relaxed(own->addedBytes) + size;
        own->addedBytes.store(added, std::memory_order_relaxed);
        AddBySoleWriter(own->addedBlocks, 1);
        int64_t requested = added - Relaxed(own->takenBytes);
        if (requested > Relaxed(own->highestRequested))
            own->highestRequested.store(requested, std::memory_order_relaxed);
    }

    __attribute__((always_inline)) void Take(Counts* own, int64_t size)
    {
        if (own == nullptr)
        {
            CountShared(-size, -1);
            return;
        }
        int64_t taken = Relaxed(own->takenBytes) + size;
        own->takenBytes.store(taken, std::memory_order_relaxed);
        AddBySoleWriter(own->takenBlocks, 1);
        int64_t requested = Relaxed(own->addedBytes) - taken;
        if (Relaxed(own->highestRequested) - requested > kPeakFoldDistance)
            FoldPeak(*own, requested);
    }

    // Either of the two by the sign of the size.
    __attribute__((always_inline)) void Count(Counts* own, int64_t size, int64_t blocks)
    {
        if (blocks > 0)
            Add(own, size);
        else
            Take(own, -size);
    }

    static int64_t Relaxed(const std::atomic<int64_t>& value) { return value.load(std::memory_order_relaxed); }

    int64_t GetRequestedBytes() const;
    int64_t GetLiveBlocks() const;
    // Every block ever added.
    int64_t GetAddedBlocks() const;
    int64_t GetPeakRequestedBytes() const;

private:
    // A set whose peak ran this far ahead of its current count folds the
    // peak into the allocator's, so that idle sets keep the peak's error small.
    static constexpr int64_t kPeakFoldDistance = 64 * 1024;

    void CountShared(int64_t size, int64_t blocks);
    void FoldPeak(Counts& counts, int64_t requested);
    template <class Figure>
    int64_t Sum(Figure figure) const;

    std::atomic<Counts*> m_Threads{nullptr};
    alignas(64) Counts m_Shared;
    std::atomic<int64_t> m_FoldedPeak{0};
};
