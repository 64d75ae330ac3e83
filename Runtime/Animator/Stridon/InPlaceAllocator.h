#pragma once
// Hands out consecutive pieces of one buffer its caller owns, for the length of one building
// step. Nothing is given back; a request that does not fit gets null and changes nothing.

#include <cstdint>

#include "Runtime/Animator/Stridon/Allocator.h"

namespace stridon::memory
{
class InPlaceAllocator : public Allocator
{
public:
    InPlaceAllocator(void* buffer, size_t capacity);

    // Null for an alignment that is not a power of two, or when the aligned piece would pass the
    // buffer's end; the cursor then stays where it was.
    void* Allocate(size_t size, size_t alignment) override;
    void Deallocate(void*) override {}

    // Bytes handed out so far, padding included.
    size_t GetUsedSize() const { return m_Cursor - m_Base; }

private:
    uintptr_t m_Cursor;
    uintptr_t m_Base;
    size_t m_Capacity;
};
}  // namespace stridon::memory
