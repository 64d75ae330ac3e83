/*
 * Serves each thread's requests from that thread's own stack, reached through a thread-local
 * pointer that AttachThread sets and DetachThread clears. A table of attached stacks, guarded by
 * m_ThreadsMutex, lets one thread find another's buffer to hand a block back or look it up, and
 * supplies the summed statistics. Until a thread attaches, its allocations return null.
 */
#include "Runtime/Core/TLSAllocator.h"

#include <atomic>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/StackAllocator.h"

namespace tlsalloc_detail
{
std::atomic<int> g_InstanceCount{0};
}

// The pointer exists once per thread and StackType, not per allocator object. It is returned by
// reference so that attaching and detaching can assign it.
template <class StackType>
StackType*& TLSAllocator<StackType>::CurrentStack()
{
    static thread_local StackType* stack = nullptr;
    return stack;
}

// The memory manager's inline temporary path reads the same value.
template <>
StackAllocator*& TLSAllocator<StackAllocator>::CurrentStack()
{
    return t_ThreadTempStack;
}

template <class StackType>
TLSAllocator<StackType>::TLSAllocator(const char* name) : BaseAllocator(name)
{
    // fetch_add returns the count before the add: the first instance sees 0, while a second sees
    // 1, logs and is still constructed.
    if (tlsalloc_detail::g_InstanceCount.fetch_add(1) > 0)
        LogAtLine(kLogModeError, "Only one instance of the TLS allocator is allowed because of TLS implementation", 18);
}

template <class StackType>
TLSAllocator<StackType>::~TLSAllocator()
{
    tlsalloc_detail::g_InstanceCount.fetch_sub(1);
}

template <class StackType>
StackType* TLSAllocator<StackType>::GetCurrentAllocator() const
{
    return CurrentStack();
}

template <class StackType>
bool TLSAllocator<StackType>::OwnedByCallingThread(StackType* stack, const void* block) const
{
    // An empty stack's top is null, so without this test a null block would match it below.
    if (stack == nullptr || block == nullptr)
        return false;
    // The overflow allocator is asked only about addresses outside the buffer; a freed block
    // inside the buffer therefore counts as not owned.
    return block == stack->GetTop() || stack->IsLiveBufferBlock(block) ||
           (!stack->IsInBuffer(block) && stack->OverflowContains(block));
}

template <class StackType>
void* TLSAllocator<StackType>::Allocate(size_t size, size_t alignment)
{
    StackType* stack = CurrentStack();
    return stack != nullptr ? stack->Allocate(size, alignment) : nullptr;
}

template <class StackType>
void* TLSAllocator<StackType>::Reallocate(void* block, size_t size, size_t alignment)
{
    StackType* stack = CurrentStack();
    // A null block or one of another thread gives null and never reaches the stack's Reallocate.
    if (!OwnedByCallingThread(stack, block))
        return nullptr;
    return stack->Reallocate(block, size, alignment);
}

template <class StackType>
bool TLSAllocator<StackType>::TryDeallocate(void* block)
{
    StackType* stack = CurrentStack();
    if (OwnedByCallingThread(stack, block))
    {
        stack->Deallocate(block);
        return true;
    }
    if (block == nullptr)
        return false;
    // A block of another thread's stack goes back to that thread, which frees
    // it on its next call; never to the system heap.
    Mutex::AutoLock lock(m_ThreadsMutex);
    // The lock is held through the hand-over: DetachThread must take it to clear an entry before
    // destroying the stack, so a stack found here stays alive. The caller's own stack is skipped,
    // since a block in its buffer that failed the test above is not live. False means no stack
    // took the block, or the owner's queue was full.
    for (StackType* other : m_ThreadStacks)
    {
        if (other != nullptr && other != stack && other->IsInBuffer(block))
            return other->DeferDeallocate(block);
    }
    return false;
}

template <class StackType>
void TLSAllocator<StackType>::Deallocate(void* block)
{
    // Drops the result; a caller that must know whether the block was accepted uses TryDeallocate.
    TryDeallocate(block);
}

template <class StackType>
bool TLSAllocator<StackType>::Contains(const void* pointer)
{
    if (pointer == nullptr)
        return false;
    StackType* stack = CurrentStack();
    if (OwnedByCallingThread(stack, pointer))
        return true;
    Mutex::AutoLock lock(m_ThreadsMutex);
    for (StackType* other : m_ThreadStacks)
    {
        // For another thread's stack only the address range is tested, so any address in its
        // buffer counts, live or not.
        if (other != nullptr && other != stack && other->IsInBuffer(pointer))
            return true;
    }
    return false;
}

template <class StackType>
bool TLSAllocator<StackType>::IsUsable()
{
    return CurrentStack() != nullptr;
}

template <class StackType>
bool TLSAllocator<StackType>::VerifyHeap()
{
    return true;
}

template <class StackType>
size_t TLSAllocator<StackType>::SumOverThreads(size_t (BaseAllocator::*figure)() const) const
{
    Mutex::AutoLock lock(m_ThreadsMutex);
    size_t sum = 0;
    for (StackType* stack : m_ThreadStacks)
    {
        // The pointer to a virtual BaseAllocator member still calls the stack's override, so one
        // loop serves all the figures.
        if (stack != nullptr)
            sum += (stack->*figure)();
    }
    return sum;
}

template <class StackType>
size_t TLSAllocator<StackType>::GetAllocatedBytes() const
{
    return SumOverThreads(&BaseAllocator::GetAllocatedBytes);
}

template <class StackType>
size_t TLSAllocator<StackType>::GetUsedBytesWithOverhead() const
{
    return SumOverThreads(&BaseAllocator::GetUsedBytesWithOverhead);
}

template <class StackType>
size_t TLSAllocator<StackType>::GetReservedBytes() const
{
    return SumOverThreads(&BaseAllocator::GetReservedBytes);
}

template <class StackType>
size_t TLSAllocator<StackType>::GetBlockSize(const void* block) const
{
    StackType* stack = CurrentStack();
    if (stack != nullptr && !stack->IsInBuffer(block))
    {
        Mutex::AutoLock lock(m_ThreadsMutex);
        for (StackType* other : m_ThreadStacks)
        {
            if (other != nullptr && other->IsInBuffer(block))
                return other->GetBlockSize(block);
        }
    }
    // Reached for the thread's own buffer blocks and for addresses in no listed buffer, such as
    // its overflow blocks. A thread without a stack gets 0 without a search.
    return stack != nullptr ? stack->GetBlockSize(block) : 0;
}

template <class StackType>
const void* TLSAllocator<StackType>::FindBlockHeader(const void*) const
{
    return nullptr;
}

template <class StackType>
void TLSAllocator<StackType>::AttachThread(BaseAllocator* stackAllocator)
{
    // The cast is unchecked, so the argument must really be a StackType. Ownership passes here:
    // DetachThread destroys the object and frees it under kMemManager, so its memory must come
    // from that label.
    StackType* stack = static_cast<StackType*>(stackAllocator);
    CurrentStack() = stack;
    Mutex::AutoLock lock(m_ThreadsMutex);
    // Besides the sums, this entry is how other threads find the stack to return a block to it or
    // look one up.
    for (StackType*& entry : m_ThreadStacks)
    {
        if (entry == nullptr)
        {
            entry = stack;
            return;
        }
    }
    // All entries taken: the thread still uses its stack; it is only missing
    // from the sums.
}

template <class StackType>
void TLSAllocator<StackType>::DetachThread()
{
    StackType* stack = CurrentStack();
    if (stack == nullptr)
        return;
    // The order matters: first this thread stops using the stack, then the table entry goes under
    // the lock so no other thread can reach it, and only then is it destroyed.
    CurrentStack() = nullptr;
    {
        Mutex::AutoLock lock(m_ThreadsMutex);
        for (StackType*& entry : m_ThreadStacks)
        {
            if (entry == stack)
            {
                entry = nullptr;
                break;
            }
        }
    }
    // The destructor is called by hand because FreeWithLabel takes the place of delete and is
    // given only the memory.
    stack->~StackType();
    FreeWithLabel(stack, kMemManager);
}

template <class StackType>
void TLSAllocator<StackType>::FrameMaintenance(bool)
{
}

// The template's members are defined in this source file, so this line generates them for other
// files to link against; another stack type needs its own instantiation here.
template class TLSAllocator<StackAllocator>;
