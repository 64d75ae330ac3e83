/*
 * Moves posted calls from a mutex-guarded incoming list to the pump's own working list and runs
 * those whose delay has passed. process holds the lock only for the move, so a running call can
 * post further calls; they wait for the next pump. The link to the process event lives as long as
 * one run of process.
 */
#include "Quillon/source/lang/EventPump.h"

#include <utility>

#include "Quillon/source/lang/Mutex.h"

namespace lang {
namespace event {

namespace {

using PendingCall = std::pair<float, std::function<void()>>;

// Constant-initialised, so static events of other files can draw ids before this file's own
// objects are built.
int32_t g_nextEventId = 1;

struct PendingCalls
{
    Mutex mutex;                    // guards `incoming` only
    std::vector<PendingCall> incoming;
    std::vector<PendingCall> working;  // the pump's own
    size_t resumeIndex = 0;
};

PendingCalls& pendingCalls()
{
    static PendingCalls calls;
    return calls;
}

}

ProcessEvent processEvent;

int32_t newEventId()
{
    return g_nextEventId++;
}

namespace detail {

void enqueueCall(std::function<void()> function, float delay)
{
    PendingCalls& calls = pendingCalls();
    Mutex::Lock lock(calls.mutex);
    calls.incoming.emplace_back(delay, std::move(function));
}

}

size_t waitingCallCount()
{
    PendingCalls& calls = pendingCalls();
    Mutex::Lock lock(calls.mutex);
    return calls.incoming.size();
}

void process(float elapsed)
{
    PendingCalls& calls = pendingCalls();
    Ptr<Link> link = listen(processEvent, [](std::function<void()> function) { function(); });
    {
        Mutex::Lock lock(calls.mutex);
        for (PendingCall& call : calls.incoming)
            calls.working.push_back(std::move(call));
        calls.incoming.clear();
    }

    std::vector<PendingCall>& working = calls.working;
    size_t i = calls.resumeIndex;
    while (i < working.size())
    {
        calls.resumeIndex = i + 1;
        working[i].first -= elapsed;
        // A delay of 0.5 with pumps of 0.2 leaves 0.3, then 0.1, and runs in the third.
        if (working[i].first > 0)
        {
            ++i;
            continue;
        }
        std::function<void()>& function = working[i].second;
        if (!function)
            throw std::bad_function_call();
        function();
        i = calls.resumeIndex;
    }

    // Erased after the loop, so indexes hold while calls run; entries left by a pump that threw go
    // too, their delay being 0 or less.
    working.erase(std::remove_if(working.begin(), working.end(), [](const PendingCall& call) { return call.first <= 0; }),
                  working.end());
    if (working.empty() || calls.resumeIndex >= working.size() - 1)
        calls.resumeIndex = 0;
}

}
}
