/*
 * Stores the plain body bytes in memory blocks as they arrive. SetSize comes first, then the Feed
 * calls, and Finish reads the directory and checks the CRC over it.
 */
#include "Runtime/WebStream/UncompressedFileStream.h"

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/WebStream/WebStreamCrc.h"
#include "Runtime/WebStream/WebStreamDirectory.h"

void UncompressedFileStream::SetSize(uint64_t total)
{
    m_TotalSize = total;
    if (total > kWebStreamMaxBodySize)
        SetError(WebStreamSizeLimitError(total));
}

void UncompressedFileStream::AddFile(const std::string& name, uint64_t start, uint64_t end)
{
    if (GetProcessedSize() >= end)
        m_Directory.push_back(FileStreamEntry{name, end, m_Blocks.GetBlocks(), start});
}

void UncompressedFileStream::Feed(const uint8_t* data, size_t length)
{
    if (HasError())
        return;
    // Created on the first Feed, after the error check, so a size refused by SetSize allocates no
    // blocks.
    if (!m_Blocks.IsCreated() && !m_Blocks.Create(m_TotalSize))
    {
        SetError(kWebStreamBlockAllocationError);
        return;
    }
    uint64_t previous = m_Received.load(std::memory_order_relaxed);
    uint64_t received = previous + length;
    // The whole piece is dropped, not just its surplus: with 90 of 100 bytes received, a piece of
    // 20 stores nothing and makes the count 110.
    if (received > m_TotalSize)
    {
        LogAtLine(kLogModeError, FormatString("Processing more than expected, %d < %d", (int)received, (int)m_TotalSize),
                  __LINE__);
        m_Received.store(received, std::memory_order_release);
        return;
    }
    if (!m_Blocks.Write(previous, data, length))
    {
        SetError(kWebStreamBlockAllocationError);
        return;
    }
    // Released after the write and read with acquire in GetProcessedSize, so a thread that sees
    // the count also sees the bytes.
    m_Received.store(received, std::memory_order_release);
}

void UncompressedFileStream::Finish()
{
    ReadDirectoryFromBlocks(*this, false);
    VerifyWebStreamCrc(*this);
}
