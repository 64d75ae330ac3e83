#pragma once
// Serves the global new and delete ("IOS new_delete") straight from the
// system heap. It keeps no statistics; an ownership bitmap of its live
// blocks answers Contains exactly (the system heap cannot be asked safely
// about a pointer it did not hand out).

#include <atomic>
#include <cstdint>

#include "Runtime/Core/BaseAllocator.h"
#include "Runtime/Core/OwnershipBitmap.h"

class IphoneNewLabelAllocator : public BaseAllocator
{
public:
    explicit IphoneNewLabelAllocator(const char* name);
    ~IphoneNewLabelAllocator() override;

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* block, size_t size, size_t alignment) override;
    void Deallocate(void* block) override;
    bool TryDeallocate(void* block) override;
    bool Contains(const void* pointer) override;
    // The usable size; a move to another allocator copies this much.
    size_t GetBlockSize(const void* block) const override;

    // The usable size the system heap reports for one of its blocks.
    size_t GetMallocSize(const void* block) const;
    int64_t GetAllocationCount() const override { return m_Allocations.load(std::memory_order_relaxed); }

private:
    void* SystemAllocate(size_t size, size_t alignment);
    bool Track(void* block);
    bool Untrack(void* block);

    // Safe to use from any thread without a lock of ours.
    OwnershipBitmap m_Owned;
    std::atomic<int64_t> m_Allocations{0};
};
