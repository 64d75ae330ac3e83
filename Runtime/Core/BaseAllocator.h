#pragma once
// The interface of every allocator behind the memory manager, and the
// statistics each one keeps.

#include <cstddef>
#include <cstdint>

class BaseAllocator
{
public:
    explicit BaseAllocator(const char* name);
    virtual ~BaseAllocator();
    BaseAllocator(const BaseAllocator&) = delete;
    BaseAllocator& operator=(const BaseAllocator&) = delete;

    // Alignment is a power of two; through the manager it is at least 16.
    virtual void* Allocate(size_t size, size_t alignment) = 0;
    // Null when the block cannot be resized or moved; the old block then stays valid.
    virtual void* Reallocate(void* block, size_t size, size_t alignment);
    virtual void Deallocate(void* block) = 0;
    // Frees the block when this allocator owns it; false (and nothing done)
    // otherwise. Allocators that can test and free in one step override it.
    virtual bool TryDeallocate(void* block);
    // Whether the pointer is a live block of this allocator.
    virtual bool Contains(const void* pointer) = 0;

    // Whether the allocator can serve the calling thread.
    virtual bool IsUsable();
    virtual bool VerifyHeap();
    virtual bool VerifyPointer(const void* pointer);

    virtual size_t GetAllocatedBytes() const;
    virtual size_t GetUsedBytesWithOverhead() const;
    virtual size_t GetReservedBytes() const;
    virtual size_t GetPeakAllocatedBytes() const;

    virtual void GetFreeBlockHistogram(int32_t* counts, int bucketCount);
    virtual void GetUsedBlockHistogram(int32_t* counts, int bucketCount);

    // The requested size of a block of this allocator (0 when it keeps none).
    virtual size_t GetBlockSize(const void* block) const;
    // The pointer itself when the allocator keeps a header just below its
    // blocks, else null.
    virtual const void* FindBlockHeader(const void* pointer) const;

    virtual const char* GetName() const;

    // Per-thread hooks: the thread-local allocator takes the calling thread's
    // stack allocator here and releases it on detach.
    virtual void AttachThread(BaseAllocator* stackAllocator);
    virtual void DetachThread();
    virtual void FrameMaintenance(bool shuttingDown);

    virtual int GetLiveBlockCount() const;
    // The blocks handed out since the allocator was made (frees do not count down);
    // 0 for allocators that keep no such count.
    virtual int64_t GetAllocationCount() const { return 0; }
    virtual size_t GetOverheadBytes() const;

protected:
    // Adds a block to, or takes it out of, the statistics. The caller holds
    // whatever protects this allocator.
    // Inline: the stack allocator's fast path runs them on every block.
    void AddBlockToStatistics(size_t size, size_t overhead)
    {
        m_RequestedBytes += size;
        m_OverheadBytes += overhead;
        if (m_RequestedBytes > m_PeakRequestedBytes)
            m_PeakRequestedBytes = m_RequestedBytes;
        m_LiveBlocks += 1;
    }
    void RemoveBlockFromStatistics(size_t size, size_t overhead)
    {
        m_RequestedBytes -= size;
        m_OverheadBytes -= overhead;
        m_LiveBlocks -= 1;
    }

    const char* m_Name;
    size_t m_RequestedBytes = 0;
    size_t m_ReservedBytes = 0;
    size_t m_OverheadBytes = 0;
    size_t m_PeakRequestedBytes = 0;
    int32_t m_LiveBlocks = 0;
};
