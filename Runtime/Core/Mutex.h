#pragma once
// A recursive lock: the owning thread may lock again; each lock needs its unlock.
// Taking and releasing a free lock is inline and makes no call into the
// system; a thread that finds it held sleeps in the kernel until it is let go.

#include <atomic>
#include <cstdint>
#include <pthread.h>

class Mutex
{
public:
    Mutex() = default;
    ~Mutex() = default;
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void Lock()
    {
        const uintptr_t self = CallingThread();
        if (m_Owner.load(std::memory_order_relaxed) == self)
        {
            ++m_Depth;
            return;
        }
        int32_t expected = kUnlocked;
        if (!m_State.compare_exchange_strong(expected, kLocked, std::memory_order_acquire,
                                             std::memory_order_relaxed))
            LockContended();
        TakeOwnership(self);
    }

    void Unlock()
    {
        if (--m_Depth != 0)
            return;
        m_Owner.store(0, std::memory_order_relaxed);
        if (m_State.exchange(kUnlocked, std::memory_order_release) == kLockedWithSleepers)
            WakeOne();
    }

    // True when acquired.
    bool TryLock();
    // True when another thread holds it; the caller's own holds do not count.
    bool IsLocked();

    // Holds the mutex for the lifetime of the object.
    class AutoLock
    {
    public:
        explicit AutoLock(Mutex& mutex) : m_Mutex(mutex) { m_Mutex.Lock(); }
        ~AutoLock() { m_Mutex.Unlock(); }
        AutoLock(const AutoLock&) = delete;
        AutoLock& operator=(const AutoLock&) = delete;

    private:
        Mutex& m_Mutex;
    };

private:
    static constexpr int32_t kUnlocked = 0;
    static constexpr int32_t kLocked = 1;
    static constexpr int32_t kLockedWithSleepers = 2;

    // Never 0 for a running thread.
    static uintptr_t CallingThread() { return static_cast<uintptr_t>(pthread_self()); }

    void TakeOwnership(uintptr_t self)
    {
        m_Owner.store(self, std::memory_order_relaxed);
        m_Depth = 1;
    }
    void LockContended();
    void WakeOne();

    std::atomic<int32_t> m_State{kUnlocked};
    // Written only by the holder: a thread reads its own ID here only while it holds the lock.
    std::atomic<uintptr_t> m_Owner{0};
    // The holder's count of locks not yet unlocked.
    uint32_t m_Depth = 0;
};
