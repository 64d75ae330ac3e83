#pragma once
// A queue of operations run one after another, in the order posted, on a
// thread the queue owns. Destroying the queue runs what was already posted,
// then ends the thread.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace motion
{
class OperationQueue
{
public:
    typedef std::function<void()> Operation;

    OperationQueue();
    ~OperationQueue();
    OperationQueue(const OperationQueue&) = delete;
    OperationQueue& operator=(const OperationQueue&) = delete;

    // Any thread.
    void Post(Operation operation);
    // True once nothing is queued or running; false when the timeout (seconds) passed first.
    bool WaitUntilIdle(double timeoutSeconds);

private:
    void Run();

    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::deque<Operation> m_Operations;
    bool m_Running = false;
    bool m_Stopping = false;
    std::thread m_Thread;
};
}  // namespace motion
