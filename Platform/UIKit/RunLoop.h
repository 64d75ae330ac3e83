#pragma once
// The main thread's run loop: a task queue that any thread may post to, tasks
// delayed by a time, timers (the display link), and the backend's system
// events. Each turn collects the events (waiting until the next deadline when
// there is nothing to do), hands them to the event handler, runs the tasks
// that were queued before the turn began, then the delayed tasks and the
// timers that are due. A task posted during a turn runs in the next one.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "Platform/UIKit/Backend.h"

namespace uikit
{
class RunLoopTimer
{
public:
    virtual ~RunLoopTimer() = default;
    // A time of the backend's clock; infinity while the timer sleeps.
    virtual double GetNextFireTime(double now) = 0;
    virtual void Fire(double now) = 0;
    // The loop goes away before the timer: it must not reach the loop again.
    virtual void RunLoopGone() = 0;
};

class RunLoop
{
public:
    typedef std::function<void()> Task;
    typedef std::function<void(const BackendEvent&)> EventHandler;

    explicit RunLoop(Backend& backend);
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // Any thread.
    void Post(Task task);
    // Main thread: runs on a later turn, once the delay has passed.
    void PerformAfterDelay(Task task, double seconds);
    // Not owned; removed before it goes away.
    void AddTimer(RunLoopTimer* timer);
    void RemoveTimer(RunLoopTimer* timer);
    void SetEventHandler(EventHandler handler) { m_EventHandler = std::move(handler); }

    void RunOnce();
    // Turns until Stop.
    void Run();
    // Any thread.
    void Stop();
    bool IsStopped() const;
    // Clears the stop request so that the loop can run again.
    void Reset();

    Backend& GetBackend() { return m_Backend; }
    double Now() const { return m_Backend.Now(); }

private:
    struct DelayedTask
    {
        double dueTime;
        uint64_t order;
        // The turn that queued it; it runs in a later one.
        uint64_t turn;
        Task task;
    };

    double NextDeadline(double now);
    void RunPostedTasks();
    void RunDueDelayedTasks(double now);
    void FireDueTimers(double now);

    Backend& m_Backend;
    mutable std::mutex m_Mutex;
    std::vector<Task> m_Posted;
    bool m_Stopped = false;
    std::vector<DelayedTask> m_Delayed;
    uint64_t m_NextOrder = 0;
    uint64_t m_Turn = 0;
    // The thread that turns the loop: a task it posts itself is seen before its next wait, so it
    // needs no wake-up.
    std::atomic<std::thread::id> m_LoopThread{};
    std::vector<RunLoopTimer*> m_Timers;
    EventHandler m_EventHandler;
};
}  // namespace uikit
