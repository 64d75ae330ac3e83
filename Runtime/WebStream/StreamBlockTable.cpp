/*
 * Keeps a body in separately allocated blocks behind one pointer table, which owns them until
 * destruction. Writing and reading cut their range at block borders with the same helper and move
 * their own data pointer along by each piece.
 */
#include "Runtime/WebStream/StreamBlockTable.h"

#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"

StreamBlockTable::~StreamBlockTable()
{
    if (m_Blocks == nullptr)
        return;
    for (uint32_t i = 0; i < m_BlockCount; ++i)
        FreeWithLabel(m_Blocks[i], kMemFile);
    FreeWithLabel(m_Blocks, kMemFile);
}

bool StreamBlockTable::Create(uint64_t totalSize)
{
    // The extra slot holds a partial last block: 250,000 bytes give 2 + 1 = 3 slots. An exact
    // multiple gets one spare.
    uint64_t count = totalSize / kWebStreamBlockSize + 1;
    if (count > UINT32_MAX)
        return false;
    size_t bytes = static_cast<size_t>(count) * sizeof(uint8_t*);
    void* table = AllocateWithLabel(bytes, kDefaultMemoryAlignment, kMemFile, kAllocateOptionReturnNullIfOutOfMemory);
    if (table == nullptr)
        return false;
    // A null slot means that no block exists yet, which Write relies on.
    memset(table, 0, bytes);
    m_Blocks = static_cast<uint8_t**>(table);
    m_BlockCount = static_cast<uint32_t>(count);
    return true;
}

bool StreamBlockTable::Write(uint64_t offset, const uint8_t* data, size_t length)
{
    // Compares with the room left, because offset + length could wrap.
    if (m_Blocks == nullptr || offset > GetCapacity() || length > GetCapacity() - offset)
        return false;
    // Writing 5,000 bytes at offset 100,000 puts 2,400 at the end of block 0 and 2,600 at the
    // start of block 1.
    return VisitStreamBlockPieces(offset, length, [&](uint64_t index, uint32_t within, size_t count) {
        if (m_Blocks[index] == nullptr)
        {
            void* block = AllocateWithLabel(kWebStreamBlockSize, 16, kMemFile, kAllocateOptionReturnNullIfOutOfMemory);
            if (block == nullptr)
            {
                ConsolePrintf("Could not allocate small decompress buffer block (size %d)\n", (int)kWebStreamBlockSize);
                return false;
            }
            // Zeroed: bytes a plain stream dropped read as zeros, not as stale memory.
            memset(block, 0, kWebStreamBlockSize);
            m_Blocks[index] = static_cast<uint8_t*>(block);
        }
        memcpy(m_Blocks[index] + within, data, count);
        data += count;
        return true;
    });
}

void ReadStreamBlocks(uint8_t* const* blocks, uint64_t offset, void* destination, size_t length)
{
    uint8_t* out = static_cast<uint8_t*>(destination);
    VisitStreamBlockPieces(offset, length, [&](uint64_t index, uint32_t within, size_t count) {
        // Slots are not checked for null here, so each block in the range must already have been
        // written.
        memcpy(out, blocks[index] + within, count);
        out += count;
        return true;
    });
}
