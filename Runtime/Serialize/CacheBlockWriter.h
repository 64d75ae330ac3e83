#pragma once
// Writes a stream into a block sink, one locked block at a time. A write that
// would reach the end of the block takes the slow path, which moves on to the
// next block.

#include <cstddef>
#include <cstdint>
#include <cstring>

class CacheWriterBase;

class CacheBlockWriter
{
public:
    CacheBlockWriter() = default;
    ~CacheBlockWriter();
    CacheBlockWriter(const CacheBlockWriter&) = delete;
    CacheBlockWriter& operator=(const CacheBlockWriter&) = delete;

    // Attaches and locks block 0; writing starts at position 0.
    void Init(CacheWriterBase& cacher);
    // Unlocks the block and tells the sink the final size. False when the sink
    // could not provide a block along the way.
    bool CompleteWriting();

    void Write(const void* source, size_t size)
    {
        if (size < static_cast<size_t>(m_BlockEnd - m_Cursor))
        {
            std::memcpy(m_Cursor, source, size);
            m_Cursor += size;
        }
        else
        {
            WriteSlow(source, size);
        }
    }
    void WriteByte(uint8_t value)
    {
        if (1 < m_BlockEnd - m_Cursor)
            *m_Cursor++ = value;
        else
            WriteAcrossBlocks(&value, 1);
    }
    // For size up to one block.
    void WriteAcrossBlocks(const void* source, size_t size);
    // Pads with zero bytes to the next multiple of 4.
    void Align();

    void SetPosition(uint64_t position);
    uint64_t GetPosition() const;
    bool HasFailed() const { return m_Failed; }

private:
    void WriteSlow(const void* source, size_t size);
    void LockBlock(int32_t block);

    uint8_t* m_Cursor = nullptr;
    uint8_t* m_BlockStart = nullptr;
    uint8_t* m_BlockEnd = nullptr;
    int32_t m_Block = -1;
    uint64_t m_BlockSize = 0;
    CacheWriterBase* m_Cacher = nullptr;
    bool m_Failed = false;
};
