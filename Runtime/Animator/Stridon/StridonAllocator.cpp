#include "Runtime/Animator/Stridon/StridonAllocator.h"

#include "Runtime/Core/MemoryManager.h"

namespace stridon::memory
{
void* StridonAllocator::Allocate(size_t size, size_t alignment)
{
    return AllocateWithLabel(size, alignment, m_Label, kAllocateOptionNone, __FILE__, __LINE__);
}

void StridonAllocator::Deallocate(void* address)
{
    if (address != nullptr)
        FreeWithLabel(address, m_Label);
}
}  // namespace stridon::memory
