#pragma once
// A plain (not recursive) lock for short critical sections. A thread that
// finds it taken keeps trying for a while (up to kSpinMicroseconds) before
// it sleeps, since the holder is likely to let go within a few hundred
// cycles; so the kernel is asked to sleep or wake a thread only when a
// holder keeps the lock for long (or is preempted).

#include <atomic>
#include <cstdint>

class AdaptiveMutex
{
public:
    static constexpr uint32_t kSpinMicroseconds = 20;

    AdaptiveMutex() = default;
    AdaptiveMutex(const AdaptiveMutex&) = delete;
    AdaptiveMutex& operator=(const AdaptiveMutex&) = delete;

    void Lock()
    {
        int32_t expected = kUnlocked;
        if (!m_State.compare_exchange_strong(expected, kLocked, std::memory_order_acquire,
                                             std::memory_order_relaxed))
            LockContended();
    }

    void Unlock()
    {
        if (m_State.exchange(kUnlocked, std::memory_order_release) == kLockedWithSleepers)
            WakeOne();
    }

    bool TryLock()
    {
        int32_t expected = kUnlocked;
        return m_State.compare_exchange_strong(expected, kLocked, std::memory_order_acquire,
                                               std::memory_order_relaxed);
    }

    class AutoLock
    {
    public:
        explicit AutoLock(AdaptiveMutex& mutex) : m_Mutex(mutex) { m_Mutex.Lock(); }
        ~AutoLock() { m_Mutex.Unlock(); }
        AutoLock(const AutoLock&) = delete;
        AutoLock& operator=(const AutoLock&) = delete;

    private:
        AdaptiveMutex& m_Mutex;
    };

private:
    // Tests see whether a thread sleeps on the lock.
    friend struct AdaptiveMutexProbe;

    static constexpr int32_t kUnlocked = 0;
    static constexpr int32_t kLocked = 1;
    static constexpr int32_t kLockedWithSleepers = 2;

    void LockContended();
    void WakeOne();

    std::atomic<int32_t> m_State{kUnlocked};
};
