/*
 * Hands out memory by advancing an offset through the last block of a singly linked chain, and
 * appends a block when a request does not fit. The current block is always the chain's last, which
 * is why linking a new one only sets its next pointer.
 */
#include "Runtime/Core/BlockAllocator.h"

#include <cstdint>

#include "Runtime/Core/MemoryManager.h"

struct BlockAllocator::Block
{
    Block* next;
    size_t size;  // usable bytes after the header
    // The usable bytes follow, aligned to the header's size.
    uint8_t* Data() { return reinterpret_cast<uint8_t*>(this + 1); }
};

BlockAllocator::BlockAllocator(MemoryLabel label) : m_Label(label) {}

BlockAllocator::~BlockAllocator()
{
    for (Block* block = m_First; block != nullptr;)
    {
        // Read next before the free, since the link lives inside the block being freed.
        Block* next = block->next;
        FreeWithLabel(block, m_Label);
        block = next;
    }
}

void BlockAllocator::StartBlock(size_t minimumSize)
{
    const size_t size = minimumSize > kMinimumBlockSize ? minimumSize : kMinimumBlockSize;
    Block* block = static_cast<Block*>(AllocateWithLabel(sizeof(Block) + size, 16, m_Label));
    block->next = nullptr;
    block->size = size;
    if (m_Current != nullptr)
        m_Current->next = block;
    else
        m_First = block;
    m_Current = block;
    m_Used = 0;
}

void* BlockAllocator::Allocate(size_t size, size_t alignment)
{
    if (alignment == 0)
        alignment = 1;
    // Adding the alignment covers the worst padding, alignment - 1 bytes, so the request fits a
    // new block wherever its data starts.
    if (m_Current == nullptr)
        StartBlock(size + alignment);
    uintptr_t base = reinterpret_cast<uintptr_t>(m_Current->Data());
    // Rounds the address, not the offset, up to the alignment: base 4096 with 10 bytes used and
    // alignment 16 gives 4121 / 16 * 16 = 4112.
    uintptr_t start = (base + m_Used + alignment - 1) / alignment * alignment;
    if (start + size > base + m_Current->size)
    {
        // The tail left in the old block is not used again before a Reset.
        StartBlock(size + alignment);
        base = reinterpret_cast<uintptr_t>(m_Current->Data());
        start = (base + alignment - 1) / alignment * alignment;
    }
    m_Used = start + size - base;
    return reinterpret_cast<void*>(start);
}

// Invalidates every earlier allocation, including those in the kept block, whose bytes are handed
// out again. No destructors run.
void BlockAllocator::Reset()
{
    if (m_First == nullptr)
        return;
    for (Block* block = m_First->next; block != nullptr;)
    {
        Block* next = block->next;
        FreeWithLabel(block, m_Label);
        block = next;
    }
    m_First->next = nullptr;
    m_Current = m_First;
    m_Used = 0;
}

int BlockAllocator::GetBlockCount() const
{
    int count = 0;
    for (const Block* block = m_First; block != nullptr; block = block->next)
        ++count;
    return count;
}
