#include "Runtime/Serialize/BlockMemoryCacheWriter.h"

#include <algorithm>

BlockMemoryCacheWriter::BlockMemoryCacheWriter(MemoryLabel label) : m_Label(label)
{
    m_Blocks.reserve(256);
}

BlockMemoryCacheWriter::~BlockMemoryCacheWriter()
{
    ResizeBlocks(0);
}

bool BlockMemoryCacheWriter::FinishWriting(size_t size)
{
    m_Size = size;
    ResizeBlocks(size / kBlockSize + 1);
    return true;
}

void BlockMemoryCacheWriter::LockBlock(int32_t block, uint8_t*& start, uint8_t*& end)
{
    start = nullptr;
    end = nullptr;
    if (block < 0)
        return;
    size_t needed = static_cast<size_t>(block) + 1;
    if (m_Blocks.size() < needed && !ResizeBlocks(needed))
        return;
    start = m_Blocks[block];
    end = start + kBlockSize;
    ++m_LockCount;
}

bool BlockMemoryCacheWriter::ResizeBlocks(size_t count)
{
    while (m_Blocks.size() > count)
    {
        FreeWithLabel(m_Blocks.back(), m_Label);
        m_Blocks.pop_back();
    }
    if (m_Blocks.capacity() < count)
        m_Blocks.reserve(std::max(count, m_Blocks.capacity() * 2));
    while (m_Blocks.size() < count)
    {
        void* block = AllocateWithLabel(kBlockSize, kDefaultMemoryAlignment, m_Label);
        if (block == nullptr)
            return false;
        m_Blocks.push_back(static_cast<uint8_t*>(block));
    }
    return true;
}
