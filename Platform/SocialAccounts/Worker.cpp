#include "Platform/SocialAccounts/Worker.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace socialaccounts
{
namespace
{
class Queue
{
public:
    Queue() : m_Thread([this]() { Run(); }) { m_Thread.detach(); }

    void Post(std::function<void()> task)
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Tasks.push_back(std::move(task));
        }
        m_Changed.notify_all();
    }

    void WaitUntilIdle()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Changed.wait(lock, [this]() { return m_Tasks.empty() && !m_Running; });
    }

private:
    void Run()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        while (true)
        {
            m_Changed.wait(lock, [this]() { return !m_Tasks.empty(); });
            std::function<void()> task = std::move(m_Tasks.front());
            m_Tasks.pop_front();
            m_Running = true;
            lock.unlock();
            task();
            task = nullptr;
            lock.lock();
            m_Running = false;
            m_Changed.notify_all();
        }
    }

    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::deque<std::function<void()>> m_Tasks;
    bool m_Running = false;
    std::thread m_Thread;
};

// Lives for the process: its thread may still be waiting when the program ends.
Queue& TheQueue()
{
    static auto* queue = new Queue();
    return *queue;
}
}  // namespace

void Worker::Post(std::function<void()> task) { TheQueue().Post(std::move(task)); }

void Worker::WaitUntilIdle() { TheQueue().WaitUntilIdle(); }
}  // namespace socialaccounts
