#pragma once
// A block source over a list of equal-sized memory blocks (not owned), such as
// the blocks of a block memory writer or of a downloaded stream.

#include "Runtime/Serialize/CacheReaderBase.h"

class MemoryCacherReadBlocks : public CacheReaderBase
{
public:
    // blocks[i] holds bytes [i * blockSize, (i + 1) * blockSize) of length in total.
    MemoryCacherReadBlocks(uint8_t* const* blocks, uint64_t length, int32_t blockSize);

    bool DirectRead(void* destination, uint64_t position, size_t size) override;
    void LockCacheBlock(int32_t block, const uint8_t*& start, const uint8_t*& end) override;
    void UnlockCacheBlock(int32_t) override {}
    int32_t GetCacheSize() const override { return m_BlockSize; }
    std::string GetPathName() const override { return "none"; }
    uint64_t GetFileLength() const override { return m_Length; }
    const void* GetAddressOfMemory() override;

private:
    uint8_t* const* m_Blocks;
    uint64_t m_Length;
    int32_t m_BlockSize;
};
