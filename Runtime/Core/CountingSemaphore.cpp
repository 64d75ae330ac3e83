/*
 * Wraps an unnamed POSIX semaphore whose creation can fail: m_Created records whether it exists,
 * so after a failed creation signals and waits report an error and do not touch an uninitialised
 * object.
 */
#include "Runtime/Core/CountingSemaphore.h"

#include <cerrno>

#include "Runtime/Core/SemaphoreErrors.h"

CountingSemaphore::CountingSemaphore()
{
    Create();
}

CountingSemaphore::~CountingSemaphore()
{
    Destroy();
}

void CountingSemaphore::Create()
{
    if (m_Created)
        return;
    if (sem_init(&m_Semaphore, 0, 0) != 0)
    {
        ReportSemaphoreFailure("open", errno);
        return;
    }
    m_Created = true;
}

void CountingSemaphore::Destroy()
{
    if (!m_Created)
        return;
    if (sem_destroy(&m_Semaphore) != 0)
        ReportSemaphoreFailure("close", errno);
    m_Created = false;
}

void CountingSemaphore::Reset()
{
    // Destroy must come first, because Create returns at once while m_Created is set.
    Destroy();
    Create();
}

void CountingSemaphore::Signal()
{
    if (!m_Created)
    {
        ReportSemaphoreFailure("post to", EINVAL);
        return;
    }
    if (sem_post(&m_Semaphore) != 0)
        ReportSemaphoreFailure("post to", errno);
}

bool CountingSemaphore::WaitForSignal()
{
    if (!m_Created)
    {
        ReportSemaphoreFailure("wait on", EINVAL);
        return false;
    }
    while (sem_wait(&m_Semaphore) != 0)
    {
        // A signal handler can interrupt the wait although nothing was posted, so this error alone
        // retries.
        if (errno == EINTR)
            continue;
        ReportSemaphoreFailure("wait on", errno);
        return false;
    }
    return true;
}
