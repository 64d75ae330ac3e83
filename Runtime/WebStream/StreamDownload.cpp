/*
 * Carries received bytes to a decoder thread through a queue of pooled buffers, and tracks how
 * many levels of the body are complete. Delivery fills chunks and wakes the decoder;
 * UpdateDownload compares the stream's processed count with the level ends and publishes
 * readiness. The list mutex covers the reference count, updates and deletion of the stream, while
 * the wake mutex serves both the decoder's waits and the waits for its progress.
 */
#include "Runtime/WebStream/StreamDownload.h"

#include <chrono>
#include <cstring>

#include "Runtime/WebStream/DownloadChunkPool.h"
#include "Runtime/WebStream/FileStream.h"
#include "Runtime/WebStream/WebStreamDirectory.h"

namespace
{
const char kLevelsMissingError[] = "Invalid Zelvo Web File (Levels larger than the stream).";
}

StreamDownload::StreamDownload(const std::string& cacheUrl, int cacheVersion, uint32_t expectedCrc)
    : m_CacheUrl(cacheUrl), m_CacheVersion(cacheVersion), m_ExpectedCrc(expectedCrc)
{
    GetDownloadChunkPool();
    m_DecoderThread.SetName("WebStreamDecoder");
    if (!m_DecoderThread.Run(&StreamDownload::WebStreamDecodeThread, this))
    {
        Fail("Could not start the web stream decoder thread.");
        // With no thread running, WaitForDecoder would otherwise sit out its whole timeout for
        // bytes that never come.
        m_DecoderEnded.store(true, std::memory_order_release);
    }
    AddToDownloadList(*this);
}

StreamDownload::~StreamDownload()
{
    // The decoder must have exited before the stream and the queued buffers go, since it may be
    // using either.
    StopDecoder();
    DestroyFileStream();
    for (DownloadChunk& chunk : m_ChunkQueue)
        GetDownloadChunkPool().Release(m_ChunksInFlight, chunk.buffer);
    m_ChunkQueue.clear();
    RemoveFromDownloadList(*this);
}

void StreamDownload::StopDecoder()
{
    // Set before the wake-ups, so that a woken thread finds it.
    m_Abort.store(true, std::memory_order_release);
    WakeDecoder();
    // A delivering thread waiting for a buffer would wait for this decoder for ever.
    GetDownloadChunkPool().WakeWaiters();
    m_DecoderThread.WaitForExit();
}

void StreamDownload::Retain()
{
    Mutex::AutoLock lock(GetDownloadListMutex());
    ++m_ReferenceCount;
}

void StreamDownload::Release()
{
    bool last;
    {
        Mutex::AutoLock lock(GetDownloadListMutex());
        // Decided under the same lock as the decrement, so just one of two releasing threads sees
        // itself as the last.
        last = m_ReferenceCount <= 1;
        --m_ReferenceCount;
        // Unlisted here, destroyed outside the lock: the decoder thread may be
        // waiting for this mutex, and destruction waits for the decoder.
        if (last)
            RemoveFromDownloadList(*this);
    }
    if (last)
        delete this;
}

void StreamDownload::DestroyFileStream()
{
    // UpdateDownload holds this mutex while it uses the stream, so the stream cannot vanish under
    // it.
    Mutex::AutoLock lock(GetDownloadListMutex());
    delete m_FileStream;
    m_FileStream = nullptr;
}

void StreamDownload::Fail(const std::string& error)
{
    // The text is written before the flag's release store, so a thread that reads the flag with
    // acquire also sees the text.
    m_Error = error;
    m_Failed.store(true, std::memory_order_release);
}

void StreamDownload::WakeDecoder()
{
    {
        std::lock_guard<std::mutex> lock(m_WakeMutex);
        // Remembered in a flag, so a wake sent while the decoder is busy ends its next wait at
        // once.
        m_WakeRequested = true;
    }
    m_WakeCondition.notify_all();
}

void StreamDownload::NotifyDecoderProgress()
{
    // Taking the lock orders the notification after a waiter's check.
    { std::lock_guard<std::mutex> lock(m_WakeMutex); }
    m_WakeCondition.notify_all();
}

void StreamDownload::WaitForWork()
{
    std::unique_lock<std::mutex> lock(m_WakeMutex);
    // Returns after 50 ms even without a request, because a partly filled chunk wakes nobody.
    m_WakeCondition.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_WakeRequested; });
    m_WakeRequested = false;
}

bool StreamDownload::WaitForDecoder(uint64_t processedBytes, double timeoutSeconds)
{
    // The decoder's end also counts, so a true result does not prove that the byte count was
    // reached.
    auto reached = [&] {
        return m_DecoderEnded.load(std::memory_order_acquire) ||
               m_DecodedBytes.load(std::memory_order_acquire) >= processedBytes;
    };
    std::unique_lock<std::mutex> lock(m_WakeMutex);
    return m_WakeCondition.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), reached);
}

// Tops up the last queued chunk before it asks the pool for another. From an empty queue, 300,000
// bytes become chunks of 131,072, 131,072 and 37,856, and the first two wake the decoder. Calls
// for one download must not overlap, or the body order could break.
void QueueDownloadedBytes(StreamDownload& download, const uint8_t* bytes, size_t length, bool allReceived)
{
    size_t queued = 0;
    while (queued < length)
    {
        DownloadChunk chunk;
        download.m_QueueMutex.Lock();
        if (download.m_ChunkQueue.empty() || download.m_ChunkQueue.back().length == kDownloadChunkSize)
        {
            // Acquire may block until a buffer comes back, so the queue must not stay locked
            // meanwhile.
            download.m_QueueMutex.Unlock();
            chunk.buffer = GetDownloadChunkPool().Acquire(download.m_ChunksInFlight, download.m_Failed, download.m_Abort);
            if (chunk.buffer == nullptr)
                break;
        }
        else
        {
            // Taken off so it can be filled further without the lock.
            chunk = download.m_ChunkQueue.back();
            download.m_ChunkQueue.pop_back();
            download.m_QueueMutex.Unlock();
        }

        size_t count = kDownloadChunkSize - chunk.length;
        if (count > length - queued)
            count = length - queued;
        memcpy(chunk.buffer + chunk.length, bytes + queued, count);
        chunk.length += count;
        queued += count;

        download.m_QueueMutex.Lock();
        download.m_ChunkQueue.push_back(chunk);
        download.m_QueueMutex.Unlock();
        if (chunk.length == kDownloadChunkSize)
            download.WakeDecoder();
    }
    if (allReceived)
    {
        // Stored after the last chunk is queued, so a thread that sees the flag also finds that
        // chunk queued or already taken.
        download.m_AllDataReceived.store(true, std::memory_order_release);
        download.WakeDecoder();
    }
}

void UpdateDownload(StreamDownload& download)
{
    Mutex::AutoLock lock(GetDownloadListMutex());
    FileStream* stream = download.m_FileStream;
    if (download.IsFailed() || stream == nullptr)
        return;

    // Finished is read first: once it is seen, the processed count is final.
    bool finished = download.IsFinished();
    uint64_t processed = stream->GetProcessedSize();
    const WebStreamHeader& header = download.m_Header;
    size_t done = static_cast<size_t>(download.GetLevelsDone());
    size_t complete = done;
    // Counts levels in order and stops at the first incomplete one: with ends at 100, 250 and 400
    // and 300 bytes processed, the result is 2.
    while (complete < header.levels.size() && header.levels[complete].second <= processed)
        ++complete;

    if (complete > done)
    {
        FileStreamKind kind = stream->GetKind();
        bool memoryKind = kind == kFileStreamCompressedMemory || kind == kFileStreamUncompressedMemory;
        // Memory kinds can offer files while the download runs, so the directory is read again
        // before new levels are published. If it cannot be read, the level count stays as it was.
        if (memoryKind && !ReadDirectoryFromBlocks(*stream, true))
            return;
        // Disk-cache kinds publish no level until the stream has finished.
        if (!memoryKind && !finished)
            return;
        download.m_LevelsDone.store(static_cast<int>(complete), std::memory_order_release);
        done = complete;
    }
    else if (!finished)
    {
        return;
    }

    // Stored after the level count, so a thread that sees the download ready also sees the levels
    // behind it.
    download.m_Ready.store(done >= header.levelsRequired, std::memory_order_release);
    if (done >= header.levels.size())
        RemoveFromDownloadList(download);
    // A finished stream whose required levels never completed would keep its
    // waiters waiting for ever.
    if (finished && !download.IsReady())
        download.Fail(kLevelsMissingError);
}

void WaitForDownload(StreamDownload& download)
{
    // Once the thread has exited, the update works from the final processed count.
    download.m_DecoderThread.WaitForExit();
    UpdateDownload(download);
}

bool IsDownloadDone(StreamDownload& download)
{
    // A failure counts as done, so callers must still ask IsFailed.
    if (download.IsFailed())
        return true;
    // Without a CRC the required levels are enough. With one, the whole stream must finish first,
    // because the check covers the files' bytes and runs at the end.
    if (download.GetExpectedCrc() == 0)
        return download.IsReady();
    return download.IsReady() && download.IsFinished();
}
