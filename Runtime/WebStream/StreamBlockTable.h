#pragma once
// The body of a memory stream in blocks of 102,400 bytes, never one contiguous
// buffer. The table of block pointers is what the serialized-file reader reads
// a contained file from.

#include <cstddef>
#include <cstdint>

inline constexpr uint32_t kWebStreamBlockSize = 102400;

// Splits the body range [offset, offset + length) at block borders and calls
// visit(block index, offset within the block, byte count) for each piece in
// order; stops early (returning false) when visit returns false.
template <class Visit>
bool VisitStreamBlockPieces(uint64_t offset, uint64_t length, Visit visit)
{
    while (length > 0)
    {
        uint32_t within = static_cast<uint32_t>(offset % kWebStreamBlockSize);
        uint64_t count = kWebStreamBlockSize - within;
        if (count > length)
            count = length;
        if (!visit(offset / kWebStreamBlockSize, within, static_cast<size_t>(count)))
            return false;
        offset += count;
        length -= count;
    }
    return true;
}

// Copies body bytes out of a block table; the range must lie below what was stored.
void ReadStreamBlocks(uint8_t* const* blocks, uint64_t offset, void* destination, size_t length);

class StreamBlockTable
{
public:
    StreamBlockTable() = default;
    ~StreamBlockTable();
    StreamBlockTable(const StreamBlockTable&) = delete;
    StreamBlockTable& operator=(const StreamBlockTable&) = delete;

    // Makes floor(totalSize / 102,400) + 1 empty slots. A block is allocated when
    // its first byte is stored, so memory follows the bytes that really arrive.
    bool Create(uint64_t totalSize);
    bool IsCreated() const { return m_Blocks != nullptr; }

    // Copies the bytes to their body offset, across blocks. False (nothing
    // stored past the failure) when a block cannot be allocated; the console
    // names the block size.
    bool Write(uint64_t offset, const uint8_t* data, size_t length);

    uint8_t* const* GetBlocks() const { return m_Blocks; }
    uint32_t GetBlockCount() const { return m_BlockCount; }
    uint64_t GetCapacity() const { return (uint64_t)m_BlockCount * kWebStreamBlockSize; }

private:
    uint8_t** m_Blocks = nullptr;
    uint32_t m_BlockCount = 0;
};
