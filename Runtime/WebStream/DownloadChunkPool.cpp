/*
 * Hands out and takes back fixed-size buffers, and caps how many a download holds through a
 * counter that the caller owns. The mutex guards the free list and the waits; allocating and
 * freeing run outside it.
 */
#include "Runtime/WebStream/DownloadChunkPool.h"

#include <chrono>

#include "Runtime/Core/MemoryManager.h"

namespace
{
const std::chrono::milliseconds kWaitForReturnedChunk(50);
}

DownloadChunkPool::~DownloadChunkPool()
{
    FreeKeptBuffers();
}

uint8_t* DownloadChunkPool::Acquire(std::atomic<int>& inFlight, const std::atomic<bool>& failed,
                                    const std::atomic<bool>& stopping)
{
    auto givenUp = [&] { return failed.load(std::memory_order_acquire) || stopping.load(std::memory_order_acquire); };
    // Raising the count before testing it keeps two threads from both taking the last slot. With 9
    // in flight the sum is 10, so the raise is undone and the thread waits.
    while (inFlight.fetch_add(1) + 1 > kMaxDownloadChunksInFlight)
    {
        inFlight.fetch_sub(1);
        std::unique_lock<std::mutex> lock(m_Mutex);
        if (givenUp())
            return nullptr;
        // Release lowers the count without the lock, so its notification can come just before this
        // wait begins; the timeout makes the loop test the count again anyway.
        m_Returned.wait_for(lock, kWaitForReturnedChunk);
    }

    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (!m_Free.empty())
        {
            uint8_t* buffer = m_Free.back();
            m_Free.pop_back();
            return buffer;
        }
    }
    void* buffer = AllocateWithLabel(kDownloadChunkSize, 16, kMemFile, kAllocateOptionReturnNullIfOutOfMemory);
    // Gives the slot back, or the download's count would stay one too high.
    if (buffer == nullptr)
        inFlight.fetch_sub(1);
    return static_cast<uint8_t*>(buffer);
}

void DownloadChunkPool::Release(std::atomic<int>& inFlight, uint8_t* buffer)
{
    inFlight.fetch_sub(1);
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Free.size() < kMaxPooledDownloadChunks)
        {
            m_Free.push_back(buffer);
            buffer = nullptr;
        }
    }
    FreeWithLabel(buffer, kMemFile);
    m_Returned.notify_all();
}

void DownloadChunkPool::WakeWaiters()
{
    // Taking the lock orders the wake-up after a waiter's look at its flags.
    { std::lock_guard<std::mutex> lock(m_Mutex); }
    m_Returned.notify_all();
}

void DownloadChunkPool::FreeKeptBuffers()
{
    std::vector<uint8_t*> kept;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Swapped out so that the buffers are freed without holding up Acquire and Release.
        kept.swap(m_Free);
    }
    for (uint8_t* buffer : kept)
        FreeWithLabel(buffer, kMemFile);
}

size_t DownloadChunkPool::GetFreeCount()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Free.size();
}

DownloadChunkPool& GetDownloadChunkPool()
{
    static DownloadChunkPool* pool = new DownloadChunkPool();
    return *pool;
}

void DestroyDownloadChunkPool()
{
    GetDownloadChunkPool().FreeKeptBuffers();
}
