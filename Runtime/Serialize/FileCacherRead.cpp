/*
 * Serves a file's bytes either straight from disk or through cached blocks that callers lock, read
 * and unlock. A lock finds the block, or makes room, allocates and fills it, then stamps it with a
 * rising counter that eviction compares. Lock counts pin blocks, so a successful lock needs its
 * unlock before the block can be evicted.
 */
#include "Runtime/Serialize/FileCacherRead.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Files/WorkingDirectory.h"

FileCacherRead::FileCacherRead(const std::string& path, int32_t blockSize, int32_t blockCount)
    : m_BlockSize(blockSize > 0 ? blockSize : 1), m_BlockCount(blockCount > 0 ? blockCount : 1)
{
    m_Path = MakeAbsolutePath(path);
    m_FileSize = static_cast<uint64_t>(::GetFileLength(m_Path));
    if (!m_File.Open(m_Path, kReadPermission, kRetryOnOpenFail | kSilentReturnOnOpenFail))
        ErrorString(FormatString("Could not open file %s for read", m_Path.c_str()));
}

FileCacherRead::~FileCacherRead()
{
    for (auto& entry : m_Blocks)
        FreeWithLabel(entry.second.data, kMemFile);
    m_Blocks.clear();
    m_File.Close();
}

bool FileCacherRead::DirectRead(void* destination, uint64_t position, size_t size)
{
    // The first test keeps the unsigned subtraction from wrapping. The log does not stop the read;
    // the count returned below decides the result.
    if (position > m_FileSize || m_FileSize - position < size)
        LogAtLine(0x8011, "m_FileSize - position < size", __LINE__);
    size_t count = m_File.Read(static_cast<int64_t>(position), destination, size);
    if (count < size)
    {
        std::memset(static_cast<uint8_t*>(destination) + count, 0, size - count);
        return false;
    }
    return true;
}

// Frees the unlocked block with the smallest stamp; false when there is none to free.
bool FileCacherRead::FreeOneBlock()
{
    std::map<int32_t, CacheBlock>::iterator oldest = m_Blocks.end();
    for (std::map<int32_t, CacheBlock>::iterator it = m_Blocks.begin(); it != m_Blocks.end(); ++it)
    {
        if (it->second.lockCount == 0 && (oldest == m_Blocks.end() || it->second.useStamp < oldest->second.useStamp))
            oldest = it;
    }
    if (oldest == m_Blocks.end())
        return false;
    FreeWithLabel(oldest->second.data, kMemFile);
    // The remembered pointer would dangle once the entry is erased, and the next FindBlock for
    // this number would return it.
    if (oldest->first == m_LastFoundBlock)
    {
        m_LastFoundBlock = -1;
        m_LastFoundEntry = nullptr;
    }
    m_Blocks.erase(oldest);
    return true;
}

FileCacherRead::CacheBlock* FileCacherRead::FindBlock(int32_t block)
{
    if (block == m_LastFoundBlock)
        return m_LastFoundEntry;
    std::map<int32_t, CacheBlock>::iterator found = m_Blocks.find(block);
    if (found == m_Blocks.end())
        return nullptr;
    // Map entries stay put until erased.
    m_LastFoundBlock = block;
    m_LastFoundEntry = &found->second;
    return m_LastFoundEntry;
}

FileCacherRead::CacheBlock* FileCacherRead::CreateBlock(int32_t block)
{
    // Allocating before touching the map means that a failed allocation leaves no entry without
    // data.
    uint8_t* data = static_cast<uint8_t*>(
        AllocateWithLabel(static_cast<size_t>(m_BlockSize), 16, kMemFile, kAllocateOptionReturnNullIfOutOfMemory));
    if (data == nullptr)
        return nullptr;
    CacheBlock& created = m_Blocks[block];
    created.data = data;
    return &created;
}

void FileCacherRead::FillBlock(int32_t block, CacheBlock& cacheBlock)
{
    uint64_t blockBase = static_cast<uint64_t>(block) * static_cast<uint64_t>(m_BlockSize);
    // With 100-byte blocks and a 250-byte file, block 2 starts at 200 and wants 50 bytes; block 3
    // starts at 300 and keeps length 0.
    if (blockBase >= m_FileSize)
        return;
    size_t wanted = static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(m_BlockSize), m_FileSize - blockBase));
    // A file that shrank since it was measured yields a short block, never stale bytes.
    cacheBlock.length = m_File.Read(static_cast<int64_t>(blockBase), cacheBlock.data, wanted);
}

void FileCacherRead::LockCacheBlock(int32_t block, const uint8_t*& start, const uint8_t*& end)
{
    start = nullptr;
    end = nullptr;
    if (block < 0)
        return;
    CacheBlock* cacheBlock = FindBlock(block);
    if (cacheBlock == nullptr)
    {
        // With a count of 2 and both blocks locked, nothing can be freed and a third block is
        // added anyway; UnlockCacheBlock trims the excess later.
        if (m_Blocks.size() >= static_cast<size_t>(m_BlockCount))
            FreeOneBlock();
        cacheBlock = CreateBlock(block);
        if (cacheBlock == nullptr)
            return;
        FillBlock(block, *cacheBlock);
    }
    ++m_Frame;
    cacheBlock->useStamp = m_Frame;
    ++cacheBlock->lockCount;
    start = cacheBlock->data;
    end = cacheBlock->data + cacheBlock->length;
}

void FileCacherRead::UnlockCacheBlock(int32_t block)
{
    CacheBlock* cacheBlock = FindBlock(block);
    if (cacheBlock == nullptr || cacheBlock->lockCount <= 0)
        return;
    --cacheBlock->lockCount;
    // Only an excess left by locked blocks is trimmed here; up to the count, unlocked blocks stay
    // cached for reuse.
    if (cacheBlock->lockCount == 0 && m_Blocks.size() > static_cast<size_t>(m_BlockCount))
        FreeOneBlock();
}
