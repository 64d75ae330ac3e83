#pragma once
// The plain kind of a cached download: the body goes straight into the
// contained files of the cache's temporary folder, in pieces of at most
// 256 KiB; nothing of it stays in memory. The directory must lie within the
// first piece. No CRC check: the files live only on disk.

#include <atomic>

#include "Runtime/DownloadCache/DiskCacheEntryWriter.h"
#include "Runtime/WebStream/UncompressedFileStream.h"

inline constexpr size_t kDiskCachePieceSize = 262144;

class UncompressedFileStreamDiskCache : public UncompressedFileStream
{
public:
    UncompressedFileStreamDiskCache(const std::string& url, int version);

    // Every file enters the directory, complete or not, without blocks.
    void AddFile(const std::string& name, uint64_t start, uint64_t end) override;
    // Bytes once the announced size is exceeded are ignored (but were counted,
    // so the download's length check fails).
    void Feed(const uint8_t* data, size_t length) override;
    void Finish() override;
    void Abort() override;
    FileStreamKind GetKind() const override { return kFileStreamUncompressedDiskCache; }
    uint64_t GetProcessedSize() const override { return m_Received.load(std::memory_order_acquire); }
    const StreamBlockTable* GetBlockTable() const override { return nullptr; }

    const DiskCacheEntryWriter& GetWriter() const { return m_Writer; }

private:
    bool ReadDirectory(const uint8_t* piece, size_t length);

    DiskCacheEntryWriter m_Writer;
    bool m_DirectoryRead = false;
    std::atomic<uint64_t> m_Received{0};
};
