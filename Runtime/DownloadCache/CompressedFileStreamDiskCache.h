#pragma once
// The compressed kind of a cached download: each decode round's output goes
// straight into the contained files of the cache's temporary folder; the
// body is never kept in memory. No CRC check: the files live only on disk.

#include "Runtime/DownloadCache/DiskCacheEntryWriter.h"
#include "Runtime/WebStream/CompressedFileStream.h"

class CompressedFileStreamDiskCache : public CompressedFileStream
{
public:
    CompressedFileStreamDiskCache(const std::string& url, int version);

    // Every file enters the directory, complete or not, without blocks.
    void AddFile(const std::string& name, uint64_t start, uint64_t end) override;
    void Finish() override;
    void Abort() override;
    FileStreamKind GetKind() const override { return kFileStreamCompressedDiskCache; }

    const DiskCacheEntryWriter& GetWriter() const { return m_Writer; }

protected:
    void ConsumeOutput(size_t length) override;

private:
    DiskCacheEntryWriter m_Writer;
};
