#include "Runtime/Serialize/CacheBlockWriter.h"

#include <algorithm>

#include "Runtime/Serialize/CacheWriterBase.h"

CacheBlockWriter::~CacheBlockWriter()
{
    if (m_Cacher != nullptr && m_Block >= 0)
        m_Cacher->UnlockBlock(m_Block);
}

void CacheBlockWriter::Init(CacheWriterBase& cacher)
{
    if (m_Cacher != nullptr && m_Block >= 0)
        m_Cacher->UnlockBlock(m_Block);
    m_Cacher = &cacher;
    int32_t cacheSize = cacher.GetBlockSize();
    m_BlockSize = cacheSize > 0 ? static_cast<uint64_t>(cacheSize) : 1;
    m_Failed = false;
    LockBlock(0);
}

void CacheBlockWriter::LockBlock(int32_t block)
{
    m_Block = block;
    uint8_t* start = nullptr;
    uint8_t* end = nullptr;
    m_Cacher->LockBlock(block, start, end);
    if (start == nullptr || static_cast<uint64_t>(end - start) < m_BlockSize)
    {
        // Nothing more can be written; the cursor stays put so the position is kept.
        m_Failed = true;
        start = end = nullptr;
    }
    m_BlockStart = start;
    m_BlockEnd = end;
    m_Cursor = start;
}

uint64_t CacheBlockWriter::GetPosition() const
{
    return static_cast<uint64_t>(m_Block) * m_BlockSize + static_cast<uint64_t>(m_Cursor - m_BlockStart);
}

void CacheBlockWriter::SetPosition(uint64_t position)
{
    uint64_t block = position / m_BlockSize;
    if (block > static_cast<uint64_t>(INT32_MAX))
    {
        m_Failed = true;
        return;
    }
    if (static_cast<int32_t>(block) != m_Block)
    {
        m_Cacher->UnlockBlock(m_Block);
        LockBlock(static_cast<int32_t>(block));
    }
    if (m_BlockStart != nullptr)
        m_Cursor = m_BlockStart + (position - block * m_BlockSize);
}

void CacheBlockWriter::WriteAcrossBlocks(const void* source, size_t size)
{
    if (m_Failed)
        return;
    const uint8_t* input = static_cast<const uint8_t*>(source);
    uint64_t position = GetPosition();
    size_t inBlock = std::min(size, static_cast<size_t>(m_BlockEnd - m_Cursor));
    if (inBlock != 0)
        std::memcpy(m_Cursor, input, inBlock);
    m_Cursor += inBlock;
    SetPosition(position + size);
    size_t rest = size - inBlock;
    if (rest != 0 && !m_Failed)
        std::memcpy(m_BlockStart, input + inBlock, rest);
}

void CacheBlockWriter::WriteSlow(const void* source, size_t size)
{
    const uint8_t* input = static_cast<const uint8_t*>(source);
    while (size > 0 && !m_Failed)
    {
        size_t count = static_cast<size_t>(std::min<uint64_t>(m_BlockSize, size));
        WriteAcrossBlocks(input, count);
        input += count;
        size -= count;
    }
}

void CacheBlockWriter::Align()
{
    uint64_t padding = (4 - (GetPosition() & 3)) & 3;
    for (uint64_t i = 0; i < padding; ++i)
        WriteByte(0);
}

bool CacheBlockWriter::CompleteWriting()
{
    uint64_t size = GetPosition();
    m_Cacher->UnlockBlock(m_Block);
    m_Block = -1;
    bool completed = m_Cacher->FinishWriting(static_cast<size_t>(size));
    m_Cursor = m_BlockStart = m_BlockEnd = nullptr;
    return completed && !m_Failed;
}
