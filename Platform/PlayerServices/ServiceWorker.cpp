#include "Platform/PlayerServices/ServiceWorker.h"

namespace playerservices
{
ServiceWorker::ServiceWorker() : m_Thread([this] { Run(); }) {}

ServiceWorker::~ServiceWorker()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stopping = true;
    }
    m_Changed.notify_all();
    m_Thread.join();
}

void ServiceWorker::Post(std::function<void()> task)
{
    if (!task)
        return;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Tasks.push_back(std::move(task));
    }
    m_Changed.notify_all();
}

void ServiceWorker::WaitUntilIdle()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    ++m_Waiters;
    m_Changed.notify_all();
    m_Changed.wait(lock, [this] { return m_Tasks.empty() && !m_Running; });
    --m_Waiters;
}

void ServiceWorker::SetStepped(bool stepped)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stepped = stepped;
    }
    m_Changed.notify_all();
}

void ServiceWorker::Run()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;)
    {
        m_Changed.wait(lock, [this] { return m_Stopping || (!m_Tasks.empty() && (!m_Stepped || m_Waiters > 0)); });
        if (m_Tasks.empty())
            return;
        std::function<void()> task = std::move(m_Tasks.front());
        m_Tasks.pop_front();
        m_Running = true;
        lock.unlock();
        task();
        // What the task captured goes before the worker counts as idle.
        task = nullptr;
        lock.lock();
        m_Running = false;
        m_Changed.notify_all();
    }
}
}  // namespace playerservices
