#pragma once
// A small least-recently-used cache of fixed-size blocks over a disk file.
// Unlocked blocks beyond the block count are freed, oldest use first; locked
// blocks are never freed, so the cache may briefly hold more.

#include <map>
#include <string>

#include "Runtime/Files/File.h"
#include "Runtime/Serialize/CacheReaderBase.h"

class FileCacherRead : public CacheReaderBase
{
public:
    // The file stays open for the cacher's life; a failed open is logged and
    // later reads find no bytes.
    FileCacherRead(const std::string& path, int32_t blockSize, int32_t blockCount);
    ~FileCacherRead() override;

    bool DirectRead(void* destination, uint64_t position, size_t size) override;
    void LockCacheBlock(int32_t block, const uint8_t*& start, const uint8_t*& end) override;
    void UnlockCacheBlock(int32_t block) override;
    int32_t GetCacheSize() const override { return m_BlockSize; }
    std::string GetPathName() const override { return m_Path; }
    uint64_t GetFileLength() const override { return m_FileSize; }

    // Number of blocks held now (locked or not).
    size_t GetCachedBlockCount() const { return m_Blocks.size(); }
    bool IsBlockCached(int32_t block) const { return m_Blocks.count(block) != 0; }

private:
    struct CacheBlock
    {
        uint8_t* data = nullptr;
        // Bytes actually read from the file.
        size_t length = 0;
        int32_t lockCount = 0;
        uint32_t useStamp = 0;
    };

    // The block's entry, or null; the entry last found is remembered, as
    // consecutive reads mostly stay in one block.
    CacheBlock* FindBlock(int32_t block);
    bool FreeOneBlock();
    CacheBlock* CreateBlock(int32_t block);
    void FillBlock(int32_t block, CacheBlock& cacheBlock);

    std::map<int32_t, CacheBlock> m_Blocks;
    int32_t m_LastFoundBlock = -1;
    CacheBlock* m_LastFoundEntry = nullptr;
    int32_t m_BlockSize;
    int32_t m_BlockCount;
    uint64_t m_FileSize = 0;
    uint32_t m_Frame = 0;
    std::string m_Path;
    File m_File;
};
