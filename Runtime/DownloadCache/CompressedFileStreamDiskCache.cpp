/*
 * Passes the decoded output of a compressed download to a DiskCacheEntryWriter, round by round.
 * The first round must find room for the whole body and a well-ordered directory before a byte is
 * written; later rounds only write.
 */
#include "Runtime/DownloadCache/CompressedFileStreamDiskCache.h"

#include <algorithm>

#include "Runtime/WebStream/WebStreamDirectory.h"

CompressedFileStreamDiskCache::CompressedFileStreamDiskCache(const std::string& url, int version)
    : m_Writer(url, version)
{
    // Failing the first bytes lets the download keep the stream in memory instead.
    if (m_Writer.GetTemporaryFolder().empty())
        SetError(kCacheWriteError);
}

void CompressedFileStreamDiskCache::AddFile(const std::string& name, uint64_t start, uint64_t end)
{
    m_Directory.push_back(FileStreamEntry{name, end, nullptr, start});
}

void CompressedFileStreamDiskCache::ConsumeOutput(size_t length)
{
    const uint64_t processed = GetProcessedSize();
    const uint64_t total = GetTotalSize();
    const uint8_t* output = GetOutputBuffer();
    if (processed == 0)
    {
        if (!m_Writer.MakeRoomFor(total))
        {
            SetError(kCacheNoSpaceError);
            return;
        }
        if (!ReadWebStreamDirectory(*this, output, length) || !m_Writer.CheckDirectoryOrder(*this))
            return;
    }
    // Output beyond the announced total is dropped: with a total of 100 and 90 processed, a round
    // of 16 bytes writes 10.
    size_t piece = static_cast<size_t>(std::min<uint64_t>(length, total - processed));
    m_Writer.WritePiece(*this, processed, output, piece);
}

void CompressedFileStreamDiskCache::Finish()
{
    m_Writer.Finish(*this);
    ReleaseDecoder();
}

void CompressedFileStreamDiskCache::Abort()
{
    m_Writer.Abort();
    ReleaseDecoder();
}
