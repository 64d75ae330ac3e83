/*
 * Holds one mutex-guarded queue of script calls: other threads append to it, and the main thread
 * swaps the whole batch out and runs it without the lock.
 */
#include "Runtime/Mono/MainThreadScriptCalls.h"

#include <mutex>
#include <vector>

namespace mainthreadscriptcalls_detail
{
std::mutex& QueueMutex()
{
    static std::mutex s_Mutex;
    return s_Mutex;
}

std::vector<std::function<void()>>& Queue()
{
    static std::vector<std::function<void()>> s_Queue;
    return s_Queue;
}
}  // namespace mainthreadscriptcalls_detail

using namespace mainthreadscriptcalls_detail;

void QueueScriptCallForMainThread(std::function<void()> call)
{
    if (!call)
        return;
    std::lock_guard<std::mutex> lock(QueueMutex());
    Queue().push_back(std::move(call));
}

void RunQueuedScriptCalls()
{
    std::vector<std::function<void()>> calls;
    {
        std::lock_guard<std::mutex> lock(QueueMutex());
        // Running the batch after unlocking lets a call queue another one without deadlocking on
        // the mutex.
        calls.swap(Queue());
    }
    for (std::function<void()>& call : calls)
        call();
}

int GetQueuedScriptCallCount()
{
    std::lock_guard<std::mutex> lock(QueueMutex());
    return static_cast<int>(Queue().size());
}

void ClearQueuedScriptCalls()
{
    // Declared before the lock, so it is destroyed after unlocking and the destructors of captured
    // objects run without the mutex held.
    std::vector<std::function<void()>> dropped;
    std::lock_guard<std::mutex> lock(QueueMutex());
    dropped.swap(Queue());
}
