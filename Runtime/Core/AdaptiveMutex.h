#pragma once
// A plain (not recursive) lock for short critical sections: a thread that
// finds it taken spins a little before it sleeps, since the holder is
// likely to let go within a few hundred cycles.

#include <pthread.h>

class AdaptiveMutex
{
public:
    AdaptiveMutex();
    ~AdaptiveMutex();
    AdaptiveMutex(const AdaptiveMutex&) = delete;
    AdaptiveMutex& operator=(const AdaptiveMutex&) = delete;

    void Lock() { pthread_mutex_lock(&m_Mutex); }
    void Unlock() { pthread_mutex_unlock(&m_Mutex); }
    bool TryLock() { return pthread_mutex_trylock(&m_Mutex) == 0; }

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
    pthread_mutex_t m_Mutex;
};
