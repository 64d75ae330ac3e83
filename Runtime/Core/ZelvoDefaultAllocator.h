#pragma once
// The general allocator behind "ALLOC_DEFAULT", "ALLOC_GAMEOBJECT",
// "ALLOC_GFX" and "ALLOC_PROFILER": blocks with the heap block header, carved
// from the system heap, and an ownership bitmap that answers exactly whether
// a pointer is one of its live blocks.

#include "Runtime/Core/BaseAllocator.h"
#include "Runtime/Core/OwnershipBitmap.h"

#include <mutex>

class ZelvoDefaultAllocator : public BaseAllocator
{
public:
    // Counted per block: the size word plus the worst-case pad at alignment 16.
    static constexpr size_t kBlockOverhead = 19;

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
    // Statistics are read under the lock, as they are written.
    size_t GetAllocatedBytes() const override;
    size_t GetUsedBytesWithOverhead() const override;
    size_t GetReservedBytes() const override;
    size_t GetPeakAllocatedBytes() const override;

    size_t GetBlockSize(const void* block) const override;
    const void* FindBlockHeader(const void* pointer) const override;

private:
    bool RegisterBlock(void* block);
    bool UnregisterBlock(void* block);

    OwnershipBitmap m_Owned;
    // Guards the statistics and the bitmap; never held across a call that
    // could come back into this allocator, so it need not be recursive.
    mutable std::mutex m_Mutex;
};
