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

class AllocatorStatistics
{
public:
    struct Counts
    {
        std::atomic<int64_t> requestedBytes{0};
        std::atomic<int64_t> liveBlocks{0};
        // The highest requestedBytes reached since the peak was last folded in.
        std::atomic<int64_t> highestRequested{0};
        Counts* next = nullptr;
    };

    AllocatorStatistics() = default;
    AllocatorStatistics(const AllocatorStatistics&) = delete;
    AllocatorStatistics& operator=(const AllocatorStatistics&) = delete;

    // Links a thread's set in.
    void Link(Counts& counts);

    // Adds a block (positive figures) or takes one out; own is the calling
    // thread's set, or null for the shared one.
    void Count(Counts* own, int64_t size, int64_t blocks)
    {
        if (own == nullptr)
        {
            CountShared(size, blocks);
            return;
        }
        int64_t requested = Relaxed(own->requestedBytes) + size;
        own->requestedBytes.store(requested, std::memory_order_relaxed);
        own->liveBlocks.store(Relaxed(own->liveBlocks) + blocks, std::memory_order_relaxed);
        int64_t highest = Relaxed(own->highestRequested);
        if (requested > highest)
            own->highestRequested.store(requested, std::memory_order_relaxed);
        else if (highest - requested > kPeakFoldDistance)
            FoldPeak(*own, requested);
    }

    int64_t GetRequestedBytes() const;
    int64_t GetLiveBlocks() const;
    int64_t GetPeakRequestedBytes() const;

private:
    // A set whose peak ran this far ahead of its current count folds the
    // peak into the allocator's, so that idle sets keep the peak's error small.
    static constexpr int64_t kPeakFoldDistance = 64 * 1024;

    static int64_t Relaxed(const std::atomic<int64_t>& value) { return value.load(std::memory_order_relaxed); }

    void CountShared(int64_t size, int64_t blocks);
    void FoldPeak(Counts& counts, int64_t requested);
    template <class Figure>
    int64_t Sum(Figure figure) const;

    std::atomic<Counts*> m_Threads{nullptr};
    alignas(64) Counts m_Shared;
    std::atomic<int64_t> m_FoldedPeak{0};
};
