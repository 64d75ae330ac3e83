#pragma once
// An array field of a blob record: a 32-bit element count beside an offset pointer to the first
// element. Its elements live in the same allocator as the record.

#include <cstdint>
#include <new>

#include "Runtime/Animator/Stridon/Allocator.h"
#include "Runtime/Animator/Stridon/OffsetPtr.h"

namespace stridon
{
template <class T>
struct BlobArray
{
    uint32_t count = 0;
    OffsetPtr<T> data;

    uint32_t size() const { return count; }
    bool empty() const { return count == 0; }
    T* begin() const { return data.Get(); }
    T* end() const { return count == 0 ? begin() : begin() + count; }
    T& operator[](uint32_t index) const { return data.Get()[index]; }

    // Room for `elementCount` default elements from `allocator`; an empty array holds no
    // address. False, with the array left empty, when the allocator cannot give the room.
    bool Allocate(memory::Allocator& allocator, uint32_t elementCount, size_t alignment = alignof(T))
    {
        count = 0;
        data.Set(nullptr);
        if (elementCount == 0)
            return true;
        void* memory = allocator.Allocate(sizeof(T) * elementCount, alignment);
        if (memory == nullptr)
            return false;
        T* elements = static_cast<T*>(memory);
        for (uint32_t i = 0; i < elementCount; ++i)
            new (elements + i) T();
        data.Set(elements);
        count = elementCount;
        return true;
    }
};
}  // namespace stridon
