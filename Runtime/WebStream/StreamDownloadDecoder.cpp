// The decoder thread of a stream download: takes full chunks (or the last one
// once all data has arrived), parses the header from the first, and feeds the
// rest to the download's file stream.

#include "Runtime/WebStream/StreamDownload.h"

#include "Runtime/WebStream/CompressedFileStreamMemory.h"
#include "Runtime/WebStream/DiskCacheStreamHooks.h"
#include "Runtime/WebStream/DownloadChunkPool.h"
#include "Runtime/WebStream/UncompressedFileStream.h"

namespace
{
const char kHeaderError[] = "Invalid Zelvo Web File (Can't parse header).";
}

void* StreamDownload::WebStreamDecodeThread(void* download)
{
    StreamDownload* self = static_cast<StreamDownload*>(download);
    self->RunDecoder();
    self->m_DecoderEnded.store(true, std::memory_order_release);
    self->NotifyDecoderProgress();
    return nullptr;
}

void StreamDownload::RunDecoder()
{
    while (!m_Abort.load(std::memory_order_acquire))
    {
        bool allReceived = m_AllDataReceived.load(std::memory_order_acquire);
        for (;;)
        {
            m_QueueMutex.Lock();
            if (m_ChunkQueue.empty())
            {
                m_QueueMutex.Unlock();
                if (!allReceived)
                    break;
                if (CheckStreamLength())
                    FinishStream();
                return;
            }
            if (m_ChunkQueue.front().length < kDownloadChunkSize && !allReceived)
            {
                m_QueueMutex.Unlock();
                break;
            }
            DownloadChunk chunk = m_ChunkQueue.front();
            m_ChunkQueue.pop_front();
            m_QueueMutex.Unlock();

            bool keepGoing = ProcessChunk(chunk.buffer, chunk.length);
            GetDownloadChunkPool().Release(m_ChunksInFlight, chunk.buffer);
            if (m_FileStream != nullptr)
                m_DecodedBytes.store(m_FileStream->GetProcessedSize(), std::memory_order_release);
            NotifyDecoderProgress();
            if (!keepGoing)
                return;
        }
        WaitForWork();
    }
    if (m_FileStream != nullptr)
        m_FileStream->Abort();
}

bool StreamDownload::ProcessChunk(const uint8_t* bytes, size_t length)
{
    if (!m_HeaderSkipped.load(std::memory_order_relaxed) && !SkipWebStreamHeader(bytes, length))
        return false;
    bool createdNow = false;
    if (m_FileStream == nullptr)
    {
        CreateFileStream();
        createdNow = true;
    }
    m_FileStream->Feed(bytes, length);
    if (!m_FileStream->HasError())
        return true;

    if (createdNow && !m_CacheUrl.empty())
    {
        // The disk cache failed on its very first bytes: keep the stream in memory instead.
        m_FileStream->Abort();
        DestroyFileStream();
        m_CacheUrl.clear();
        CreateFileStream();
        m_FileStream->Feed(bytes, length);
        if (!m_FileStream->HasError())
            return true;
    }
    Fail(m_FileStream->GetError());
    m_FileStream->Abort();
    return false;
}

bool StreamDownload::SkipWebStreamHeader(const uint8_t*& bytes, size_t& length)
{
    if (ParseWebStreamHeader(m_Header, bytes, bytes + length) != kWebStreamHeaderParsed)
    {
        Fail(kHeaderError);
        m_Abort.store(true, std::memory_order_release);
        return false;
    }
    m_HeaderSkipped.store(true, std::memory_order_release);
    bytes += m_Header.headerSize;
    length -= m_Header.headerSize;
    return true;
}

void StreamDownload::CreateFileStream()
{
    Mutex::AutoLock lock(GetDownloadListMutex());
    const DiskCacheStreamHooks& hooks = GetDiskCacheStreamHooks();
    bool cached = !m_CacheUrl.empty();
    if (m_Header.compressed)
    {
        CompressedFileStream* stream = nullptr;
        if (cached && hooks.createCompressed != nullptr)
            stream = hooks.createCompressed(m_CacheUrl, m_CacheVersion);
        m_FileStream = stream != nullptr ? stream : new CompressedFileStreamMemory();
    }
    else
    {
        UncompressedFileStream* stream = nullptr;
        if (cached && hooks.createUncompressed != nullptr)
            stream = hooks.createUncompressed(m_CacheUrl, m_CacheVersion);
        if (stream == nullptr)
            stream = new UncompressedFileStream();
        // 32-bit, as stored: a file size below the header size wraps and fails the size limit.
        stream->SetSize(static_cast<uint32_t>(m_Header.fileSize - m_Header.headerSize));
        m_FileStream = stream;
    }
    m_FileStream->SetExpectedCrc(m_ExpectedCrc);
}

bool StreamDownload::CheckStreamLength()
{
    if (m_Failed.load(std::memory_order_relaxed))
        return true;
    // No stream means no chunk ever arrived, so there was no header either.
    if (m_FileStream == nullptr)
    {
        Fail(kHeaderError);
        m_Finished.store(true, std::memory_order_release);
        return false;
    }
    if (m_FileStream->GetProcessedSize() == m_FileStream->GetTotalSize())
        return true;
    Fail("Bad file length.");
    m_Finished.store(true, std::memory_order_release);
    m_FileStream->Abort();
    return false;
}

void StreamDownload::FinishStream()
{
    if (m_FileStream == nullptr)
        return;
    m_FileStream->Finish();
    if (m_FileStream->HasError())
        Fail(m_FileStream->GetError());
    m_Finished.store(true, std::memory_order_release);
}
