#include "Quillon/source/lang/Signal.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <pthread.h>

#include "Quillon/source/lang/Log.h"
#include "Quillon/source/lang/Throwable.h"

namespace lang {

namespace {

const char* const kTag = "lang::Signal";

uint32_t monotonicMillis32()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec / 1000000));
}

// The absolute time `millis` from now on the condition's monotonic clock.
timespec deadlineAfter(uint32_t millis)
{
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += millis / 1000;
    deadline.tv_nsec += static_cast<long>(millis % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L)
    {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }
    return deadline;
}

}

class Signal::Impl
{
public:
    explicit Impl(bool initialState) : state(initialState)
    {
        int error = pthread_mutex_init(&mutex, nullptr);
        if (error != 0)
            throw Exception(Format("lang::Signal: pthread_mutex_init: {0}", error));
        pthread_condattr_t attributes;
        error = pthread_condattr_init(&attributes);
        if (error != 0)
        {
            pthread_mutex_destroy(&mutex);
            throw Exception(Format("lang::Signal: pthread_condattr_init: {0}", error));
        }
        // Timed waits must not follow changes of the wall clock.
        pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
        error = pthread_cond_init(&condition, &attributes);
        pthread_condattr_destroy(&attributes);
        if (error != 0)
        {
            pthread_mutex_destroy(&mutex);
            throw Exception(Format("lang::Signal: pthread_cond_init: {0}", error));
        }
    }

    ~Impl()
    {
        pthread_cond_destroy(&condition);
        pthread_mutex_destroy(&mutex);
    }

    class Lock
    {
    public:
        Lock(Impl& impl, const char* operation) : m_impl(impl)
        {
            int error = pthread_mutex_lock(&m_impl.mutex);
            if (error != 0)
            {
                log::write(kTag, log::Error, "%s: pthread_mutex_lock: %d", operation, error);
                std::abort();
            }
        }
        ~Lock() { pthread_mutex_unlock(&m_impl.mutex); }

    private:
        Impl& m_impl;
    };

    pthread_mutex_t mutex;
    pthread_cond_t condition;
    std::atomic<bool> state;
};

Signal::Signal(bool initialState) : m_impl(new Impl(initialState)) {}

Signal::~Signal()
{
    delete m_impl;
}

void Signal::set()
{
    // Already set: no waiter is blocked (the set that made it so woke them all).
    if (m_impl->state.load(std::memory_order_acquire))
        return;
    Impl::Lock lock(*m_impl, "set");
    m_impl->state.store(true, std::memory_order_release);
    pthread_cond_broadcast(&m_impl->condition);
}

void Signal::reset()
{
    Impl::Lock lock(*m_impl, "reset");
    m_impl->state.store(false, std::memory_order_release);
}

// Both waits take the lock even when the state is set, so they return only after
// the setter has let go of the signal: a waiter may destroy it at once.
void Signal::wait()
{
    Impl::Lock lock(*m_impl, "wait");
    while (!m_impl->state.load(std::memory_order_acquire))
    {
        int error = pthread_cond_wait(&m_impl->condition, &m_impl->mutex);
        if (error != 0)
        {
            log::write(kTag, log::Error, "wait: pthread_cond_wait: %d", error);
            std::abort();
        }
    }
}

bool Signal::wait(uint32_t timeoutMillis)
{
    uint32_t remaining = timeoutMillis;
    const uint32_t start = monotonicMillis32();
    Impl::Lock lock(*m_impl, "wait(timeout)");
    for (;;)
    {
        if (m_impl->state.load(std::memory_order_acquire))
            return true;
        timespec deadline = deadlineAfter(remaining);
        int result = pthread_cond_timedwait(&m_impl->condition, &m_impl->mutex, &deadline);
        uint32_t elapsed = monotonicMillis32() - start;
        remaining = elapsed >= timeoutMillis ? 0 : timeoutMillis - elapsed;
        if (result == 0)
            continue;
        if (result == ETIMEDOUT)
            return false;
        log::write(kTag, log::Error, "wait(timeout): pthread_cond_wait: %d", result);
        std::abort();
    }
}

}
