#include "Runtime/Core/AdaptiveMutex.h"

#include <sched.h>

#include "Runtime/Core/Futex.h"
#include "Runtime/Core/SpinWait.h"

void AdaptiveMutex::LockContended()
{
    // Watch the word without writing it until it looks free: the holder
    // keeps its cache line meanwhile.
    SpinWait spin(kSpinMicroseconds);
    while (spin.Spin())
    {
        int32_t state = m_State.load(std::memory_order_relaxed);
        if (state == kUnlocked && m_State.compare_exchange_weak(state, kLocked, std::memory_order_acquire,
                                                                 std::memory_order_relaxed))
            return;
    }
    // Asleep from here: whoever unlocks sees the sleepers' mark and wakes one.
    // A thread woken takes the lock with the mark set, since others may sleep.
    while (m_State.exchange(kLockedWithSleepers, std::memory_order_acquire) != kUnlocked)
    {
        if (!FutexWait(m_State, kLockedWithSleepers))
            sched_yield();
    }
}

void AdaptiveMutex::WakeOne()
{
    FutexWake(m_State, 1);
}
