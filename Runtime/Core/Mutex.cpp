#include "Runtime/Core/Mutex.h"

#include <sched.h>

#include "Runtime/Core/Futex.h"

void Mutex::LockContended()
{
    // Asleep until let go: whoever unlocks sees the sleepers' mark and wakes
    // one. A thread woken takes the lock with the mark set, since others may sleep.
    while (m_State.exchange(kLockedWithSleepers, std::memory_order_acquire) != kUnlocked)
    {
        if (!FutexWait(m_State, kLockedWithSleepers))
            sched_yield();
    }
}

void Mutex::WakeOne()
{
    FutexWake(m_State, 1);
}

bool Mutex::TryLock()
{
    const uintptr_t self = CallingThread();
    if (m_Owner.load(std::memory_order_relaxed) == self)
    {
        ++m_Depth;
        return true;
    }
    int32_t expected = kUnlocked;
    if (!m_State.compare_exchange_strong(expected, kLocked, std::memory_order_acquire, std::memory_order_relaxed))
        return false;
    TakeOwnership(self);
    return true;
}

bool Mutex::IsLocked()
{
    if (m_Owner.load(std::memory_order_relaxed) == CallingThread())
        return false;
    return m_State.load(std::memory_order_relaxed) != kUnlocked;
}
