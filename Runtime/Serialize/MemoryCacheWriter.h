#pragma once
// A block sink over one growable byte array (not owned), in blocks of 256
// bytes; FinishWriting trims the array to the bytes written.

#include <vector>

#include "Runtime/Serialize/CacheWriterBase.h"

class MemoryCacheWriter : public CacheWriterBase
{
public:
    static constexpr int32_t kBlockSize = 256;

    explicit MemoryCacheWriter(std::vector<uint8_t>& bytes) : m_Bytes(bytes) {}

    bool FinishWriting(size_t size) override;
    void LockBlock(int32_t block, uint8_t*& start, uint8_t*& end) override;
    void UnlockBlock(int32_t) override { --m_LockCount; }
    int32_t GetBlockSize() const override { return kBlockSize; }
    std::string GetPathName() const override { return "MemoryStream"; }
    size_t GetWrittenLength() const override { return m_Bytes.size(); }

    int32_t GetLockCount() const { return m_LockCount; }

private:
    std::vector<uint8_t>& m_Bytes;
    int32_t m_LockCount = 0;
};
