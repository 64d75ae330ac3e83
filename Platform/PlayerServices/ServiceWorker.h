#pragma once
// The thread on which the player services answer: tasks run one at a time, in the order they were
// posted. Going away, it runs what is still queued, then ends. Stepped, it runs tasks only while a
// caller waits in WaitUntilIdle, so that the caller decides when answers come.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace playerservices
{
class ServiceWorker
{
public:
    ServiceWorker();
    ~ServiceWorker();
    ServiceWorker(const ServiceWorker&) = delete;
    ServiceWorker& operator=(const ServiceWorker&) = delete;

    // Any thread.
    void Post(std::function<void()> task);
    // Until every task posted so far has run (a task posted meanwhile is waited for too). Not on the
    // worker itself.
    void WaitUntilIdle();
    void SetStepped(bool stepped);
    bool IsWorkerThread() const { return std::this_thread::get_id() == m_Thread.get_id(); }

private:
    void Run();

    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::deque<std::function<void()>> m_Tasks;
    bool m_Running = false;
    bool m_Stopping = false;
    bool m_Stepped = false;
    int m_Waiters = 0;
    std::thread m_Thread;
};
}  // namespace playerservices
