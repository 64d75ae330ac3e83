/*
 * Hands out pointers straight into the byte array for block locks, and copies only for direct
 * reads.
 */
#include "Runtime/Serialize/MemoryCacheReader.h"

#include <algorithm>
#include <cstring>

bool MemoryCacheReader::DirectRead(void* destination, uint64_t position, size_t size)
{
    uint64_t available = position < m_Bytes.size() ? m_Bytes.size() - position : 0;
    size_t count = static_cast<size_t>(std::min<uint64_t>(available, size));
    if (count > 0)
        std::memcpy(destination, m_Bytes.data() + position, count);
    if (count < size)
        std::memset(static_cast<uint8_t*>(destination) + count, 0, size - count);
    return count == size;
}

void MemoryCacheReader::LockCacheBlock(int32_t block, const uint8_t*& start, const uint8_t*& end)
{
    // Counted even when the block turns out to be outside, because UnlockCacheBlock always
    // decrements.
    ++m_LockCount;
    start = nullptr;
    end = nullptr;
    uint64_t position = static_cast<uint64_t>(block) * kBlockSize;
    if (block < 0 || position >= m_Bytes.size())
        return;
    start = m_Bytes.data() + position;
    // For 600 bytes, block 2 starts at 512 and ends after 88 bytes.
    end = start + std::min<uint64_t>(kBlockSize, m_Bytes.size() - position);
}
