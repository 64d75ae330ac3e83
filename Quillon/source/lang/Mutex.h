#pragma once
// A recursive mutex. Copies share one underlying mutex.

#include "Quillon/source/lang/Ptr.h"

namespace lang {

class Mutex
{
public:
    class MutexImpl;

    Mutex();
    Mutex(const Mutex& other);
    Mutex& operator=(const Mutex& other);
    ~Mutex();

    void lock();
    void unlock();
    // True when the mutex was free (or held by the caller) and is now held.
    bool tryLock();

    // Locks for the scope.
    class Lock
    {
    public:
        explicit Lock(Mutex& mutex) : m_mutex(&mutex) { m_mutex->lock(); }
        ~Lock() { m_mutex->unlock(); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        Mutex* m_mutex;
    };

private:
    Ptr<MutexImpl> m_impl;
};

}
