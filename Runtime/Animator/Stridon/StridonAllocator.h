#pragma once
// The allocator an animator builds its runtime blocks from: every piece comes from the engine's
// memory manager under one label and goes back there alone. A failed request ends in the memory
// manager's out-of-memory report, as every engine allocation with no options does.

#include "Runtime/Animator/Stridon/Allocator.h"
#include "Runtime/Core/MemoryLabels.h"

namespace stridon::memory
{
class StridonAllocator : public Allocator
{
public:
    explicit StridonAllocator(MemoryLabel label) : m_Label(label) {}

    void* Allocate(size_t size, size_t alignment) override;
    // Null is ignored.
    void Deallocate(void* address) override;

    MemoryLabel GetLabel() const { return m_Label; }

private:
    MemoryLabel m_Label;
};
}  // namespace stridon::memory
