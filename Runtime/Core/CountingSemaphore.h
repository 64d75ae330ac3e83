#pragma once
// A plain counting semaphore: count starts at 0; the kernel wakes blocked
// waiters in arrival order, though a thread arriving just as a signal is
// posted may take it first. Reset discards pending signals.

#include <semaphore.h>

class CountingSemaphore
{
public:
    CountingSemaphore();
    ~CountingSemaphore();
    CountingSemaphore(const CountingSemaphore&) = delete;
    CountingSemaphore& operator=(const CountingSemaphore&) = delete;

    void Create();
    void Destroy();
    void Reset();
    void Signal();
    // Returns false (and logs) when the wait failed; the caller must not
    // take that as a signal.
    bool WaitForSignal();

private:
    sem_t m_Semaphore;
    bool m_Created = false;
};
