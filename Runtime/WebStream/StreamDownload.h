#pragma once
// A download whose bytes form a web-file stream. The delivering thread queues
// the bytes in 128 KiB chunks; a decoder thread of the download's own parses
// the header and feeds the chunks to a FileStream while more bytes arrive; once
// per frame the main thread notes which levels of the stream are complete.
//
// Create with new. The creator holds one reference (Retain after creating);
// the last Release destroys the download.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <list>
#include <mutex>
#include <string>

#include "Runtime/Core/Mutex.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/WebStream/StreamDownloadList.h"
#include "Runtime/WebStream/WebStreamHeader.h"

class FileStream;

struct DownloadChunk
{
    size_t length = 0;   // bytes used, at most kDownloadChunkSize
    uint8_t* buffer = nullptr;
};

class StreamDownload : public DownloadListLinks
{
public:
    // An empty cache URL keeps the stream in memory. Starts the decoder thread
    // and lists the download.
    StreamDownload(const std::string& cacheUrl, int cacheVersion, uint32_t expectedCrc);
    // Stops the decoder (after the chunks it is working through), then frees
    // the stream and every queued chunk.
    ~StreamDownload();
    StreamDownload(const StreamDownload&) = delete;
    StreamDownload& operator=(const StreamDownload&) = delete;

    void Retain();
    void Release();

    // Null until the header has been parsed.
    FileStream* GetFileStream() const { return m_FileStream; }
    // Read the error only after IsFailed() returned true.
    bool IsFailed() const { return m_Failed.load(std::memory_order_acquire); }
    const std::string& GetError() const { return m_Error; }
    bool IsReady() const { return m_Ready.load(std::memory_order_acquire); }
    bool IsFinished() const { return m_Finished.load(std::memory_order_acquire); }
    bool IsAllDataReceived() const { return m_AllDataReceived.load(std::memory_order_acquire); }
    // The header may be read once this is true.
    bool IsHeaderSkipped() const { return m_HeaderSkipped.load(std::memory_order_acquire); }
    const WebStreamHeader& GetHeader() const { return m_Header; }
    // Level records found complete so far; their files are in the stream's directory.
    int GetLevelsDone() const { return m_LevelsDone.load(std::memory_order_acquire); }
    uint32_t GetExpectedCrc() const { return m_ExpectedCrc; }
    int GetChunksInFlight() const { return m_ChunksInFlight.load(); }

    // Instance ID of the asset bundle made from this download; 0 before.
    int GetAssetBundle() const { return m_AssetBundle; }
    void SetAssetBundle(int instanceID) { m_AssetBundle = instanceID; }

    // Blocks until the stream holds at least that many body bytes or the
    // decoder thread has ended; false on timeout. For callers that must wait
    // for the decoder without a frame loop (tools, tests).
    bool WaitForDecoder(uint64_t processedBytes, double timeoutSeconds);

    // Shutdown: sets abort and waits for the decoder thread. Bytes delivered
    // from then on are dropped, so the delivering thread never waits for it.
    void StopDecoder();
    // The priority the web request asks for; applies to a running decoder only.
    void SetDecoderThreadPriority(int priority) { m_DecoderThread.SetPriority(priority); }
    int GetDecoderThreadPriority() const { return m_DecoderThread.GetPriority(); }

    friend void QueueDownloadedBytes(StreamDownload& download, const uint8_t* bytes, size_t length, bool allReceived);
    friend void UpdateDownload(StreamDownload& download);
    friend void WaitForDownload(StreamDownload& download);

private:
    static void* WebStreamDecodeThread(void* download);
    void RunDecoder();
    bool ProcessChunk(const uint8_t* bytes, size_t length);
    bool SkipWebStreamHeader(const uint8_t*& bytes, size_t& length);
    void CreateFileStream();
    void DestroyFileStream();
    bool CheckStreamLength();
    void FinishStream();
    void Fail(const std::string& error);
    // Decoder side: waits up to 50 ms for a full chunk, all data or abort.
    void WaitForWork();
    void WakeDecoder();
    void NotifyDecoderProgress();

    std::atomic<int> m_ChunksInFlight{0};
    std::string m_CacheUrl;
    int m_CacheVersion = 0;
    std::atomic<int> m_LevelsDone{0};
    int m_ReferenceCount = 0;   // guarded by the download-list mutex
    int m_AssetBundle = 0;
    uint32_t m_ExpectedCrc = 0;
    std::atomic<bool> m_Ready{false};
    std::atomic<bool> m_HeaderSkipped{false};
    std::atomic<bool> m_Abort{false};
    std::atomic<bool> m_AllDataReceived{false};
    std::atomic<bool> m_Finished{false};
    std::atomic<bool> m_Failed{false};
    std::atomic<bool> m_DecoderEnded{false};
    // The stream's processed count as of the decoder's last chunk.
    std::atomic<uint64_t> m_DecodedBytes{0};
    std::string m_Error;
    WebStreamHeader m_Header;
    Thread m_DecoderThread;
    FileStream* m_FileStream = nullptr;   // created under the download-list mutex
    std::list<DownloadChunk> m_ChunkQueue;
    Mutex m_QueueMutex;

    // Wakes the decoder early and lets waiters see its progress.
    std::mutex m_WakeMutex;
    std::condition_variable m_WakeCondition;
    bool m_WakeRequested = false;
};

// Called by the request for every new run of bytes, from the first byte of the
// stream on; length may be 0 with allReceived set. Waits while the download
// holds its limit of chunk buffers; drops the rest once the download failed or
// its decoder was stopped.
void QueueDownloadedBytes(StreamDownload& download, const uint8_t* bytes, size_t length, bool allReceived);
// One main-thread update: counts complete levels and rebuilds the directory.
void UpdateDownload(StreamDownload& download);
// After the request delivered all its data: waits for the decoder thread to end,
// then updates once.
void WaitForDownload(StreamDownload& download);
// True when failed; otherwise ready, and with an expected CRC also finished.
bool IsDownloadDone(StreamDownload& download);
