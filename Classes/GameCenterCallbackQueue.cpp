/*
 * Holds the named callbacks in one first-in, first-out queue behind a lock, and delivers the front
 * one per call of ProcessGameCenterCallbacks. The lock is held while the script method runs, so
 * other threads that want to queue wait until it returns.
 */
#include "Classes/GameCenterCallbackQueue.h"

#include <deque>
#include <mutex>
#include <string>

#include "Classes/GameCenterDelivery.h"

namespace gamecentercallbackqueue_detail
{
struct QueuedCallback
{
    // Owned copy: the caller's name need not outlive the queuing.
    std::string methodName;
    int32_t argument;
};

// Recursive: a callback that runs under it may queue further callbacks.
std::recursive_mutex& QueueMutex()
{
    static std::recursive_mutex s_Mutex;
    return s_Mutex;
}

std::deque<QueuedCallback>& Queue()
{
    static std::deque<QueuedCallback> s_Queue;
    return s_Queue;
}
}  // namespace gamecentercallbackqueue_detail

using namespace gamecentercallbackqueue_detail;

void QueueGameCenterCallback(const char* methodName, int32_t argument)
{
    std::lock_guard<std::recursive_mutex> lock(QueueMutex());
    Queue().push_back(QueuedCallback{methodName, argument});
}

void ProcessGameCenterCallbacks()
{
    std::lock_guard<std::recursive_mutex> lock(QueueMutex());
    if (Queue().empty())
        return;
    // Copied, because the callback may change the queue. The entry itself stays in front, and is
    // counted, until the call returns.
    const QueuedCallback front = Queue().front();
    if (front.argument == kGameCenterNoArgument)
        InvokeGameCenterCallback(front.methodName.c_str());
    else
        InvokeGameCenterCallback(front.methodName.c_str(), front.argument);
    // The callback may have emptied the queue through ClearGameCenterCallbacks, and popping an
    // empty deque is undefined.
    if (!Queue().empty())
        Queue().pop_front();
}

int GetQueuedGameCenterCallbackCount()
{
    std::lock_guard<std::recursive_mutex> lock(QueueMutex());
    return static_cast<int>(Queue().size());
}

void ClearGameCenterCallbacks()
{
    std::lock_guard<std::recursive_mutex> lock(QueueMutex());
    Queue().clear();
}
