#pragma once
// Runs jobs on a small pool of worker threads made on demand. A job queued
// while fewer than maxThreads workers exist starts a new one; beyond
// persistentThreads, workers end as soon as the queue is empty, the others
// sleep until the next job. Jobs start in queue order; with several workers
// they may run at the same time. A job that throws is logged ("Got exception: %s",
// with the text of a std::exception) and the worker goes on.
//
// Destruction stops taking jobs, drops the queue when cancelPendingOnDestroy,
// and lets the workers run the rest: waiting for them (waitOnDestroy) or
// leaving that to a detached clean-up thread. Workers keep the implementation
// alive, so it goes away when the last of them ends. A job must not shut down
// or destroy its own dispatcher. Every operation may be called from any thread.

#include <cstddef>
#include <functional>
#include <memory>

#include "Quillon/source/lang/Object.h"

namespace svc {

class TaskDispatcher : public lang::Object
{
public:
    using Job = std::function<void()>;

    // One worker, which stays.
    TaskDispatcher(bool waitOnDestroy, bool cancelPendingOnDestroy);
    TaskDispatcher(bool waitOnDestroy, bool cancelPendingOnDestroy, size_t maxThreads, size_t persistentThreads);
    ~TaskDispatcher() override;
    TaskDispatcher(const TaskDispatcher&) = delete;
    TaskDispatcher& operator=(const TaskDispatcher&) = delete;

    // Dropped silently once the dispatcher is closing. Throws lang::Exception
    // "Creating thread failed", with the job left queued, when no worker can start.
    void enqueue(const Job& job);
    // Drops the queued jobs; running ones finish.
    void cancelPending();
    // Stops taking jobs and returns when the workers have run the queue empty and ended.
    void shutdown();
    size_t getThreadCount();
    size_t getPendingCount();

    class Impl;

private:
    std::shared_ptr<Impl> m_impl;
};

}
