#pragma once
// The general allocator behind "ALLOC_DEFAULT", "ALLOC_GAMEOBJECT",
// "ALLOC_GFX" and "ALLOC_PROFILER": blocks with the heap block header, carved
// from the system heap, and an ownership bitmap that answers exactly whether
// a pointer is one of its live blocks.
//
// No lock on the allocate and free paths: the bitmap takes and gives up a
// block with one atomic operation, and the statistics are kept in one slot
// per thread (each written by its thread only) and summed when read. They
// are exact once the threads that allocate have settled; the peak may then
// read slightly high after several threads allocated at once.

#include "Runtime/Core/BaseAllocator.h"
#include "Runtime/Core/OwnershipBitmap.h"

#include <atomic>
#include <cstdint>

class ZelvoDefaultAllocator : public BaseAllocator
{
public:
    // Counted per block: the size word plus the worst-case pad at alignment 16.
    static constexpr size_t kBlockOverhead = 19;
    // Threads that get a statistics slot of their own; later ones share one.
    static constexpr int kStatisticsSlots = 32;

    explicit ZelvoDefaultAllocator(const char* name);
    ~ZelvoDefaultAllocator() override;

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* block, size_t size, size_t alignment) override;
    void Deallocate(void* block) override;
    bool TryDeallocate(void* block) override;
    bool Contains(const void* pointer) override;
    // Reports here, outside any allocation, that the address space grew
    // beyond the bitmap's built-in regions.
    void FrameMaintenance(bool shuttingDown) override;
    size_t GetAllocatedBytes() const override;
    size_t GetUsedBytesWithOverhead() const override;
    size_t GetReservedBytes() const override;
    size_t GetPeakAllocatedBytes() const override;
    size_t GetOverheadBytes() const override;
    int GetLiveBlockCount() const override;

    size_t GetBlockSize(const void* block) const override;
    const void* FindBlockHeader(const void* pointer) const override;

private:
    // One thread's share of the statistics. Its thread writes it with plain
    // loads and stores; only the shared slot is changed with atomic adds.
    struct alignas(64) StatisticsSlot
    {
        std::atomic<int64_t> requestedBytes{0};
        std::atomic<int64_t> liveBlocks{0};
        // The highest requestedBytes reached since the peak was last folded in.
        std::atomic<int64_t> highestRequested{0};
    };

    bool RegisterBlock(void* block);
    bool UnregisterBlock(void* block);
    void CountBlock(int64_t size, int64_t blocks);
    void FoldPeak(StatisticsSlot& slot, int64_t requested);
    int64_t SumRequestedBytes() const;
    int64_t SumLiveBlocks() const;

    OwnershipBitmap m_Owned;
    StatisticsSlot m_Slots[kStatisticsSlots];
    StatisticsSlot m_SharedSlot;
    std::atomic<int64_t> m_FoldedPeak{0};
};
