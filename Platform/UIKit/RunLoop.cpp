/*
 * Keeps the loop's work in three lists, posted tasks, delayed tasks and timers, and serves them in
 * that order each turn, after a wait in the backend bounded by the earliest deadline among them.
 * The posted tasks and the stop flag are shared between threads and guarded by the mutex; delayed
 * tasks and timers have no lock and belong to the thread that turns the loop.
 */
#include "Platform/UIKit/RunLoop.h"

#include <algorithm>
#include <limits>

namespace uikit
{
RunLoop::RunLoop(Backend& backend) : m_Backend(backend) {}

RunLoop::~RunLoop()
{
    // Goes over a copy, so a timer that removes itself in RunLoopGone does not upset the
    // iteration.
    for (RunLoopTimer* timer : std::vector<RunLoopTimer*>(m_Timers))
        timer->RunLoopGone();
}

void RunLoop::Post(Task task)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Posted.push_back(std::move(task));
    }
    // Before the first turn m_LoopThread holds an id no thread has, so an early post does wake the
    // backend.
    if (m_LoopThread.load() != std::this_thread::get_id())
        m_Backend.Wake();
}

void RunLoop::PerformAfterDelay(Task task, double seconds)
{
    m_Delayed.push_back(DelayedTask{Now() + std::max(seconds, 0.0), m_NextOrder++, m_Turn, std::move(task)});
}

void RunLoop::AddTimer(RunLoopTimer* timer)
{
    if (std::find(m_Timers.begin(), m_Timers.end(), timer) == m_Timers.end())
        m_Timers.push_back(timer);
}

void RunLoop::RemoveTimer(RunLoopTimer* timer)
{
    m_Timers.erase(std::remove(m_Timers.begin(), m_Timers.end(), timer), m_Timers.end());
}

void RunLoop::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stopped = true;
    }
    m_Backend.Wake();
}

bool RunLoop::IsStopped() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Stopped;
}

void RunLoop::Reset()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Stopped = false;
}

double RunLoop::NextDeadline(double now)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // A deadline of now keeps the wait from blocking while a task or a stop is pending.
        if (!m_Posted.empty() || m_Stopped)
            return now;
    }
    double deadline = std::numeric_limits<double>::infinity();
    for (const DelayedTask& delayed : m_Delayed)
        deadline = std::min(deadline, delayed.dueTime);
    for (RunLoopTimer* timer : m_Timers)
        deadline = std::min(deadline, timer->GetNextFireTime(now));
    return deadline;
}

void RunLoop::RunPostedTasks()
{
    std::vector<Task> tasks;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Swapped under the lock but run outside it, so a task can call Post without deadlock.
        tasks.swap(m_Posted);
    }
    for (Task& task : tasks)
        task();
}

void RunLoop::RunDueDelayedTasks(double now)
{
    std::vector<DelayedTask> due;
    for (auto it = m_Delayed.begin(); it != m_Delayed.end();)
    {
        // A zero delay asked for in turn 5 is stamped 5, fails 5 < 5 and runs in turn 6.
        if (it->dueTime <= now && it->turn < m_Turn)
        {
            due.push_back(std::move(*it));
            it = m_Delayed.erase(it);
        }
        else
            ++it;
    }
    std::sort(due.begin(), due.end(), [](const DelayedTask& a, const DelayedTask& b) {
        return a.dueTime != b.dueTime ? a.dueTime < b.dueTime : a.order < b.order;
    });
    for (DelayedTask& delayed : due)
        delayed.task();
}

void RunLoop::FireDueTimers(double now)
{
    // A timer may remove itself or others while firing.
    const std::vector<RunLoopTimer*> timers = m_Timers;
    for (RunLoopTimer* timer : timers)
    {
        if (std::find(m_Timers.begin(), m_Timers.end(), timer) == m_Timers.end())
            continue;
        // Asked afresh, since an earlier timer's Fire may have changed this one's time.
        if (timer->GetNextFireTime(now) <= now)
            timer->Fire(now);
    }
}

void RunLoop::RunOnce()
{
    ++m_Turn;
    m_LoopThread.store(std::this_thread::get_id());
    const double before = Now();
    std::vector<BackendEvent> events;
    m_Backend.WaitForEvents(NextDeadline(before), events);
    for (const BackendEvent& event : events)
        if (m_EventHandler)
            m_EventHandler(event);
    // Read again, because the wait and the event handler took time.
    const double now = Now();
    RunPostedTasks();
    RunDueDelayedTasks(now);
    FireDueTimers(now);
}

void RunLoop::Run()
{
    while (!IsStopped())
        RunOnce();
}
}  // namespace uikit
