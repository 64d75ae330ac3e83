/*
 * Passes requests on to the engine's memory manager under m_Label, and frees with that same label.
 */
#include "Runtime/Animator/Stridon/StridonAllocator.h"

#include "Runtime/Core/MemoryManager.h"

namespace stridon::memory
{
void* StridonAllocator::Allocate(size_t size, size_t alignment)
{
    void* block = AllocateWithLabel(size, alignment, m_Label, kAllocateOptionNone, __FILE__, __LINE__);
    // A null for zero bytes is no failure.
    if (block == nullptr && size > 0)
        m_Failed = true;
    return block;
}

void StridonAllocator::Deallocate(void* address)
{
    if (address != nullptr)
        FreeWithLabel(address, m_Label);
}
}  // namespace stridon::memory
