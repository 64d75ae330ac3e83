/*
 * Moves a cursor through one buffer, rounding it up to the requested alignment before each piece.
 */
#include "Runtime/Animator/Stridon/InPlaceAllocator.h"

namespace stridon::memory
{
InPlaceAllocator::InPlaceAllocator(void* buffer, size_t capacity)
    : m_Cursor(reinterpret_cast<uintptr_t>(buffer)), m_Base(reinterpret_cast<uintptr_t>(buffer)), m_Capacity(capacity)
{
}

void* InPlaceAllocator::Allocate(size_t size, size_t alignment)
{
    if (alignment == 0 || (alignment & (alignment - 1)) != 0)
        return nullptr;
    // Compared as integers, so no address past the buffer is ever formed.
    const uintptr_t aligned = (m_Cursor + alignment - 1) & ~(uintptr_t(alignment) - 1);
    const uintptr_t end = m_Base + m_Capacity;
    // The first test catches a round-up that wrapped past zero. Size is compared with the space
    // left, since adding it to aligned could overflow.
    if (aligned < m_Cursor || aligned > end || size > end - aligned)
        return nullptr;
    m_Cursor = aligned + size;
    return reinterpret_cast<void*>(aligned);
}
}  // namespace stridon::memory
