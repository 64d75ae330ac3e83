/*
 * One worker thread takes operations from a deque guarded by m_Mutex. m_Changed tells the worker
 * of new work and WaitUntilIdle of idleness, hence notify_all: waking a single thread could pick
 * the wrong one.
 */
#include "Platform/Motion/OperationQueue.h"

#include <chrono>

namespace motion
{
OperationQueue::OperationQueue() : m_Thread([this] { Run(); }) {}

OperationQueue::~OperationQueue()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stopping = true;
    }
    m_Changed.notify_all();
    m_Thread.join();
}

void OperationQueue::Post(Operation operation)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Operations.push_back(std::move(operation));
    }
    m_Changed.notify_all();
}

bool OperationQueue::WaitUntilIdle(double timeoutSeconds)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    return m_Changed.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                              [this] { return m_Operations.empty() && !m_Running; });
}

void OperationQueue::Run()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;)
    {
        m_Changed.wait(lock, [this] { return m_Stopping || !m_Operations.empty(); });
        // Awake with nothing queued means stopping; work still queued runs first, even once
        // m_Stopping is set.
        if (m_Operations.empty())
            return;
        Operation operation = std::move(m_Operations.front());
        m_Operations.pop_front();
        // Set before unlocking, or WaitUntilIdle could report idle while the operation runs.
        m_Running = true;
        lock.unlock();
        operation();
        lock.lock();
        m_Running = false;
        m_Changed.notify_all();
    }
}
}  // namespace motion
