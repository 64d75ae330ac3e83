#pragma once
// Fixed-size blocks handed out from large chunks ("bubbles") taken from the
// memory manager, with the free list threaded through the free blocks. A pool
// is used by one thread at a time. Under AddressSanitizer free blocks are
// poisoned, so a read of a freed block is reported.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/MemoryLabels.h"

class MemoryPool
{
public:
    // The flag and the name are accepted for the callers' sake and not kept.
    // No memory is taken before the first allocation.
    MemoryPool(bool flag, const char* name, int blockSize, int bubbleSize, MemoryLabel label);
    ~MemoryPool();
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    // Null (with an error) when size exceeds the block size, or when the pool
    // cannot grow.
    void* Allocate(size_t size);
    void* Allocate() { return Allocate(m_BlockSize); }
    // The block is not checked for belonging to the pool.
    void Deallocate(void* block);
    // Frees every bubble; every block handed out becomes invalid.
    void DeallocateAll();

    // When clear, the pool takes no further bubbles.
    void SetAllowGrowth(bool allow) { m_AllowGrowth = allow; }

    uint32_t GetBlockSize() const { return m_BlockSize; }
    uint32_t GetBlocksPerBubble() const { return m_BlocksPerBubble; }
    size_t GetBubbleCount() const { return m_BubbleCount; }

private:
    void AllocNewBubble();
    bool GrowBubbleList();

    uint32_t m_BlockSize;
    uint32_t m_BubbleSize;
    uint32_t m_BlocksPerBubble;
    void** m_Bubbles = nullptr;
    size_t m_BubbleCount = 0;
    size_t m_BubbleCapacity = 0;
    void* m_FreeHead = nullptr;
    bool m_AllowGrowth = true;
    MemoryLabel m_Label;
};

// Enters a pool into the global pool list, which destroys and frees every
// entered pool at shutdown. The pool must have been made with new.
void RegisterMemoryPool(MemoryPool* pool);
