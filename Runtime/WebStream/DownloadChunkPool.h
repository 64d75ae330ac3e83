#pragma once
// The process-wide pool of 128 KiB buffers that carry received bytes from the
// delivering thread to a download's decoder thread.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

inline constexpr size_t kDownloadChunkSize = 131072;
// A download holds at most this many buffers; the delivering thread then waits for the decoder.
inline constexpr int kMaxDownloadChunksInFlight = 9;
// Free buffers kept between downloads.
inline constexpr size_t kMaxPooledDownloadChunks = 4;

class DownloadChunkPool
{
public:
    DownloadChunkPool() = default;
    ~DownloadChunkPool();
    DownloadChunkPool(const DownloadChunkPool&) = delete;
    DownloadChunkPool& operator=(const DownloadChunkPool&) = delete;

    // Counts the buffer in the download's in-flight count; while that would pass
    // the limit, waits (50 ms at a time) for a buffer to come back. Null once
    // the download has failed or is stopping (its decoder will take no more),
    // or when memory runs out.
    uint8_t* Acquire(std::atomic<int>& inFlight, const std::atomic<bool>& failed, const std::atomic<bool>& stopping);
    void Release(std::atomic<int>& inFlight, uint8_t* buffer);
    // Lets every waiting Acquire look at its flags again at once.
    void WakeWaiters();
    // Frees the buffers kept for reuse.
    void FreeKeptBuffers();

    size_t GetFreeCount();

private:
    std::mutex m_Mutex;
    std::condition_variable m_Returned;
    std::vector<uint8_t*> m_Free;
};

// Created on first use and never deleted: a request thread may still hand over
// bytes while the engine shuts down.
DownloadChunkPool& GetDownloadChunkPool();
// Shutdown: frees the kept buffers; the pool stays usable.
void DestroyDownloadChunkPool();
