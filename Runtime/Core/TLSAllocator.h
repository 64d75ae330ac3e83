#pragma once
// Gives every engine thread its own stack allocator, so temporary blocks need
// no lock. Each operation works on the calling thread's stack allocator; a
// thread that has none gets null and false answers.

#include <cstddef>

#include "Runtime/Core/BaseAllocator.h"
#include "Runtime/Core/Mutex.h"

class StackAllocator;

template <class StackType>
class TLSAllocator : public BaseAllocator
{
public:
    static constexpr int kMaxThreads = 128;

    explicit TLSAllocator(const char* name);
    ~TLSAllocator() override;

    void* Allocate(size_t size, size_t alignment) override;
    // Null when the calling thread's stack does not own the block.
    void* Reallocate(void* block, size_t size, size_t alignment) override;
    void Deallocate(void* block) override;
    // A block of another attached thread's stack is handed back to that stack.
    bool TryDeallocate(void* block) override;
    // The calling thread's live stack blocks and overflow blocks, and blocks
    // of other attached threads' stacks.
    bool Contains(const void* pointer) override;

    bool IsUsable() override;
    bool VerifyHeap() override;
    size_t GetAllocatedBytes() const override;
    size_t GetUsedBytesWithOverhead() const override;
    size_t GetReservedBytes() const override;
    size_t GetBlockSize(const void* block) const override;
    const void* FindBlockHeader(const void* pointer) const override;

    // The stack allocator becomes the calling thread's; the wrapper takes
    // ownership and destroys it on DetachThread (it was allocated with the
    // "Manager" label).
    void AttachThread(BaseAllocator* stackAllocator) override;
    void DetachThread() override;
    void FrameMaintenance(bool shuttingDown) override;

    StackType* GetCurrentAllocator() const;

private:
    bool OwnedByCallingThread(StackType* stack, const void* block) const;
    size_t SumOverThreads(size_t (BaseAllocator::*figure)() const) const;

    // The calling thread's stack: one thread-specific value for every instance.
    static StackType*& CurrentStack();
    // Guards the entries, so that a stack is not destroyed while another
    // thread looks into it.
    mutable Mutex m_ThreadsMutex;
    StackType* m_ThreadStacks[kMaxThreads] = {};
};

// Stacks of this type live in the value the memory manager reads inline.
template <>
StackAllocator*& TLSAllocator<StackAllocator>::CurrentStack();

extern template class TLSAllocator<StackAllocator>;
