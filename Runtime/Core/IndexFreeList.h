#pragma once
// Hands out small integer IDs from 1 upward; freed IDs are reused
// last-freed-first. ID 0 is never handed out.

#include <cstdint>
#include <vector>

#include "Runtime/Core/LabelledStlAllocator.h"

class IndexFreeList
{
public:
    IndexFreeList();

    uint32_t Allocate();
    void Free(uint32_t id);

private:
    std::vector<uint32_t, LabelledStlAllocator<uint32_t, kMemDynamicArray>> m_Links;
    uint32_t m_Head;
};
