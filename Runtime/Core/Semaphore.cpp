/*
 * Counts claims in an atomic and uses the kernel semaphore only under contention: a claimant that
 * finds another one sleeps, and a signal that leaves claims behind posts once.
 */
#include "Runtime/Core/Semaphore.h"

#include <cerrno>

#include "Runtime/Core/SemaphoreErrors.h"

Semaphore::Semaphore()
{
    if (sem_init(&m_Semaphore, 0, 0) != 0)
        ReportSemaphoreFailure("open", errno);
    else
        m_Created = true;
}

Semaphore::~Semaphore()
{
    if (m_Created && sem_destroy(&m_Semaphore) != 0)
        ReportSemaphoreFailure("close", errno);
}

bool Semaphore::WaitForSignal()
{
    if (m_Counter.fetch_add(1, std::memory_order_acq_rel) + 1 == 1)
        return true;

    while (sem_wait(&m_Semaphore) != 0)
    {
        if (errno == EINTR)
            continue;
        ReportSemaphoreFailure("wait on", errno);
        // Take our claim back so the counter stays balanced.
        m_Counter.fetch_sub(1, std::memory_order_acq_rel);
        return false;
    }
    return true;
}

void Semaphore::Signal()
{
    // With one holder and one waiter the counter falls from 2 to 1, so a post is due.
    if (m_Counter.fetch_sub(1, std::memory_order_acq_rel) - 1 == 0)
        return;
    if (sem_post(&m_Semaphore) != 0)
        ReportSemaphoreFailure("post to", errno);
}
