#pragma once
// The general allocator behind "ALLOC_DEFAULT", "ALLOC_GAMEOBJECT",
// "ALLOC_GFX" and "ALLOC_PROFILER": blocks with the heap block header, carved
// from the system heap, and an ownership bitmap that answers exactly whether
// a pointer is one of its live blocks.

#include "Runtime/Core/BaseAllocator.h"
#include "Runtime/Core/Mutex.h"
#include "Runtime/Core/OwnershipBitmap.h"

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
    bool Contains(const void* pointer) override;
    size_t GetBlockSize(const void* block) const override;
    const void* FindBlockHeader(const void* pointer) const override;

private:
    bool RegisterBlock(void* block);
    bool UnregisterBlock(void* block);

    OwnershipBitmap m_Owned;
    Mutex m_Mutex;
};
