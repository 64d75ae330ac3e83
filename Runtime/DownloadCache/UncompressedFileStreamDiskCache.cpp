/*
 * Writes a plain web stream to disk as its bytes arrive. Feed cuts the input into pieces, reads
 * the directory from the first and hands each piece to the writer with its offset in the stream;
 * Finish and Abort are passed on to the writer.
 */
#include "Runtime/DownloadCache/UncompressedFileStreamDiskCache.h"

#include <algorithm>

#include "Runtime/WebStream/WebStreamDirectory.h"

UncompressedFileStreamDiskCache::UncompressedFileStreamDiskCache(const std::string& url, int version)
    : m_Writer(url, version)
{
    // Failing the first bytes lets the download keep the stream in memory instead.
    if (m_Writer.GetTemporaryFolder().empty())
        SetError(kCacheWriteError);
}

void UncompressedFileStreamDiskCache::AddFile(const std::string& name, uint64_t start, uint64_t end)
{
    m_Directory.push_back(FileStreamEntry{name, end, nullptr, start});
}

bool UncompressedFileStreamDiskCache::ReadDirectory(const uint8_t* piece, size_t length)
{
    if (!ReadWebStreamDirectory(*this, piece, length))
        return false;
    // Asked for the announced total before any piece is written, so a lack of room shows while
    // nothing has been received.
    if (!m_Writer.MakeRoomFor(GetTotalSize()))
    {
        SetError(kCacheNoSpaceError);
        return false;
    }
    if (!m_Writer.CheckDirectoryOrder(*this))
        return false;
    m_DirectoryRead = true;
    return true;
}

void UncompressedFileStreamDiskCache::Feed(const uint8_t* data, size_t length)
{
    if (HasError() || length == 0 || GetProcessedSize() > GetTotalSize())
        return;
    while (length > 0)
    {
        // 600000 bytes in one call become pieces of 262144, 262144 and 75712.
        size_t piece = std::min(length, kDiskCachePieceSize);
        if (!m_DirectoryRead && !ReadDirectory(data, piece))
            return;
        uint64_t received = m_Received.load(std::memory_order_relaxed);
        m_Writer.WritePiece(*this, received, data, piece);
        // Release pairs with the acquire in GetProcessedSize: a thread that sees the new count
        // also sees the writes made before it.
        m_Received.store(received + piece, std::memory_order_release);
        if (HasError())
            return;
        data += piece;
        length -= piece;
    }
}

void UncompressedFileStreamDiskCache::Finish()
{
    m_Writer.Finish(*this);
}

void UncompressedFileStreamDiskCache::Abort()
{
    m_Writer.Abort();
}
