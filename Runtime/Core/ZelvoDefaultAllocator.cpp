#include "Runtime/Core/ZelvoDefaultAllocator.h"

#include "Runtime/Core/HeapBlockHeader.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/LowLevelAllocator.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace zelvodefault_detail
{
// Ownership is tested on 16-byte granules, so every block starts on one.
size_t EffectiveAlignment(size_t alignment)
{
    return alignment < 16 ? 16 : alignment;
}

// The calling thread's statistics slot, the same index in every default
// allocator. Claimed on the thread's first block and given back when the
// thread ends, so a later thread continues the counts where it left them.
constexpr int kSlotUnclaimed = -1;
constexpr int kSlotShared = -2;
constinit thread_local int t_StatisticsSlot = kSlotUnclaimed;
std::atomic<uint32_t> g_SlotsInUse{0};
static_assert(ZelvoDefaultAllocator::kStatisticsSlots <= 32, "one bit per slot");

struct StatisticsSlotReturn
{
    int slot = kSlotShared;
    ~StatisticsSlotReturn()
    {
        // Blocks freed by later thread_local destructors count in the shared slot.
        t_StatisticsSlot = kSlotShared;
        if (slot >= 0)
            g_SlotsInUse.fetch_and(~(1u << slot), std::memory_order_release);
    }
};

int ClaimStatisticsSlot()
{
    uint32_t used = g_SlotsInUse.load(std::memory_order_relaxed);
    for (;;)
    {
        uint32_t free = ~used;
        if (free == 0)
            return kSlotShared;
        int slot = std::countr_zero(free);
        if (slot >= ZelvoDefaultAllocator::kStatisticsSlots)
            return kSlotShared;
        if (g_SlotsInUse.compare_exchange_weak(used, used | (1u << slot), std::memory_order_acquire,
                                               std::memory_order_relaxed))
            return slot;
    }
}

int CurrentStatisticsSlot()
{
    int slot = t_StatisticsSlot;
    if (slot != kSlotUnclaimed)
        return slot;
    slot = ClaimStatisticsSlot();
    t_StatisticsSlot = slot;
    if (slot >= 0)
    {
        static thread_local StatisticsSlotReturn slotReturn;
        slotReturn.slot = slot;
    }
    return slot;
}

// A slot whose peak ran this far ahead of its current count folds the peak
// into the allocator's, so that idle slots keep the peak's error small.
constexpr int64_t kPeakFoldDistance = 64 * 1024;

int64_t Relaxed(const std::atomic<int64_t>& value)
{
    return value.load(std::memory_order_relaxed);
}
}

using namespace zelvodefault_detail;

ZelvoDefaultAllocator::ZelvoDefaultAllocator(const char* name) : BaseAllocator(name) {}

ZelvoDefaultAllocator::~ZelvoDefaultAllocator() = default;

inline void ZelvoDefaultAllocator::CountBlock(int64_t size, int64_t blocks)
{
    int index = t_StatisticsSlot;
    if (index < 0)
        index = CurrentStatisticsSlot();
    if (index >= 0)
    {
        // Only this thread writes its slot: no atomic read-modify-write needed.
        StatisticsSlot& slot = m_Slots[index];
        int64_t requested = Relaxed(slot.requestedBytes) + size;
        slot.requestedBytes.store(requested, std::memory_order_relaxed);
        slot.liveBlocks.store(Relaxed(slot.liveBlocks) + blocks, std::memory_order_relaxed);
        int64_t highest = Relaxed(slot.highestRequested);
        if (requested > highest)
            slot.highestRequested.store(requested, std::memory_order_relaxed);
        else if (highest - requested > kPeakFoldDistance)
            FoldPeak(slot, requested);
        return;
    }
    int64_t requested = m_SharedSlot.requestedBytes.fetch_add(size, std::memory_order_relaxed) + size;
    m_SharedSlot.liveBlocks.fetch_add(blocks, std::memory_order_relaxed);
    int64_t highest = Relaxed(m_SharedSlot.highestRequested);
    while (requested > highest &&
           !m_SharedSlot.highestRequested.compare_exchange_weak(highest, requested, std::memory_order_relaxed))
    {
    }
    if (highest - requested > kPeakFoldDistance)
        FoldPeak(m_SharedSlot, requested);
}

void ZelvoDefaultAllocator::FoldPeak(StatisticsSlot& slot, int64_t requested)
{
    int64_t sum = Relaxed(m_SharedSlot.highestRequested);
    for (const StatisticsSlot& each : m_Slots)
        sum += Relaxed(each.highestRequested);
    int64_t folded = Relaxed(m_FoldedPeak);
    while (sum > folded && !m_FoldedPeak.compare_exchange_weak(folded, sum, std::memory_order_relaxed))
    {
    }
    slot.highestRequested.store(requested, std::memory_order_relaxed);
}

int64_t ZelvoDefaultAllocator::SumRequestedBytes() const
{
    int64_t sum = Relaxed(m_SharedSlot.requestedBytes);
    for (const StatisticsSlot& slot : m_Slots)
        sum += Relaxed(slot.requestedBytes);
    return sum > 0 ? sum : 0;
}

int64_t ZelvoDefaultAllocator::SumLiveBlocks() const
{
    int64_t sum = Relaxed(m_SharedSlot.liveBlocks);
    for (const StatisticsSlot& slot : m_Slots)
        sum += Relaxed(slot.liveBlocks);
    return sum > 0 ? sum : 0;
}

bool ZelvoDefaultAllocator::RegisterBlock(void* block)
{
    if (!m_Owned.Mark(block))
        return false;
    CountBlock(static_cast<int64_t>(HeapBlockHeader::GetSize(block)), 1);
    return true;
}

bool ZelvoDefaultAllocator::UnregisterBlock(void* block)
{
    // Clearing the mark is what makes the block ours to free: of two
    // threads freeing it, only one gets past here.
    if (!m_Owned.Clear(block))
        return false;
    CountBlock(-static_cast<int64_t>(HeapBlockHeader::GetSize(block)), -1);
    return true;
}

void* ZelvoDefaultAllocator::Allocate(size_t size, size_t alignment)
{
    alignment = zelvodefault_detail::EffectiveAlignment(alignment);
    size_t rawSize;
    if (!HeapBlockHeader::GetRawSize(size, alignment, &rawSize))
        return nullptr;
    void* raw = LowLevelAllocator::Malloc(rawSize);
    if (raw == nullptr)
        return nullptr;
    void* block = HeapBlockHeader::Place(raw, size, alignment);
    if (!RegisterBlock(block))
    {
        // A block the bitmap cannot track could never be freed safely.
        LowLevelAllocator::Free(raw);
        return nullptr;
    }
    return block;
}

void* ZelvoDefaultAllocator::Reallocate(void* block, size_t size, size_t alignment)
{
    if (block == nullptr)
        return Allocate(size, alignment);
    alignment = zelvodefault_detail::EffectiveAlignment(alignment);
    size_t rawSize;
    if (!HeapBlockHeader::GetRawSize(size, alignment, &rawSize))
        return nullptr;

    if (!UnregisterBlock(block))
        return nullptr;
    size_t oldSize = HeapBlockHeader::GetSize(block);
    uint32_t oldPad = HeapBlockHeader::GetPad(block);
    void* raw = HeapBlockHeader::GetRawStart(block);

    // The kept bytes still sit at the old pad until they are moved, so the
    // region must not be cut below them (a smaller alignment can shrink the
    // region under a large old pad).
    size_t kept = std::min(oldSize, size);
    size_t keptEnd = HeapBlockHeader::kSizeWordBytes + oldPad + kept;
    char* newRaw = static_cast<char*>(LowLevelAllocator::Realloc(raw, std::max(rawSize, keptEnd)));
    if (newRaw == nullptr)
    {
        RegisterBlock(block);
        return nullptr;
    }
    uint32_t newPad = HeapBlockHeader::ComputePad(newRaw, alignment);
    if (newPad != oldPad)
        std::memmove(newRaw + HeapBlockHeader::kSizeWordBytes + newPad,
                     newRaw + HeapBlockHeader::kSizeWordBytes + oldPad, kept);
    void* newBlock = HeapBlockHeader::Place(newRaw, size, alignment);
    // The old block is gone now; when the bitmap has no room to track the new
    // one, it is still handed back (it will leak on free, never be misused).
    if (!RegisterBlock(newBlock))
        ErrorString("ZelvoDefaultAllocator could not track a reallocated block");
    return newBlock;
}

void ZelvoDefaultAllocator::Deallocate(void* block)
{
    if (block != nullptr && !TryDeallocate(block))
        ErrorString("ZelvoDefaultAllocator was asked to free a block it does not own; it was left alone");
}

bool ZelvoDefaultAllocator::TryDeallocate(void* block)
{
    if (block == nullptr || !UnregisterBlock(block))
        return false;
    LowLevelAllocator::Free(HeapBlockHeader::GetRawStart(block));
    return true;
}

bool ZelvoDefaultAllocator::Contains(const void* pointer)
{
    return m_Owned.IsMarked(pointer);
}

void ZelvoDefaultAllocator::FrameMaintenance(bool)
{
    if (m_Owned.TakeOverflowNotice())
        LogOwnershipOverflow();
}

size_t ZelvoDefaultAllocator::GetAllocatedBytes() const
{
    return static_cast<size_t>(SumRequestedBytes());
}

size_t ZelvoDefaultAllocator::GetUsedBytesWithOverhead() const
{
    return GetAllocatedBytes() + GetOverheadBytes();
}

size_t ZelvoDefaultAllocator::GetReservedBytes() const
{
    return static_cast<size_t>(SumRequestedBytes() + SumLiveBlocks() * static_cast<int64_t>(kBlockOverhead));
}

size_t ZelvoDefaultAllocator::GetPeakAllocatedBytes() const
{
    int64_t sum = Relaxed(m_SharedSlot.highestRequested);
    for (const StatisticsSlot& slot : m_Slots)
        sum += Relaxed(slot.highestRequested);
    return static_cast<size_t>(std::max(sum, Relaxed(m_FoldedPeak)));
}

size_t ZelvoDefaultAllocator::GetOverheadBytes() const
{
    return static_cast<size_t>(SumLiveBlocks()) * kBlockOverhead + m_Owned.GetOverheadBytes();
}

int ZelvoDefaultAllocator::GetLiveBlockCount() const
{
    return static_cast<int>(SumLiveBlocks());
}

size_t ZelvoDefaultAllocator::GetBlockSize(const void* block) const
{
    return HeapBlockHeader::GetSize(block);
}

const void* ZelvoDefaultAllocator::FindBlockHeader(const void* pointer) const
{
    return pointer;
}
