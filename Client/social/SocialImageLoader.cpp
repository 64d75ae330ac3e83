/*
 * Runs picture downloads on one detached worker thread fed by a first-in, first-out queue. load()
 * wraps a fetch in a task and returns at once; the worker runs the task, completion included,
 * before it takes the next. One condition variable serves both sides: it wakes the worker for new
 * tasks and wakes callers waiting for the queue to drain.
 */
#include "Client/social/SocialImageLoader.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "Quillon/source/lang/Throwable.h"
#include "Quillon/source/net/HttpRequest.h"

namespace svc {

namespace {

const size_t MaxPreviewBytes = 8u << 20;

void fetch(const std::string& url, const SocialImageLoader::Completion& completion)
{
    std::string bytes;
    bool loaded = false;
    try
    {
        net::HttpRequest request;
        request.setTimeout(10000);
        request.setWriteFunction([&bytes](const char* data, unsigned long length) -> unsigned long {
            // Exactly the limit still fits: with 8,388,600 bytes held, 8 more are appended and 9
            // are refused.
            if (bytes.size() + length > MaxPreviewBytes)
                return 0;
            bytes.append(data, length);
            return length;
        });
        const net::HttpResponse response = request.get(url);
        // An error page has bytes too, so a 404 must count as a failed load.
        loaded = response.statusCode >= 200 && response.statusCode <= 299;
    }
    catch (const lang::Exception&)
    {
        loaded = false;
    }
    if (completion)
        completion(loaded, loaded ? bytes : std::string());
}

class LoadQueue
{
public:
    LoadQueue() : m_thread([this]() { run(); }) { m_thread.detach(); }

    void post(std::function<void()> task)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_tasks.push_back(std::move(task));
        }
        // The worker and idle waiters share this condition; waking just one could pick a waiter
        // and leave the worker asleep.
        m_changed.notify_all();
    }

    void waitUntilIdle()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // An empty queue is not enough, since the task being run has already left it.
        m_changed.wait(lock, [this]() { return m_tasks.empty() && !m_running; });
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (true)
        {
            m_changed.wait(lock, [this]() { return !m_tasks.empty(); });
            std::function<void()> task = std::move(m_tasks.front());
            m_tasks.pop_front();
            m_running = true;
            // Unlocked so that a completion can post another load and callers need not wait out a
            // download.
            lock.unlock();
            task();
            // Destroys what the completion captured before the queue is reported idle, and outside
            // the lock.
            task = nullptr;
            lock.lock();
            m_running = false;
            m_changed.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_tasks;
    bool m_running = false;
    std::thread m_thread;
};

// Lives for the process: its thread may still be waiting when the program ends.
LoadQueue& queue()
{
    static LoadQueue* loads = new LoadQueue();
    return *loads;
}

}

void SocialImageLoader::load(const std::string& url, Completion completion)
{
    queue().post([url, completion]() { fetch(url, completion); });
}

void SocialImageLoader::waitUntilIdle()
{
    queue().waitUntilIdle();
}

}
