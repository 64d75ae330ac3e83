/*
 * Lets a block reader run over a vector without copying it, while counting locks so that callers
 * can check they are balanced.
 */
#pragma once
// A block source over one byte array (not owned), in blocks of 256 bytes.

#include <vector>

#include "Runtime/Serialize/CacheReaderBase.h"

class MemoryCacheReader : public CacheReaderBase
{
public:
    static constexpr int32_t kBlockSize = 256;

    // Only a reference is kept, so the vector must outlive the reader. Resizing it while a block
    // is locked can invalidate the pointers handed out.
    explicit MemoryCacheReader(const std::vector<uint8_t>& bytes) : m_Bytes(bytes) {}

    bool DirectRead(void* destination, uint64_t position, size_t size) override;
    void LockCacheBlock(int32_t block, const uint8_t*& start, const uint8_t*& end) override;
    void UnlockCacheBlock(int32_t) override { --m_LockCount; }
    int32_t GetCacheSize() const override { return kBlockSize; }
    std::string GetPathName() const override { return "MemoryStream"; }
    uint64_t GetFileLength() const override { return m_Bytes.size(); }
    const void* GetAddressOfMemory() override { return m_Bytes.data(); }

    int32_t GetLockCount() const { return m_LockCount; }

private:
    const std::vector<uint8_t>& m_Bytes;
    int32_t m_LockCount = 0;
};
