#pragma once
// A dense hash map (sparsehash) whose buckets come from the memory manager under
// a label. The table's allocator needs the older allocator members (pointer
// types, max_size) that LabelledStlAllocator leaves out.

#include <cstddef>
#include <functional>
#include <utility>

#include <sparsehash/dense_hash_map>

#include "Runtime/Core/LabelledStlAllocator.h"

template <class T, MemoryLabel Label>
class DenseHashAllocator : public LabelledStlAllocator<T, Label>
{
public:
    typedef T* pointer;
    typedef const T* const_pointer;
    typedef T& reference;
    typedef const T& const_reference;
    typedef size_t size_type;
    typedef ptrdiff_t difference_type;

    template <class U>
    struct rebind
    {
        typedef DenseHashAllocator<U, Label> other;
    };

    DenseHashAllocator() = default;
    template <class U>
    DenseHashAllocator(const DenseHashAllocator<U, Label>&)
    {
    }

    size_type max_size() const { return size_type(-1) / sizeof(T); }
};

// Keys equal to the table's empty or deleted key must never be inserted, erased
// or looked up: callers pick reserved keys and keep them out.
template <class Key, class Value, class Hash, MemoryLabel Label>
using LabelledDenseHashMap =
    google::dense_hash_map<Key, Value, Hash, std::equal_to<Key>, DenseHashAllocator<std::pair<const Key, Value>, Label>>;
