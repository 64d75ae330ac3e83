/*
 * Builds a counting semaphore from two atomics and a futex. Wait tries TryWait, then spins, then
 * registers as a sleeper and leaves only by taking a wake-up. Signal adds counts and posts
 * wake-ups for the sleepers they cover.
 */
#include "Runtime/Core/LightweightSemaphore.h"

#include <sched.h>

#include "Runtime/Core/Futex.h"
#include "Runtime/Core/SpinWait.h"

bool LightweightSemaphore::TryWait()
{
    int32_t count = m_Count.load(std::memory_order_relaxed);
    while (count > 0)
    {
        if (m_Count.compare_exchange_weak(count, count - 1, std::memory_order_acquire, std::memory_order_relaxed))
            return true;
    }
    return false;
}

void LightweightSemaphore::Wait(uint32_t spinMicroseconds)
{
    if (TryWait())
        return;
    if (spinMicroseconds != 0)
    {
        SpinWait spin(spinMicroseconds);
        while (spin.Spin())
        {
            if (TryWait())
                return;
        }
    }
    // Either takes a count that has just arrived or, by going to zero or below, registers this
    // thread as a sleeper.
    if (m_Count.fetch_sub(1, std::memory_order_acquire) > 0)
        return;

    // Counted as a sleeper: exactly one wake-up is ours to take.
    for (;;)
    {
        int32_t wakeups = m_Wakeups.load(std::memory_order_acquire);
        while (wakeups > 0)
        {
            if (m_Wakeups.compare_exchange_weak(wakeups, wakeups - 1, std::memory_order_acquire,
                                                std::memory_order_relaxed))
                return;
        }
        if (!FutexWait(m_Wakeups, 0))
            sched_yield();
    }
}

void LightweightSemaphore::Signal(int32_t count)
{
    if (count <= 0)
        return;
    int32_t before = m_Count.fetch_add(count, std::memory_order_release);
    int32_t sleepers = before < 0 ? -before : 0;
    // With three sleepers and a count of 2, two are woken and m_Count ends at -1.
    int32_t toWake = sleepers < count ? sleepers : count;
    if (toWake == 0)
        return;
    // Posted before the wake call, or a woken thread could find nothing to take and sleep again.
    m_Wakeups.fetch_add(toWake, std::memory_order_release);
    FutexWake(m_Wakeups, toWake);
}
