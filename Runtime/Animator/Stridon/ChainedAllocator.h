#pragma once
// Hands out consecutive pieces of a chain of blocks. Nothing is given back alone: `Reset` frees
// every block at once, so a constant built in it is dropped in one step.

#include <cstdint>

#include "Runtime/Animator/Stridon/Allocator.h"

namespace stridon::memory
{
class ChainedAllocator : public Allocator
{
public:
    // The largest alignment a block's data start guarantees.
    static constexpr size_t kMaxAlignment = 16;

    explicit ChainedAllocator(uint64_t blockSize);
    ~ChainedAllocator();
    ChainedAllocator(const ChainedAllocator&) = delete;
    ChainedAllocator& operator=(const ChainedAllocator&) = delete;

    // Null for an alignment that is not a power of two up to kMaxAlignment, or a size no block
    // can hold.
    void* Allocate(size_t size, size_t alignment) override;
    // Does nothing: memory comes back only through Reset.
    void Deallocate(void* address) override;
    // Opens a block of exactly `size` usable bytes after the current one, so that the next
    // allocations fill it first. Size 0 does nothing; false for a size no block can hold.
    bool Reserve(uint64_t size);
    void Reset();

    uint64_t GetBlockSize() const { return m_BlockSize; }
    // The number of blocks in the chain and the usable bytes of the n-th.
    size_t GetBlockCount() const;
    uint64_t GetBlockCapacity(size_t index) const;

private:
    struct BlockHeader;

    BlockHeader* NewBlock(uint64_t capacity);
    void Append(BlockHeader* block);
    bool Fits(size_t size, size_t alignment) const;

    uint64_t m_Reserved = 0;
    BlockHeader* m_Head = nullptr;
    BlockHeader* m_Tail = nullptr;
    uint8_t* m_Cursor = nullptr;
    uint64_t m_BlockSize;
};
}  // namespace stridon::memory
