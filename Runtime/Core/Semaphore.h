#pragma once
// A lock-like counting semaphore. A fresh one admits one WaitForSignal
// without blocking; used in pairs (wait, then signal) it is a lock whose
// uncontended path is one atomic operation.

#include <atomic>
#include <semaphore.h>

class Semaphore
{
public:
    Semaphore();
    ~Semaphore();
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    // Returns false (and logs) when the wait failed; the caller must not
    // take that as a signal.
    bool WaitForSignal();
    void Signal();

private:
    std::atomic<int> m_Counter{0};
    sem_t m_Semaphore;
    bool m_Created = false;
};
