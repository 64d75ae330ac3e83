#include "Client/core/TaskDispatcher.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <vector>

#include "Quillon/source/lang/AutoreleasePool.h"
#include "Quillon/source/lang/Log.h"
#include "Quillon/source/lang/Ptr.h"
#include "Quillon/source/lang/Thread.h"

namespace svc {

class TaskDispatcher::Impl : public std::enable_shared_from_this<TaskDispatcher::Impl>
{
public:
    class WorkingThread;

    Impl(bool waitOnDestroy, bool cancelPendingOnDestroy, size_t maxThreads, size_t persistentThreads)
        : maxThreads(maxThreads),
          persistentThreads(persistentThreads),
          waitOnDestroy(waitOnDestroy),
          cancelPendingOnDestroy(cancelPendingOnDestroy)
    {
    }

    void enqueue(const Job& job);
    // Called under the mutex.
    void startWorker();
    void clearQueue();
    void shutdown();
    void removeWorker(const WorkingThread* worker);
    // The destruction of the public object.
    static void deferredDelete(std::shared_ptr<Impl> impl);

    std::deque<Job> queue;
    std::vector<lang::Ptr<WorkingThread>> workers;
    // Guards the queue, the worker list, `closing` and the workers' `running`.
    // A plain (not recursive) mutex with a condition that idle workers wait
    // on: no operation takes it twice, and the queue's hand-over is then as
    // cheap as a bare queue's.
    std::mutex mutex;
    // Notified when a job is queued, and for all when workers must look
    // again (shutdown, a cleared queue).
    std::condition_variable changed;
    // Workers asleep on `changed`: a job queued while none is needs no notify.
    size_t sleepingWorkers = 0;
    const size_t maxThreads;
    const size_t persistentThreads;
    const bool waitOnDestroy;
    const bool cancelPendingOnDestroy;
    bool closing = false;
    // A dispatcher of one worker moves every queued job to the batch at
    // once, and the worker takes them from there under a lock of their own
    // that producers never wait on: a busy queue is then contended once per
    // batch, not once per job. The batch's jobs are still queued (older than
    // the queue's): they count as pending and a clearing drops them.
    // Taken after `mutex` when both are held.
    std::deque<Job> batch;
    std::mutex batchMutex;
};

class TaskDispatcher::Impl::WorkingThread : public lang::Object
{
public:
    WorkingThread(const std::shared_ptr<Impl>& impl, bool exitWhenIdle) : impl(impl), exitWhenIdle(exitWhenIdle) {}

    // Starts the thread, which keeps the worker (and through it the
    // implementation) alive until its loop ends. Called under the mutex.
    void start()
    {
        lang::Ptr<WorkingThread> self(this);
        thread = new lang::Thread(lang::Functor([self]() { self->serveQueue(); }), false);
    }

    // The worker's loop: runs queued jobs until it may end.
    void serveQueue();

    // Waits for the thread; concurrent joiners take turns, so only one joins it.
    void join()
    {
        std::lock_guard<std::mutex> lock(joinMutex);
        if (thread != nullptr && thread->joinable())
            thread->join();
    }

    std::shared_ptr<Impl> impl;
    std::atomic<bool> exitWhenIdle;
    lang::Ptr<lang::Thread> thread;
    std::mutex joinMutex;
    bool running = true;

private:
    // Runs one job; any exception it throws is logged and goes no further.
    static void doJob(const Job& job);
    bool takeFromBatch(Job& job);
};

void TaskDispatcher::Impl::WorkingThread::doJob(const Job& job)
{
    lang::AutoreleasePool pool;
    try
    {
        job();
    }
    catch (const std::exception& e)
    {
        lang::log::write("TaskDispatcher", lang::log::Warning, "Got exception: %s", e.what());
    }
    catch (...)
    {
        // Anything else would end the process from a worker thread.
        lang::log::write("TaskDispatcher", lang::log::Warning, "Got exception: %s", "not a std::exception");
    }
}

void TaskDispatcher::Impl::WorkingThread::serveQueue()
{
    while (true)
    {
        Job job;
        if (takeFromBatch(job))
        {
            doJob(job);
            continue;
        }
        {
            std::unique_lock<std::mutex> lock(impl->mutex);
            while (impl->queue.empty() && !exitWhenIdle.load(std::memory_order_acquire))
            {
                ++impl->sleepingWorkers;
                impl->changed.wait(lock);
                --impl->sleepingWorkers;
            }
            if (impl->queue.empty())
            {
                running = false;
                break;
            }
            if (impl->maxThreads == 1 && impl->queue.size() > 1)
            {
                std::lock_guard<std::mutex> batchLock(impl->batchMutex);
                impl->batch.swap(impl->queue);
                continue;
            }
            job = std::move(impl->queue.front());
            impl->queue.pop_front();
        }
        doJob(job);
    }
    impl->removeWorker(this);
}

bool TaskDispatcher::Impl::WorkingThread::takeFromBatch(Job& job)
{
    std::lock_guard<std::mutex> lock(impl->batchMutex);
    if (impl->batch.empty())
        return false;
    job = std::move(impl->batch.front());
    impl->batch.pop_front();
    return true;
}

void TaskDispatcher::Impl::enqueue(const Job& job)
{
    // Copied before the lock, so that the workers wait on it no longer than
    // the queue's own change takes.
    Job queued(job);
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (closing)
            return;
        queue.push_back(std::move(queued));
        if (workers.empty() || workers.size() < maxThreads ||
            !std::any_of(workers.begin(), workers.end(),
                         [](const lang::Ptr<WorkingThread>& worker) { return worker->running; }))
            startWorker();
        wake = sleepingWorkers != 0;
    }
    // Outside the lock: the woken worker does not stop at once on the mutex.
    if (wake)
        changed.notify_one();
}

void TaskDispatcher::Impl::startWorker()
{
    const size_t persistent = static_cast<size_t>(
        std::count_if(workers.begin(), workers.end(), [](const lang::Ptr<WorkingThread>& worker) {
            return !worker->exitWhenIdle.load(std::memory_order_acquire);
        }));
    lang::Ptr<WorkingThread> worker = new WorkingThread(shared_from_this(), persistent >= persistentThreads);
    worker->start();
    workers.push_back(worker);
}

void TaskDispatcher::Impl::clearQueue()
{
    std::deque<Job> dropped;
    std::deque<Job> droppedBatch;
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::lock_guard<std::mutex> batchLock(batchMutex);
        dropped.swap(queue);
        droppedBatch.swap(batch);
    }
    changed.notify_all();
    // Destroyed outside the lock: a job's captures may do anything when they go.
}

void TaskDispatcher::Impl::shutdown()
{
    std::vector<lang::Ptr<WorkingThread>> joining;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (closing && workers.empty())
        {
            if (queue.empty())
                return;
        }
        else
        {
            closing = true;
            for (const lang::Ptr<WorkingThread>& worker : workers)
                worker->exitWhenIdle.store(true, std::memory_order_release);
        }
        joining = workers;
    }
    changed.notify_all();
    for (const lang::Ptr<WorkingThread>& worker : joining)
        worker->join();
}

void TaskDispatcher::Impl::removeWorker(const WorkingThread* worker)
{
    lang::Ptr<WorkingThread> removed;
    std::lock_guard<std::mutex> lock(mutex);
    auto found = std::find_if(workers.begin(), workers.end(),
                              [worker](const lang::Ptr<WorkingThread>& listed) { return listed.get() == worker; });
    if (found != workers.end())
    {
        removed = *found;
        workers.erase(found);
    }
}

void TaskDispatcher::Impl::deferredDelete(std::shared_ptr<Impl> impl)
{
    bool hasWorkers = false;
    {
        std::lock_guard<std::mutex> lock(impl->mutex);
        impl->closing = true;
    }
    if (impl->cancelPendingOnDestroy)
        impl->clearQueue();
    {
        std::lock_guard<std::mutex> lock(impl->mutex);
        hasWorkers = !impl->workers.empty();
    }
    if (hasWorkers && !impl->waitOnDestroy)
    {
        try
        {
            lang::Ptr<lang::Thread> cleanUp(new lang::Thread(lang::Functor([impl]() { impl->shutdown(); }), false));
            return;
        }
        catch (const std::exception&)
        {
            // No clean-up thread: wait here rather than leave the workers unjoined.
        }
    }
    if (hasWorkers || impl->waitOnDestroy)
        impl->shutdown();
}

TaskDispatcher::TaskDispatcher(bool waitOnDestroy, bool cancelPendingOnDestroy)
    : TaskDispatcher(waitOnDestroy, cancelPendingOnDestroy, 1, 1)
{
}

TaskDispatcher::TaskDispatcher(bool waitOnDestroy, bool cancelPendingOnDestroy, size_t maxThreads,
                               size_t persistentThreads)
    : m_impl(std::make_shared<Impl>(waitOnDestroy, cancelPendingOnDestroy, maxThreads, persistentThreads))
{
}

TaskDispatcher::~TaskDispatcher()
{
    Impl::deferredDelete(std::move(m_impl));
}

void TaskDispatcher::enqueue(const Job& job)
{
    m_impl->enqueue(job);
}

void TaskDispatcher::cancelPending()
{
    m_impl->clearQueue();
}

void TaskDispatcher::shutdown()
{
    m_impl->shutdown();
}

size_t TaskDispatcher::getThreadCount()
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->workers.size();
}

size_t TaskDispatcher::getPendingCount()
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    std::lock_guard<std::mutex> batchLock(m_impl->batchMutex);
    return m_impl->queue.size() + m_impl->batch.size();
}

}
