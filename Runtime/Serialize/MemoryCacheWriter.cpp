/*
 * Grows the byte array by whole blocks as they are locked, then cuts it to the written size.
 */
#include "Runtime/Serialize/MemoryCacheWriter.h"

#include <algorithm>

void MemoryCacheWriter::LockBlock(int32_t block, uint8_t*& start, uint8_t*& end)
{
    start = nullptr;
    end = nullptr;
    if (block < 0)
        return;
    size_t position = static_cast<size_t>(block) * kBlockSize;
    size_t needed = std::max(m_Bytes.size(), position + kBlockSize);
    // Doubling keeps repeated growth cheap. Reallocation moves the array, so pointers from an
    // earlier lock are then invalid.
    if (m_Bytes.capacity() < needed)
        m_Bytes.reserve(std::max(needed, m_Bytes.capacity() * 2));
    m_Bytes.resize(needed);
    start = m_Bytes.data() + position;
    end = start + kBlockSize;
    ++m_LockCount;
}

bool MemoryCacheWriter::FinishWriting(size_t size)
{
    m_Bytes.resize(size);
    m_Bytes.shrink_to_fit();
    return true;
}
