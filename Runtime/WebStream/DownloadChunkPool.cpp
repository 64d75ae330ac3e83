#include "Runtime/WebStream/DownloadChunkPool.h"

#include <chrono>

#include "Runtime/Core/MemoryManager.h"

namespace
{
const std::chrono::milliseconds kWaitForReturnedChunk(50);

std::atomic<DownloadChunkPool*> g_Pool{nullptr};
std::mutex g_PoolCreation;
}

DownloadChunkPool::~DownloadChunkPool()
{
    for (uint8_t* buffer : m_Free)
        FreeWithLabel(buffer, kMemFile);
}

uint8_t* DownloadChunkPool::Acquire(std::atomic<int>& inFlight, const std::atomic<bool>& failed)
{
    while (inFlight.fetch_add(1) + 1 > kMaxDownloadChunksInFlight)
    {
        inFlight.fetch_sub(1);
        if (failed.load(std::memory_order_acquire))
            return nullptr;
        std::unique_lock<std::mutex> lock(m_Mutex);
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

size_t DownloadChunkPool::GetFreeCount()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Free.size();
}

DownloadChunkPool& GetDownloadChunkPool()
{
    DownloadChunkPool* pool = g_Pool.load(std::memory_order_acquire);
    if (pool != nullptr)
        return *pool;
    std::lock_guard<std::mutex> lock(g_PoolCreation);
    pool = g_Pool.load(std::memory_order_relaxed);
    if (pool == nullptr)
    {
        pool = new DownloadChunkPool();
        g_Pool.store(pool, std::memory_order_release);
    }
    return *pool;
}

void DestroyDownloadChunkPool()
{
    std::lock_guard<std::mutex> lock(g_PoolCreation);
    delete g_Pool.exchange(nullptr);
}
