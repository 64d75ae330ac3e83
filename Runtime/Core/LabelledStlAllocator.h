/*
 * Lets standard containers draw on the memory manager, with the label fixed in the type. Objects
 * hold no state, so copies and rebound copies are interchangeable.
 */
#pragma once
// A standard-library allocator that takes its memory from the memory manager
// under a fixed label, for containers whose storage must carry that label.

#include <cstddef>
#include <new>

#include "Runtime/Core/MemoryManager.h"

template <class T, MemoryLabel Label>
class LabelledStlAllocator
{
public:
    typedef T value_type;

    // Spelled out because the default rebinding of std::allocator_traits handles type parameters
    // only, and Label is a value.
    template <class U>
    struct rebind
    {
        typedef LabelledStlAllocator<U, Label> other;
    };

    LabelledStlAllocator() = default;
    template <class U>
    LabelledStlAllocator(const LabelledStlAllocator<U, Label>&)
    {
    }

    T* allocate(size_t count)
    {
        // Keeps the product below from wrapping: 2^62 elements of 4 bytes would become a request
        // for 0 bytes in 64 bits.
        if (count > size_t(-1) / sizeof(T))
            throw std::bad_alloc();
        size_t alignment = alignof(T) > kDefaultMemoryAlignment ? alignof(T) : kDefaultMemoryAlignment;
        void* block = AllocateWithLabel(count * sizeof(T), alignment, Label, kAllocateOptionReturnNullIfOutOfMemory);
        if (block == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(block);
    }

    void deallocate(T* block, size_t) { FreeWithLabel(block, Label); }

    template <class U>
    bool operator==(const LabelledStlAllocator<U, Label>&) const
    {
        return true;
    }
    template <class U>
    bool operator!=(const LabelledStlAllocator<U, Label>&) const
    {
        return false;
    }
};
