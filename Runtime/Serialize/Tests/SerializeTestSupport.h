/*
 * Supplies the sink and the helpers that let a test write a stream with a callback and read it
 * back with another. WriteToMemory and ReadFromSource wrap the callback between Init and the
 * closing call on the cached writer or reader, so tests contain just the transfer calls.
 * SmallBlockWriter keeps its blocks and a history of locks for later inspection, and its size
 * stays 0 until FinishWriting.
 */
#pragma once
// Fixtures for the serialization tests: log capture, a block sink with small
// blocks (so streams cross many blocks), and write/read helpers.

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Log.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/CacheReaderBase.h"
#include "Runtime/Serialize/CacheWriterBase.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"

// A block sink of separately allocated blocks of any size; records the locks.
class SmallBlockWriter : public CacheWriterBase
{
public:
    explicit SmallBlockWriter(int32_t blockSize) : m_BlockSize(blockSize) {}

    bool FinishWriting(size_t size) override
    {
        m_Size = size;
        return true;
    }
    void LockBlock(int32_t block, uint8_t*& start, uint8_t*& end) override
    {
        // Fills the list up to the requested index, which must not be negative: block 2 on an
        // empty sink creates 0, 1 and 2, zero-filled. Blocks are allocated one by one, so growing
        // the list leaves earlier start pointers valid.
        while (static_cast<int32_t>(m_Storage.size()) <= block)
        {
            m_Storage.emplace_back(new uint8_t[m_BlockSize]());
            m_Pointers.push_back(m_Storage.back().get());
        }
        start = m_Pointers[block];
        end = start + m_BlockSize;
        m_LockedBlocks.push_back(block);
        ++m_LockCount;
    }
    // Tracks the balance alone; which block is unlocked is not checked.
    void UnlockBlock(int32_t) override { --m_LockCount; }
    int32_t GetBlockSize() const override { return m_BlockSize; }
    std::string GetPathName() const override { return "SmallBlocks"; }
    size_t GetWrittenLength() const override { return m_Size; }

    uint8_t* const* GetBlocks() const { return m_Pointers.data(); }
    size_t GetSize() const { return m_Size; }
    int32_t GetLockCount() const { return m_LockCount; }
    const std::vector<int32_t>& GetLockedBlocks() const { return m_LockedBlocks; }
    // Joins the blocks into one array; with 16-byte blocks, byte 20 comes from block 1, offset 4.
    // Empty before FinishWriting has set the size.
    std::vector<uint8_t> GetBytes() const
    {
        std::vector<uint8_t> bytes(m_Size);
        for (size_t i = 0; i < m_Size; ++i)
            bytes[i] = m_Pointers[i / m_BlockSize][i % m_BlockSize];
        return bytes;
    }

private:
    int32_t m_BlockSize;
    std::vector<std::unique_ptr<uint8_t[]>> m_Storage;
    // Raw view of m_Storage, index for index, because GetBlocks must return a plain pointer table.
    // Growth can move the table, so fetch it after writing.
    std::vector<uint8_t*> m_Pointers;
    // Lock order with repeats; unlocking removes nothing.
    std::vector<int32_t> m_LockedBlocks;
    size_t m_Size = 0;
    int32_t m_LockCount = 0;
};

template <class WriteFunction>
std::vector<uint8_t> WriteToMemory(WriteFunction write, uint32_t flags = 0)
{
    std::vector<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer transfer(flags);
    transfer.GetCachedWriter().Init(sink);
    write(transfer);
    // Must follow the callback, as it closes the stream and gives the sink its final length.
    transfer.GetCachedWriter().CompleteWriting();
    return bytes;
}

// Reads [position, position + size) of the source; returns the end position.
template <class ReadFunction>
uint64_t ReadFromSource(CacheReaderBase& source, uint64_t position, uint64_t size, ReadFunction read,
                        uint32_t flags = 0)
{
    BinaryReadTransfer transfer(flags);
    transfer.GetCachedReader().Init(source, position, size);
    read(transfer);
    return transfer.GetCachedReader().End();
}
