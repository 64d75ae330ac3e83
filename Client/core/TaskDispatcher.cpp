#include "Client/core/TaskDispatcher.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <exception>
#include <mutex>
#include <vector>

#include "Quillon/source/lang/AutoreleasePool.h"
#include "Quillon/source/lang/Log.h"
#include "Quillon/source/lang/Mutex.h"
#include "Quillon/source/lang/Ptr.h"
#include "Quillon/source/lang/Signal.h"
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
    void clearQueue();
    void shutdown();
    void removeWorker(const WorkingThread* worker);
    // The destruction of the public object.
    static void deferredDelete(std::shared_ptr<Impl> impl);

    std::deque<Job> queue;
    std::vector<lang::Ptr<WorkingThread>> workers;
    // Guards the queue, the worker list, `closing` and the workers' `running`.
    lang::Mutex mutex;
    lang::Signal signal;
    const size_t maxThreads;
    const size_t persistentThreads;
    const bool waitOnDestroy;
    const bool cancelPendingOnDestroy;
    bool closing = false;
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
        thread = new lang::Thread(lang::Functor([self]() { self->doJob(); }), false);
    }

    void doJob();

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
    static void run(const Job& job);
};

void TaskDispatcher::Impl::WorkingThread::run(const Job& job)
{
    lang::AutoreleasePool pool;
    try
    {
        job();
    }
    catch (const std::exception& e)
    {
        lang::log::print("TaskDispatcher", __FILE__, "doJob", __LINE__, lang::log::Warning, "Got exception: %s",
                         e.what());
    }
}

void TaskDispatcher::Impl::WorkingThread::doJob()
{
    bool waitFirst = false;
    while (true)
    {
        if (waitFirst)
            impl->signal.wait();
        Job job;
        {
            lang::Mutex::Lock lock(impl->mutex);
            if (!running)
                break;
            if (!impl->queue.empty())
            {
                job = std::move(impl->queue.front());
                impl->queue.pop_front();
                waitFirst = impl->queue.empty() && !exitWhenIdle.load(std::memory_order_acquire);
            }
            else if (exitWhenIdle.load(std::memory_order_acquire))
            {
                running = false;
                break;
            }
            else
            {
                impl->signal.reset();
                waitFirst = true;
                continue;
            }
        }
        run(job);
    }
    impl->removeWorker(this);
}

void TaskDispatcher::Impl::enqueue(const Job& job)
{
    lang::Mutex::Lock lock(mutex);
    if (closing)
        return;
    queue.push_back(job);
    if (!workers.empty() && workers.size() >= maxThreads)
    {
        const bool anyRunning = std::any_of(workers.begin(), workers.end(),
                                            [](const lang::Ptr<WorkingThread>& worker) { return worker->running; });
        if (anyRunning)
        {
            signal.set();
            return;
        }
    }
    const size_t persistent = static_cast<size_t>(
        std::count_if(workers.begin(), workers.end(), [](const lang::Ptr<WorkingThread>& worker) {
            return !worker->exitWhenIdle.load(std::memory_order_acquire);
        }));
    lang::Ptr<WorkingThread> worker = new WorkingThread(shared_from_this(), persistent >= persistentThreads);
    worker->start();
    workers.push_back(worker);
    signal.set();
}

void TaskDispatcher::Impl::clearQueue()
{
    std::deque<Job> dropped;
    {
        lang::Mutex::Lock lock(mutex);
        dropped.swap(queue);
        signal.set();
    }
    // Destroyed outside the lock: a job's captures may do anything when they go.
}

void TaskDispatcher::Impl::shutdown()
{
    std::vector<lang::Ptr<WorkingThread>> joining;
    {
        lang::Mutex::Lock lock(mutex);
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
        signal.set();
    }
    for (const lang::Ptr<WorkingThread>& worker : joining)
        worker->join();
}

void TaskDispatcher::Impl::removeWorker(const WorkingThread* worker)
{
    lang::Ptr<WorkingThread> removed;
    lang::Mutex::Lock lock(mutex);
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
        lang::Mutex::Lock lock(impl->mutex);
        impl->closing = true;
    }
    if (impl->cancelPendingOnDestroy)
        impl->clearQueue();
    {
        lang::Mutex::Lock lock(impl->mutex);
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
    lang::Mutex::Lock lock(m_impl->mutex);
    return m_impl->workers.size();
}

size_t TaskDispatcher::getPendingCount()
{
    lang::Mutex::Lock lock(m_impl->mutex);
    return m_impl->queue.size();
}

}
