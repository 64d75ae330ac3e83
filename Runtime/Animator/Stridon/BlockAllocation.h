#pragma once
// Records and arrays of records placed in an allocator, constructed with their defaults. An array
// of no elements is null, never an allocation of no bytes.

#include <cstdint>
#include <new>

#include "Runtime/Animator/Stridon/Allocator.h"

namespace stridon
{
template <class T>
T* NewBlock(memory::Allocator& allocator)
{
    void* block = allocator.Allocate(sizeof(T), alignof(T));
    return block != nullptr ? new (block) T() : nullptr;
}

template <class T>
T* NewBlockArray(memory::Allocator& allocator, uint32_t count, size_t alignment = alignof(T))
{
    if (count == 0)
        return nullptr;
    void* block = allocator.Allocate(sizeof(T) * count, alignment);
    if (block == nullptr)
        return nullptr;
    T* elements = static_cast<T*>(block);
    for (uint32_t i = 0; i < count; ++i)
        new (elements + i) T();
    return elements;
}
}  // namespace stridon
