// The scheduler's lock when a semaphore wait fails. The system's sem_wait is
// replaced in this test program by one that can be told to fail on the
// calling thread; every other wait goes to the real one.

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <semaphore.h>

#include "Runtime/Core/Semaphore.h"
#include "Runtime/Core/Tests/LogCapture.h"
#include "Runtime/Jobs/JobScheduler.h"

namespace jobschedulerlocktests
{
thread_local bool t_FailSemaphoreWaits = false;

void* CountRun(void* userData)
{
    static_cast<std::atomic<int>*>(userData)->fetch_add(1);
    return nullptr;
}
}

extern "C" int sem_wait(sem_t* semaphore)
{
    if (jobschedulerlocktests::t_FailSemaphoreWaits)
    {
        errno = EINVAL;
        return -1;
    }
    typedef int (*SemWait)(sem_t*);
    static SemWait real = reinterpret_cast<SemWait>(dlsym(RTLD_NEXT, "sem_wait"));
    return real(semaphore);
}

struct JobSchedulerLockProbe
{
    static Semaphore& Lock(JobScheduler& scheduler) { return scheduler.m_Lock; }
};

namespace jobschedulerlocktests
{
TEST(JobSchedulerLockTest, FailedWaitIsNeverTakenAsHoldingTheLock)
{
    JobScheduler scheduler(1, JobScheduler::kGroupCount, -1);
    Semaphore& lock = JobSchedulerLockProbe::Lock(scheduler);
    LogCapture capture;

    // Another holder has the lock, so reserving a group must wait on it.
    ASSERT_TRUE(lock.WaitForSignal());
    t_FailSemaphoreWaits = true;
    int group = scheduler.BeginGroup(4);
    t_FailSemaphoreWaits = false;
    EXPECT_EQ(group, -1);
    EXPECT_TRUE(capture.Contains("Failed to wait on a semaphore (errno:22)\n"));
    EXPECT_FALSE(capture.Contains("too many job groups"));
    lock.Signal();

    // The lock is still balanced: the scheduler works, and every group is free.
    std::atomic<int> runs{0};
    int groups[JobScheduler::kGroupCount];
    for (int& each : groups)
    {
        each = scheduler.BeginGroup(8);
        ASSERT_GE(each, 0);
        for (int i = 0; i < 8; ++i)
            ASSERT_TRUE(scheduler.SubmitJob(each, &CountRun, &runs, nullptr));
    }
    for (int each : groups)
        scheduler.WaitForGroup(each);
    EXPECT_EQ(runs.load(), 8 * JobScheduler::kGroupCount);
}
}
