#pragma once
// Reads a byte range [position, position + size) of a block source through a
// window of one locked block at a time. Small reads inside the window are a
// compare and a copy; everything else takes the slow path, which checks the
// range. A read outside the range logs the corruption message once and from
// then on every read yields zeros, so a corrupt stream never reads foreign bytes.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Runtime/Serialize/ResourceImage.h"

class CacheReaderBase;

class CacheBlockReader
{
public:
    CacheBlockReader() = default;
    // Releases a block that End did not.
    ~CacheBlockReader();
    CacheBlockReader(const CacheBlockReader&) = delete;
    CacheBlockReader& operator=(const CacheBlockReader&) = delete;

    void Init(CacheReaderBase& cacher, uint64_t position, uint64_t size);
    // Unlocks the block and returns the final absolute position.
    uint64_t End();

    void Read(void* destination, size_t size)
    {
        if (FitsInBlock(size))
        {
            if (size != 0)
                std::memcpy(destination, m_BlockStart + m_Offset, size);
            m_Offset += size;
        }
        else
        {
            ReadSlow(destination, size);
        }
    }
    void ReadByte(void* destination)
    {
        if (FitsInBlock(1))
            *static_cast<uint8_t*>(destination) = m_BlockStart[m_Offset++];
        else
            ReadAcrossBlocks(destination, 1);
    }
    // The next size bytes where they lie in the locked block, the cursor moved past them; null
    // (nothing read) when they do not fit the block, for Read to take them.
    const uint8_t* TakeFromBlock(size_t size)
    {
        if (!FitsInBlock(size))
            return nullptr;
        const uint8_t* bytes = m_BlockStart + m_Offset;
        m_Offset += size;
        return bytes;
    }
    // The slow path of the inline reads.
    void ReadAcrossBlocks(void* destination, size_t size);

    void Skip(uint64_t size);
    // To the next multiple of 4 counted from the range's start.
    void Align();
    void SetPosition(uint64_t position);
    uint64_t GetPosition() const { return static_cast<uint64_t>(m_Block) * m_BlockSize + m_Offset; }

    // False (after logging the corruption message once) when [position, position + size)
    // leaves the range or the source.
    bool CheckBounds(uint64_t position, uint64_t size);
    bool IsOutOfBounds() const { return m_OutOfBounds; }
    // Bytes from the position to the end of the range; 0 once out of bounds.
    uint64_t GetRemainingBytes() const;
    // Whether count stored elements of at least elementSize bytes each can still
    // follow; a negative or too large count is reported as corruption.
    bool CheckElementCount(int64_t count, uint64_t elementSize)
    {
        // Elements that fit in the rest of the locked block lie inside the range and the source.
        uint64_t bytes = 0;
        if (!m_OutOfBounds && count >= 0 && m_Offset <= m_BlockLength &&
            !__builtin_mul_overflow(static_cast<uint64_t>(count), elementSize, &bytes) &&
            bytes <= m_BlockLength - m_Offset)
            return true;
        return CheckElementCountAgainstRange(count, elementSize);
    }

    CacheReaderBase* GetCacher() const { return m_Cacher; }

    // Resource images of the file being read (any may be null; not owned).
    void SetResourceImage(int group, ResourceImage* image)
    {
        if (group >= 0 && group < kResourceImageGroupCount)
            m_ResourceImages[group] = image;
    }
    // A read function selects the image its next array lies in.
    void SetActiveResourceImage(int group);
    void ClearActiveResourceImage() { m_ActiveResourceImage = nullptr; }
    bool HasActiveResourceImage() const { return m_ActiveResourceImage != nullptr; }
    // Pointer to [offset, offset + size) of the active image; null (logged) when there
    // is no active image or the range lies outside it.
    const uint8_t* ReadResourceImageData(uint64_t offset, uint64_t size);
    // Records where bytes of the active image lie; reads nothing. False without an active image.
    bool GetStreamingInfo(uint64_t offset, uint64_t size, StreamingInfo& info) const;

private:
    bool CheckElementCountAgainstRange(int64_t count, uint64_t elementSize);
    bool FitsInBlock(size_t size) const { return m_Offset <= m_BlockLength && size <= m_BlockLength - m_Offset; }
    void ReadSlow(void* destination, size_t size);
    void LockBlock(int64_t block);
    void UnlockCurrentBlock();
    void ReportOutOfBounds(uint64_t end, const char* relation, uint64_t limit);
    void FailRead(void* destination, size_t size);

    const uint8_t* m_BlockStart = nullptr;
    // Readable bytes of the locked block, clamped to the range.
    size_t m_BlockLength = 0;
    // Offset of the cursor in the block; may pass the block's end after a large read.
    uint64_t m_Offset = 0;
    CacheReaderBase* m_Cacher = nullptr;
    int64_t m_Block = -1;
    uint64_t m_BlockSize = 0;
    uint64_t m_MinimumPosition = 0;
    uint64_t m_MaximumPosition = 0;
    bool m_OutOfBounds = false;
    ResourceImage* m_ActiveResourceImage = nullptr;
    ResourceImage* m_ResourceImages[kResourceImageGroupCount] = {};
};
