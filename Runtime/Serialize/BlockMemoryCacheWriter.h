#pragma once
// A block sink that keeps what is written in separately allocated 256-byte
// blocks, so writing a large object never moves what was written before, and
// the blocks can be handed straight to a MemoryCacherReadBlocks.
//
// A writer may be reused: a new block writer starts again at block 0 and the
// next FinishWriting trims the list to the blocks still needed. The blocks
// stay valid until the next resize or the writer's destruction.

#include <vector>

#include "Runtime/Core/LabelledStlAllocator.h"
#include "Runtime/Serialize/CacheWriterBase.h"

class BlockMemoryCacheWriter : public CacheWriterBase
{
public:
    static constexpr int32_t kBlockSize = 256;

    explicit BlockMemoryCacheWriter(MemoryLabel label);
    ~BlockMemoryCacheWriter() override;
    BlockMemoryCacheWriter(const BlockMemoryCacheWriter&) = delete;
    BlockMemoryCacheWriter& operator=(const BlockMemoryCacheWriter&) = delete;

    // Keeps size / 256 + 1 blocks, so a size that is a multiple of 256 keeps
    // one empty block after the data.
    bool FinishWriting(size_t size) override;
    // Grows the list to hold the block; null bounds when a block cannot be allocated.
    void LockBlock(int32_t block, uint8_t*& start, uint8_t*& end) override;
    void UnlockBlock(int32_t) override { --m_LockCount; }
    int32_t GetBlockSize() const override { return kBlockSize; }
    std::string GetPathName() const override { return "MemoryStream"; }
    size_t GetWrittenLength() const override { return m_Size; }

    uint8_t* const* GetCacheBlocks() const { return m_Blocks.data(); }
    size_t GetBlockCount() const { return m_Blocks.size(); }
    int32_t GetLockCount() const { return m_LockCount; }

private:
    // False when a new block could not be allocated.
    bool ResizeBlocks(size_t count);

    size_t m_Size = 0;
    int32_t m_LockCount = 0;
    MemoryLabel m_Label;
    std::vector<uint8_t*, LabelledStlAllocator<uint8_t*, kMemFile>> m_Blocks;
};
