// How the scheduler wakes sleeping workers: only as many as there are jobs,
// the submitter waking one and the woken waking the rest, all before anyone
// waits for the group.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "Runtime/Jobs/JobScheduler.h"
#include "Runtime/Jobs/Tests/JobSchedulerProbe.h"

namespace jobschedulerwaketests
{
constexpr auto kTimeout = std::chrono::seconds(20);

// Workers that finish their spin go to sleep; waits (with a timeout) until
// the given number of them sleeps.
bool WaitForIdleWorkers(JobScheduler& scheduler, int count)
{
    auto deadline = std::chrono::steady_clock::now() + kTimeout;
    while (JobSchedulerProbe::IdleWorkers(scheduler) != count)
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

// Jobs that each wait until `expected` of them run at the same time, and
// until the test releases them.
class Rendezvous
{
public:
    explicit Rendezvous(int expected) : m_Expected(expected) {}

    static void* Run(void* userData)
    {
        Rendezvous* rendezvous = static_cast<Rendezvous*>(userData);
        std::unique_lock<std::mutex> lock(rendezvous->m_Mutex);
        rendezvous->m_Arrived++;
        rendezvous->m_Changed.notify_all();
        rendezvous->m_Changed.wait_for(lock, kTimeout, [rendezvous] { return rendezvous->m_Released; });
        return nullptr;
    }

    bool WaitUntilAllArrived()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        return m_Changed.wait_for(lock, kTimeout, [this] { return m_Arrived == m_Expected; });
    }

    int Arrived()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Arrived;
    }

    void Release()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Released = true;
        m_Changed.notify_all();
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    int m_Expected;
    int m_Arrived = 0;
    bool m_Released = false;
};

TEST(JobSchedulerWakeTest, OneJobWakesOneSleepingWorker)
{
    JobScheduler scheduler(3, JobScheduler::kGroupCount, -1);
    ASSERT_TRUE(WaitForIdleWorkers(scheduler, 3));

    Rendezvous job(1);
    int group = scheduler.BeginGroup(1);
    ASSERT_TRUE(scheduler.SubmitJob(group, &Rendezvous::Run, &job, nullptr));
    // A worker runs it before anyone waits for the group.
    ASSERT_TRUE(job.WaitUntilAllArrived());
    // Nothing else to do: the other two sleep (one woken in a race goes
    // back to sleep after its spin).
    EXPECT_TRUE(WaitForIdleWorkers(scheduler, 2));
    job.Release();
    scheduler.WaitForGroup(group);
}

TEST(JobSchedulerWakeTest, WokenWorkersWakeAsManyMoreAsTheJobsNeed)
{
    for (int jobs : {2, 3})
    {
        JobScheduler scheduler(3, JobScheduler::kGroupCount, -1);
        ASSERT_TRUE(WaitForIdleWorkers(scheduler, 3));

        // Each job waits for the others: they only finish if `jobs` workers
        // run them at the same time, all before the wait.
        Rendezvous rendezvous(jobs);
        int group = scheduler.BeginGroup(jobs);
        for (int i = 0; i < jobs; ++i)
            ASSERT_TRUE(scheduler.SubmitJob(group, &Rendezvous::Run, &rendezvous, nullptr));
        EXPECT_TRUE(rendezvous.WaitUntilAllArrived()) << jobs << " jobs, " << rendezvous.Arrived() << " ran";
        EXPECT_TRUE(WaitForIdleWorkers(scheduler, 3 - jobs));
        rendezvous.Release();
        scheduler.WaitForGroup(group);
    }
}
}
