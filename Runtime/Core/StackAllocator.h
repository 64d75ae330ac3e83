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

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* block, size_t size, size_t alignment) override;
    void Deallocate(void* block) override;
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

    struct BlockHeader;

private:
    static BlockHeader* HeaderOf(const void* block);

    BaseAllocator* GetOverflowAllocator() const;
    char* GetStackEnd() const;
    void* AllocateOverflow(size_t size, size_t alignment);
    void* ReallocateOverflow(void* block, size_t size, size_t alignment);
    void ReleaseTop();
    void ReclaimDeferredBlocks();
    void ReclaimDeferredIfAny()
    {
        if (m_DeferredCount.load(std::memory_order_relaxed) != 0)
            ReclaimDeferredBlocks();
    }
    bool CanResizeInPlace(char* block, size_t size, size_t alignment) const;

    char* m_Buffer;
    size_t m_BufferSize;
    char* m_Top = nullptr;
    ptrdiff_t m_OverflowBytes = 0;
    ptrdiff_t m_PeakOverflowBytes = 0;
    BaseAllocator* m_OverflowAllocator;
    // Blocks freed by other threads, waiting for the owner.
    static constexpr int kDeferredSlots = 32;
    std::atomic<void*> m_Deferred[kDeferredSlots] = {};
    std::atomic<uint32_t> m_DeferredCount = 0;
};
