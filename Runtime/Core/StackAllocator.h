#pragma once
// A bump allocator for short-lived blocks: one fixed buffer, blocks stacked on
// top of each other and released from the top. A block freed out of order is
// marked and reclaimed once everything above it is gone. Requests that do not
// fit go to the allocator of the "TempOverflow" label.
//
// A stack allocator belongs to one thread. Another thread may only hand a
// block back through DeferDeallocate; the owner reclaims it later.

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "Runtime/Core/BaseAllocator.h"

class StackAllocator : public BaseAllocator
{
public:
    // The header room below every block in the buffer.
    static constexpr size_t kHeaderSize = 16;

    // overflowAllocator null means the memory manager's "TempOverflow" allocator.
    StackAllocator(size_t bufferSize, const char* name, BaseAllocator* overflowAllocator = nullptr);
    ~StackAllocator() override;

    // Inline for callers that own a stack directly: the common block of
    // alignment 16 and the free of the top skip the full path.
    void* Allocate(size_t size, size_t alignment) override
    {
        if (alignment == 16)
        {
            if (void* block = TryAllocateInBuffer(size))
                return block;
        }
        return AllocateFullPath(size, alignment);
    }
    size_t GetAllocatedBytes() const override { return RequestedBytes(); }
    int GetLiveBlockCount() const override { return static_cast<int>(m_BufferCounts >> kLiveBlockShift); }
    // The header room of each live block in the buffer; not kept as a
    // separate count, since it is always the header size per block.
    size_t GetOverheadBytes() const override { return kHeaderSize * static_cast<size_t>(GetLiveBlockCount()); }
    size_t GetUsedBytesWithOverhead() const override { return GetAllocatedBytes() + GetOverheadBytes(); }
    // The peak is brought up to date only when requested bytes fall (see
    // RemoveRequestedBytes); until then the current figure is the peak.
    size_t GetPeakAllocatedBytes() const override
    {
        size_t requested = RequestedBytes();
        return requested > m_PeakRequestedBytes ? requested : m_PeakRequestedBytes;
    }
    void* Reallocate(void* block, size_t size, size_t alignment) override;
    void Deallocate(void* block) override
    {
        if (!TryReleaseTop(block))
            DeallocateFullPath(block);
    }
    // True for a live block in the buffer and for a block the overflow
    // allocator owns.
    bool Contains(const void* pointer) override;
    size_t GetBlockSize(const void* block) const override;
    // Grows the buffer of an empty stack to fit what overflowed.
    void FrameMaintenance(bool shuttingDown) override;

    // Replaces the buffer; only for an empty stack.
    void SetBlockSize(size_t size);
    bool OverflowContains(const void* pointer) const;

    // Whether the pointer is a live block of the buffer (not yet freed).
    bool IsLiveBufferBlock(const void* pointer);
    bool IsInBuffer(const void* pointer) const;
    bool IsEmpty();

    // Called from a thread that does not own this stack, for a pointer in the
    // buffer: queues it, and the owner frees it on its next call if it is a
    // live block. False when the queue is full (the block is then not freed).
    bool DeferDeallocate(void* block);

    const char* GetBufferStart() const { return m_Buffer; }
    size_t GetBufferSize() const { return m_BufferSize; }
    const void* GetTop() const { return m_Top; }
    ptrdiff_t GetOverflowBytes() const { return m_OverflowBytes; }
    ptrdiff_t GetPeakOverflowBytes() const { return m_PeakOverflowBytes; }

    // Next buffer size after overflow: doubling up to 1 MiB, then 1 MiB steps.
    static size_t GrowBufferSize(size_t target);

    // The common cases, inline for the memory manager's temporary label and
    // for Allocate and Deallocate: a block of alignment 16 (the manager rounds
    // smaller ones up) that fits the buffer, and the free of the top block.
    // Null or false: nothing was done; take the full path.
    void* TryAllocateInBuffer(size_t size);
    bool TryReleaseTop(void* block);

    // Sits in the 16 bytes just below every block of the buffer.
    struct BlockHeader
    {
        char* previousTop;
        // Requested size shifted left by one; bit 0 set once freed out of order.
        uint32_t sizeWord;
        uint32_t unused;
    };

private:
    static constexpr uint32_t kFreedBit = 1;
    static constexpr size_t kMaxBlockSize = 0x7FFFFFFF;

    static BlockHeader* HeaderOf(const void* block)
    {
        return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(block)) - kHeaderSize);
    }

    void* AllocateFullPath(size_t size, size_t alignment);
    void DeallocateFullPath(void* block);
    BaseAllocator* GetOverflowAllocator() const;
    char* GetStackEnd() const;
    // Sets the top block and the free start with it.
    void SetTop(char* top);
    // Takes a new (empty) buffer.
    void UseBuffer(char* buffer, size_t size);
    void* AllocateOverflow(size_t size, size_t alignment);
    void* ReallocateOverflow(void* block, size_t size, size_t alignment);
    void ReleaseTop();
    // Pops the freed blocks that the new top uncovered.
    void SweepFreedBelowTop();
    void ReclaimDeferredBlocks();
    void ReclaimDeferredIfAny()
    {
        if (m_DeferredCount.load(std::memory_order_relaxed) != 0)
            ReclaimDeferredBlocks();
    }
    // A relaxed load of the deferred count. On x86-64 it is a plain load the
    // compiler may move and merge with the stack's other loads, which it does
    // not do around an atomic load: the inline paths would reload every field.
    bool HasDeferredBlocks() const
    {
#if defined(__x86_64__)
        static_assert(sizeof(m_DeferredCount) == sizeof(uint32_t) && std::atomic<uint32_t>::is_always_lock_free);
        uint32_t count;
        asm("movl %1, %0" : "=r"(count) : "m"(m_DeferredCount));
        return count != 0;
#else
        return m_DeferredCount.load(std::memory_order_relaxed) != 0;
#endif
    }
    bool CanResizeInPlace(char* block, size_t size, size_t alignment) const;
    size_t RequestedBytes() const { return static_cast<size_t>(m_BufferCounts & kRequestedMask); }
    // Counts a block of the buffer in the statistics: its size and one live
    // block in a single add.
    void CountBufferBlock(size_t size) { AddToCounter(m_BufferCounts, kOneLiveBlock + size); }
    void UncountBufferBlock(size_t size)
    {
        TakePeak();
        AddToCounter(m_BufferCounts, uint64_t(0) - (kOneLiveBlock + size));
    }
    void AddRequestedBytes(size_t size) { AddToCounter(m_BufferCounts, uint64_t(size)); }
    void RemoveRequestedBytes(size_t size)
    {
        TakePeak();
        AddToCounter(m_BufferCounts, uint64_t(0) - size);
    }
    // The peak is taken just before requested bytes fall, so that allocating
    // does not compare against it.
    void TakePeak()
    {
        size_t requested = RequestedBytes();
        if (requested > m_PeakRequestedBytes) [[unlikely]]
            m_PeakRequestedBytes = requested;
    }
    // counter += amount as a separate load and store. A load takes the value
    // of the store before it without waiting on recent x86 cores, but one add
    // to memory waits for the previous one: back-to-back blocks would queue
    // on the counter.
    template <class T>
    __attribute__((always_inline)) static void AddToCounter(T& counter, T amount)
    {
        T value = counter;
        asm("" : "+r"(value));  // keeps the compiler from fusing the two into one add to memory
        counter = value + amount;
    }
    // Where a block of alignment 16 would put its header once this block is
    // the top: its end rounded up to 16.
    char* FreeStartAbove(char* top) const
    {
        if (top == nullptr)
            return m_Buffer;
        uintptr_t end = reinterpret_cast<uintptr_t>(top) + (HeaderOf(top)->sizeWord >> 1);
        return reinterpret_cast<char*>((end + 15) & ~uintptr_t(15));
    }
    // A block whose release cannot simply put the free start at its header:
    // it and every block below it take the full release.
    void MarkIrregularUpTo(char* block)
    {
        if (block > m_IrregularTop)
            m_IrregularTop = block;
    }
    void MarkFreed(BlockHeader* header)
    {
        UncountBufferBlock(header->sizeWord >> 1);
        header->sizeWord |= kFreedBit;
        m_MarkedFreed += 1;
        MarkIrregularUpTo(m_Top);
    }

    // The requested bytes of the buffer's live blocks in the low bits, their
    // count above: each block changes both, so they share one counter (one
    // load and store a block instead of two). Requested bytes stay below the
    // buffer size and the count below a sixteenth of it, so both fit while
    // the buffer is under 4 GiB (the inline path's reach as well).
    static constexpr int kLiveBlockShift = 36;
    static constexpr uint64_t kOneLiveBlock = uint64_t(1) << kLiveBlockShift;
    static constexpr uint64_t kRequestedMask = kOneLiveBlock - 1;
    uint64_t m_BufferCounts = 0;
    char* m_Buffer;
    // Where a block of alignment 16 would put its header: the stack's end
    // rounded up to 16. Kept apart from m_Top: stored together with it as one
    // wide store, the next allocation's load of it alone would stall.
    char* m_FreeStart = nullptr;
    size_t m_BufferSize;
    // The buffer's end for the inline path (at most 4 GiB past its start);
    // null without a buffer, so that nothing fits.
    char* m_BufferEnd = nullptr;
    char* m_Top = nullptr;
    // Blocks at or below this address may have their header elsewhere than
    // at the end of the block below, rounded (placed with a wider alignment,
    // or the block below shrank), or have a block marked freed below them.
    // Blocks above it release by putting the free start at their header.
    char* m_IrregularTop = nullptr;
    // Blocks freed out of order and not yet released with the blocks above them.
    size_t m_MarkedFreed = 0;
    ptrdiff_t m_OverflowBytes = 0;
    ptrdiff_t m_PeakOverflowBytes = 0;
    BaseAllocator* m_OverflowAllocator;
    // Blocks freed by other threads, waiting for the owner.
    static constexpr int kDeferredSlots = 32;
    std::atomic<void*> m_Deferred[kDeferredSlots] = {};
    std::atomic<uint32_t> m_DeferredCount = 0;
};

// The calling thread's stack allocator, set when the thread attaches to the
// thread-local allocator (one value per thread, shared by every instance).
inline constinit thread_local StackAllocator* t_ThreadTempStack = nullptr;

inline void* StackAllocator::TryAllocateInBuffer(size_t size)
{
    if (size > kMaxBlockSize || HasDeferredBlocks())
        return nullptr;
    // Header room plus the size rounded up to 16: the next free start. The
    // free start is at most 15 bytes past the buffer's end, so this cannot wrap.
    char* start = m_FreeStart;
    uintptr_t next = reinterpret_cast<uintptr_t>(start) + kHeaderSize + ((size + 15) & ~size_t(15));
    if (next > reinterpret_cast<uintptr_t>(m_BufferEnd))
        return nullptr;
    char* block = start + kHeaderSize;
    BlockHeader* header = HeaderOf(block);
    header->previousTop = m_Top;
    header->sizeWord = static_cast<uint32_t>(size) << 1;
    m_Top = block;
    m_FreeStart = reinterpret_cast<char*>(next);
    CountBufferBlock(size);
    return block;
}

inline bool StackAllocator::TryReleaseTop(void* block)
{
    if (block != m_Top || HasDeferredBlocks())
        return false;
    // Null (an empty stack) is never above the mark.
    char* top = static_cast<char*>(block);
    // Marked unlikely (as a new peak is in TakePeak): the common release then runs straight
    // through instead of jumping out and back.
    if (top <= m_IrregularTop) [[unlikely]]
    {
        if (top == nullptr)
            return false;
        ReleaseTop();
        return true;
    }
    BlockHeader* header = HeaderOf(top);
    m_Top = header->previousTop;
    m_FreeStart = reinterpret_cast<char*>(header);
    UncountBufferBlock(header->sizeWord >> 1);
    return true;
}
