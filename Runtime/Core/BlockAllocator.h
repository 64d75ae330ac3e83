#pragma once
// BlockAllocator: a bump allocator over a chain of blocks of at least 8192
// bytes. Allocations are never freed one by one: Reset keeps the first block
// and rewinds it, destruction frees every block. Suits per-frame lists and
// objects that all die together.

#include <cstddef>

#include "Runtime/Core/MemoryLabels.h"

class BlockAllocator
{
public:
    static constexpr size_t kMinimumBlockSize = 8192;

    explicit BlockAllocator(MemoryLabel label);
    ~BlockAllocator();
    BlockAllocator(const BlockAllocator&) = delete;
    BlockAllocator& operator=(const BlockAllocator&) = delete;

    // Bumps within the current block, or starts a new block (of at least size
    // plus alignment bytes) when the request does not fit. Never null.
    void* Allocate(size_t size, size_t alignment);
    // Frees every block but the first and rewinds it.
    void Reset();

    int GetBlockCount() const;

private:
    struct Block;
    void StartBlock(size_t minimumSize);

    MemoryLabel m_Label;
    Block* m_First = nullptr;
    Block* m_Current = nullptr;
    size_t m_Used = 0;
};
