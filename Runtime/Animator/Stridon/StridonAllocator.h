#pragma once
// The allocator an animator builds its runtime blocks from: every piece comes from the engine's
// memory manager under one label and goes back there alone. A failed request ends in the memory
// manager's out-of-memory report, as every engine allocation with no options does, and is
// remembered: a runtime built with a missing block must not be used.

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
    // Whether a request of some bytes came back null since the last ClearFailure.
    bool HasFailed() const { return m_Failed; }
    void ClearFailure() { m_Failed = false; }

private:
    MemoryLabel m_Label;
    bool m_Failed = false;
};
}  // namespace stridon::memory
