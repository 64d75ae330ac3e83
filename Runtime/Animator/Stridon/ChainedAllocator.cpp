/*
 * Serves allocations by moving a cursor through the last of a linked chain of blocks taken from
 * the memory manager. Allocate opens a block on first use or when a piece does not fit the tail,
 * and Reserve opens one ahead of time; both go through Append, which moves tail and cursor
 * together. Pieces keep their addresses until Reset or the destructor frees the whole chain.
 */
#include "Runtime/Animator/Stridon/ChainedAllocator.h"

#include "Runtime/Core/MemoryLabels.h"
#include "Runtime/Core/MemoryManager.h"

namespace stridon::memory
{
// Sits at the front of the memory it describes, so freeing the header's address frees the block's
// pieces with it.
struct ChainedAllocator::BlockHeader
{
    BlockHeader* next;
    uint8_t* dataStart;
    uint64_t capacity;
};

namespace
{
// A block's header and the padding up to its 16-byte aligned data start.
constexpr uint64_t kBlockOverhead = 24 + ChainedAllocator::kMaxAlignment - 1;
// Larger blocks than this cannot be asked for: the size and its overhead must fit a size_t.
constexpr uint64_t kLargestCapacity = (uint64_t(1) << 62);

bool IsSupportedAlignment(size_t alignment)
{
    return alignment != 0 && (alignment & (alignment - 1)) == 0 && alignment <= ChainedAllocator::kMaxAlignment;
}

// The alignment must be a power of two for the mask to work: 0x1018 with 16 gives 0x1020, and an
// aligned address stays as it is.
uint8_t* AlignUp(uint8_t* address, size_t alignment)
{
    const uintptr_t value = reinterpret_cast<uintptr_t>(address);
    return reinterpret_cast<uint8_t*>((value + alignment - 1) & ~(uintptr_t(alignment) - 1));
}
}  // namespace

ChainedAllocator::ChainedAllocator(uint64_t blockSize) : m_BlockSize(blockSize)
{
}

ChainedAllocator::~ChainedAllocator()
{
    Reset();
}

ChainedAllocator::BlockHeader* ChainedAllocator::NewBlock(uint64_t capacity)
{
    void* memory = AllocateWithLabel(static_cast<size_t>(capacity + kBlockOverhead), kMaxAlignment, kMemAnimation,
                                     kAllocateOptionNone, __FILE__, __LINE__);
    if (memory == nullptr)
        return nullptr;
    BlockHeader* block = static_cast<BlockHeader*>(memory);
    block->next = nullptr;
    block->dataStart = AlignUp(static_cast<uint8_t*>(memory) + sizeof(BlockHeader), kMaxAlignment);
    block->capacity = capacity;
    return block;
}

// Bytes left in the former tail are given up, since the cursor does not return to an earlier
// block.
void ChainedAllocator::Append(BlockHeader* block)
{
    if (m_Head == nullptr)
        m_Head = block;
    else
        m_Tail->next = block;
    m_Tail = block;
    m_Cursor = block->dataStart;
}

void* ChainedAllocator::Allocate(size_t size, size_t alignment)
{
    if (!IsSupportedAlignment(alignment) || size > kLargestCapacity)
        return nullptr;
    if (m_Head == nullptr)
    {
        BlockHeader* first = NewBlock(m_BlockSize);
        if (first == nullptr)
            return nullptr;
        Append(first);
    }
    if (!Fits(size, alignment))
    {
        // A piece larger than the block size gets a block of exactly its size. The new data start
        // is 16-byte aligned, so no padding is needed and the piece fits without a second check.
        BlockHeader* next = NewBlock(size > m_BlockSize ? size : m_BlockSize);
        if (next == nullptr)
            return nullptr;
        Append(next);
    }
    uint8_t* piece = AlignUp(m_Cursor, alignment);
    m_Cursor = piece + size;
    return piece;
}

// Whether the piece fits the tail block once the cursor is aligned. A reservation of the exact
// total of its pieces is then filled to the last byte. Compared as integers, so no address is
// formed past the block.
bool ChainedAllocator::Fits(size_t size, size_t alignment) const
{
    const uintptr_t cursor = reinterpret_cast<uintptr_t>(m_Cursor);
    const uintptr_t aligned = (cursor + alignment - 1) & ~(uintptr_t(alignment) - 1);
    const uintptr_t end = reinterpret_cast<uintptr_t>(m_Tail->dataStart) + m_Tail->capacity;
    // The first test guards the unsigned subtraction: in a full 20-byte block, aligning to 16
    // gives offset 32, past the end, and the difference would wrap to a huge number.
    return aligned <= end && size <= end - aligned;
}

void ChainedAllocator::Deallocate(void*)
{
}

bool ChainedAllocator::Reserve(uint64_t size)
{
    if (size == 0)
        return true;
    if (size > kLargestCapacity)
        return false;
    BlockHeader* block = NewBlock(size);
    if (block == nullptr)
        return false;
    Append(block);
    return true;
}

void ChainedAllocator::Reset()
{
    for (BlockHeader* block = m_Head; block != nullptr;)
    {
        // The link lives in the block about to be freed, so it is read first.
        BlockHeader* next = block->next;
        FreeWithLabel(block, kMemAnimation);
        block = next;
    }
    m_Head = m_Tail = nullptr;
    m_Cursor = nullptr;
}

size_t ChainedAllocator::GetBlockCount() const
{
    size_t count = 0;
    for (const BlockHeader* block = m_Head; block != nullptr; block = block->next)
        ++count;
    return count;
}

uint64_t ChainedAllocator::GetBlockCapacity(size_t index) const
{
    const BlockHeader* block = m_Head;
    for (; block != nullptr && index > 0; --index)
        block = block->next;
    return block != nullptr ? block->capacity : 0;
}
}  // namespace stridon::memory
