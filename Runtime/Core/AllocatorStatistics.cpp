/*
 * Sums per-thread counts and one shared set into an allocator's totals, and keeps a folded peak
 * beside them. Sets are pushed onto a lock-free list that readers walk.
 */
#include "Runtime/Core/AllocatorStatistics.h"

#include <algorithm>

// A failed exchange reloads head, so next is set again on each try. The release order pairs with
// the acquire load in Sum, which therefore sees a set's next once it sees the set.
void AllocatorStatistics::Link(Counts& counts)
{
    Counts* head = m_Threads.load(std::memory_order_relaxed);
    do
        counts.next = head;
    while (!m_Threads.compare_exchange_weak(head, &counts, std::memory_order_release, std::memory_order_relaxed));
}

// Take passes negative values here, so the shared set's taken counts stay zero and its added bytes
// are a net figure.
void AllocatorStatistics::CountShared(int64_t size, int64_t blocks)
{
    // The shared set keeps its running figures in the added counts.
    int64_t requested = m_Shared.addedBytes.fetch_add(size, std::memory_order_relaxed) + size;
    m_Shared.addedBlocks.fetch_add(blocks, std::memory_order_relaxed);
    int64_t highest = Relaxed(m_Shared.highestRequested);
    while (requested > highest &&
           !m_Shared.highestRequested.compare_exchange_weak(highest, requested, std::memory_order_relaxed))
    {
    }
    if (highest - requested > kPeakFoldDistance)
        FoldPeak(m_Shared, requested);
}

// The sum must be taken before this set's highest value is lowered, or the peak would be lost.
// With a highest of 200 KiB and 100 KiB now requested, the 100 KiB gap exceeds 64 KiB, so the sum
// is folded and the highest restarts at 100 KiB.
void AllocatorStatistics::FoldPeak(Counts& counts, int64_t requested)
{
    int64_t sum = Sum([](const Counts& each) { return Relaxed(each.highestRequested); });
    int64_t folded = Relaxed(m_FoldedPeak);
    while (sum > folded && !m_FoldedPeak.compare_exchange_weak(folded, sum, std::memory_order_relaxed))
    {
    }
    counts.highestRequested.store(requested, std::memory_order_relaxed);
}

template <class Figure>
int64_t AllocatorStatistics::Sum(Figure figure) const
{
    int64_t sum = figure(m_Shared);
    for (const Counts* counts = m_Threads.load(std::memory_order_acquire); counts != nullptr; counts = counts->next)
        sum += figure(*counts);
    return sum;
}

int64_t AllocatorStatistics::GetRequestedBytes() const
{
    int64_t sum = Sum([](const Counts& each) { return each.RequestedBytes(); });
    // A set goes negative when its thread frees blocks another one added, and a read amid updates
    // may catch the free without the add, hence the clamp.
    return sum > 0 ? sum : 0;
}

int64_t AllocatorStatistics::GetAddedBlocks() const
{
    return Sum([](const Counts& each) { return Relaxed(each.addedBlocks); });
}

int64_t AllocatorStatistics::GetLiveBlocks() const
{
    int64_t sum = Sum([](const Counts& each) { return each.LiveBlocks(); });
    return sum > 0 ? sum : 0;
}

int64_t AllocatorStatistics::GetPeakRequestedBytes() const
{
    int64_t sum = Sum([](const Counts& each) { return Relaxed(each.highestRequested); });
    return std::max(sum, Relaxed(m_FoldedPeak));
}
