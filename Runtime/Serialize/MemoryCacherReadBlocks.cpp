/*
 * Presents separate memory blocks as one continuous source, lending pointers into them without
 * copying.
 */
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"

#include <algorithm>

MemoryCacherReadBlocks::MemoryCacherReadBlocks(uint8_t* const* blocks, uint64_t length, int32_t blockSize)
    : m_Blocks(blocks), m_Length(blocks != nullptr ? length : 0), m_BlockSize(blockSize > 0 ? blockSize : 1)
{
}

bool MemoryCacherReadBlocks::DirectRead(void* destination, uint64_t position, size_t size)
{
    return ReadFileCache(*this, destination, position, size);
}

void MemoryCacherReadBlocks::LockCacheBlock(int32_t block, const uint8_t*& start, const uint8_t*& end)
{
    start = nullptr;
    end = nullptr;
    uint64_t blockBase = static_cast<uint64_t>(block) * static_cast<uint64_t>(m_BlockSize);
    // Only blocks that hold bytes of the source exist.
    if (block < 0 || blockBase >= m_Length)
        return;
    start = m_Blocks[block];
    // With 1024-byte blocks and a length of 2500, block 2 starts at 2048 and yields 452 bytes.
    end = start + std::min<uint64_t>(static_cast<uint64_t>(m_BlockSize), m_Length - blockBase);
}

const void* MemoryCacherReadBlocks::GetAddressOfMemory()
{
    return m_Length > 0 ? m_Blocks[0] : nullptr;
}
