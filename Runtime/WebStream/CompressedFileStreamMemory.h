#pragma once
// The compressed kind that keeps the whole decompressed body in memory blocks.
// Its bytes count against the limit of all LZMA streams together
// (LzmaStreamMemoryBudget); a stream that would pass it fails.

#include "Runtime/WebStream/CompressedFileStream.h"
#include "Runtime/WebStream/StreamBlockTable.h"

class CompressedFileStreamMemory : public CompressedFileStream
{
public:
    CompressedFileStreamMemory() = default;
    ~CompressedFileStreamMemory() override;

    // Only files whose last byte is already stored enter the directory.
    void AddFile(const std::string& name, uint64_t start, uint64_t end) override;
    // Reads the directory, then checks the CRC.
    void Finish() override;
    FileStreamKind GetKind() const override { return kFileStreamCompressedMemory; }
    const StreamBlockTable* GetBlockTable() const override { return &m_Blocks; }

protected:
    void ConsumeOutput(size_t length) override;

private:
    StreamBlockTable m_Blocks;
    uint64_t m_ReservedBytes = 0;
};
