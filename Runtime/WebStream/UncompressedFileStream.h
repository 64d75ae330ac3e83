#pragma once
// The plain kind: the body bytes as they arrive, kept in memory blocks.

#include <atomic>

#include "Runtime/WebStream/FileStream.h"
#include "Runtime/WebStream/StreamBlockTable.h"

class UncompressedFileStream : public FileStream
{
public:
    // The body size, once, before the first Feed. A size above the limit fails the stream.
    void SetSize(uint64_t total);

    // Only files whose last byte is already stored enter the directory.
    void AddFile(const std::string& name, uint64_t start, uint64_t end) override;
    // Bytes past the announced size are logged and dropped; they still count as
    // received, so the download's length check fails the stream at its end.
    void Feed(const uint8_t* data, size_t length) override;
    // Reads the directory, then checks the CRC.
    void Finish() override;
    void Abort() override {}
    FileStreamKind GetKind() const override { return kFileStreamUncompressedMemory; }
    uint64_t GetTotalSize() const override { return m_TotalSize; }
    uint64_t GetProcessedSize() const override { return m_Received.load(std::memory_order_acquire); }
    const StreamBlockTable* GetBlockTable() const override { return &m_Blocks; }

private:
    uint64_t m_TotalSize = 0;
    // Advanced only after the bytes are stored.
    std::atomic<uint64_t> m_Received{0};
    StreamBlockTable m_Blocks;
};
