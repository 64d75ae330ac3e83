/*
 * Drives JobScheduler through its public calls: BeginGroup reserves a group, SubmitJob fills it,
 * WaitForGroup ends it, and atomic counters passed as job data show how often the jobs ran. Gates
 * hold a job on a thread where a test must know who is busy. Captured log lines confirm refusals,
 * and a count of the process's threads confirms when workers start and that they are joined. Tests
 * of the global scheduler pair CreateJobScheduler with DestroyJobScheduler, since it is shared by
 * the whole process. The signal handler and processor mask that two tests change are process or
 * thread state too, so those tests put them back at their end.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <sched.h>
#include <thread>
#include <vector>

#include "Runtime/Core/Tests/LogCapture.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Jobs/JobScheduler.h"

namespace jobtests
{
// A one-way latch. The flag is never cleared, so an Open that comes before WaitOpen is not lost,
// and several threads may wait on the same gate.
class Gate
{
public:
    void Open()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Open = true;
        // Notified with the mutex still held: a waiter cannot return, and perhaps destroy the
        // gate, until notify_all is done with the condition.
        m_Condition.notify_all();
    }
    bool WaitOpen()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        // The predicate ignores spurious wakeups. False means the gate was still closed after 20
        // seconds, which turns a stuck scheduler into a failed assertion instead of a hang.
        return m_Condition.wait_for(lock, std::chrono::seconds(20), [this] { return m_Open; });
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Condition;
    bool m_Open = false;
};

// Returns its own argument, so a test can tell from the stored result which job wrote it.
void* CountRun(void* userData)
{
    static_cast<std::atomic<int>*>(userData)->fetch_add(1);
    return userData;
}

// Handshake with a running job: the job opens `started`, the test opens `release`. It lives on the
// test's stack, so the group must be waited before it goes out of scope.
struct BlockingJob
{
    Gate started;
    Gate release;
};

void* RunBlockingJob(void* userData)
{
    BlockingJob* job = static_cast<BlockingJob*>(userData);
    job->started.Open();
    // The result is ignored on purpose of the flow: after the gate's 20 seconds the job ends
    // anyway and gives its thread back.
    job->release.WaitOpen();
    return nullptr;
}

struct ThreadRecordingJob
{
    ThreadID ranOn;
};

// The plain write needs no lock because the test reads `ranOn` only after WaitForGroup has
// returned.
void* RecordThread(void* userData)
{
    static_cast<ThreadRecordingJob*>(userData)->ranOn = CurrentThreadID();
    return nullptr;
}

// Atomic because the handler adds to it on the interrupted thread while the test thread polls it.
std::atomic<int> g_Interrupts{0};
void CountSignal(int)
{
    g_Interrupts.fetch_add(1);
}


TEST(JobSchedulerTest, WithoutWorkersJobsRunInline)
{
    // Zero workers leaves only the calling thread, so the count and the result are checked right
    // after SubmitJob, before any wait.
    JobScheduler scheduler(0, JobScheduler::kGroupCount, -1);
    EXPECT_EQ(scheduler.GetWorkerCount(), 0);
    for (int round = 0; round < 40; ++round)
    {
        std::atomic<int> runs{0};
        void* result = nullptr;
        int group = scheduler.BeginGroup(1);
        ASSERT_GE(group, 0);
        EXPECT_TRUE(scheduler.SubmitJob(group, &CountRun, &runs, &result));
        EXPECT_EQ(runs.load(), 1);
        EXPECT_EQ(result, &runs);
        scheduler.WaitForGroup(group);
    }
}

TEST(JobSchedulerTest, EveryJobRunsOnceAndStoresItsResult)
{
    JobScheduler scheduler(2, JobScheduler::kGroupCount, -1);
    // A counter and a result slot per job: a job run twice, or a result stored in another job's
    // slot, shows up at its own index.
    std::atomic<int> runs[8] = {};
    void* results[8] = {};
    int group = scheduler.BeginGroup(8);
    ASSERT_GE(group, 0);
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(scheduler.SubmitJob(group, &CountRun, &runs[i], &results[i]));
    scheduler.WaitForGroup(group);
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(runs[i].load(), 1) << i;
        EXPECT_EQ(results[i], &runs[i]) << i;
    }

    // An empty group is waited at once and freed.
    for (int round = 0; round < 40; ++round)
    {
        int empty = scheduler.BeginGroup(0);
        ASSERT_GE(empty, 0);
        scheduler.WaitForGroup(empty);
    }
}

TEST(JobSchedulerTest, ManyGroupsFromSeveralThreadsRunEachJobOnce)
{
    JobScheduler scheduler(3, JobScheduler::kGroupCount, -1);
    const int kSubmitters = 4;
    const int kRounds = 150;
    const int kJobsPerGroup = 37;
    std::vector<std::atomic<int>> runs(kSubmitters * kRounds * kJobsPerGroup);
    // Counted rather than asserted, since ASSERT in the lambda would only return from that lambda
    // and leave the test going.
    std::atomic<int> failures{0};

    std::vector<std::thread> submitters;
    for (int s = 0; s < kSubmitters; ++s)
    {
        submitters.emplace_back([&, s] {
            for (int round = 0; round < kRounds; ++round)
            {
                int group = scheduler.BeginGroup(kJobsPerGroup);
                if (group < 0)
                {
                    failures++;
                    continue;
                }
                // Gives each group its own stretch of counters. Submitter 1 in round 2 starts at
                // (1 * 150 + 2) * 37 = 5624 and uses 5624 to 5660; the next round starts at 5661.
                int base = (s * kRounds + round) * kJobsPerGroup;
                for (int j = 0; j < kJobsPerGroup; ++j)
                    if (!scheduler.SubmitJob(group, &CountRun, &runs[base + j], nullptr))
                        failures++;
                scheduler.WaitForGroup(group);
                // Every job of the group has finished when the wait returns.
                for (int j = 0; j < kJobsPerGroup; ++j)
                    if (runs[base + j].load() != 1)
                        failures++;
            }
        });
    }
    for (std::thread& t : submitters)
        t.join();

    EXPECT_EQ(failures.load(), 0);
    // Looks again once all submitters are joined, to catch a job that ran a second time after its
    // group's own check.
    for (size_t i = 0; i < runs.size(); ++i)
        ASSERT_EQ(runs[i].load(), 1) << i;
}

TEST(JobSchedulerTest, RepeatedGroupsRunEveryJobOnceWhileWorkersAndWaiterMeet)
{
    // Short jobs in quick succession: the waiter and the workers take jobs
    // from the two ends of each group and meet somewhere in it.
    // Many small groups in a row let a worker that began a claim in one
    // reservation of a group try to finish it in the next.
    struct Case
    {
        int workers, rounds, maxJobs;
    };
    LogCapture capture;
    for (Case c : {Case{1, 1000, 256}, Case{3, 1000, 256}, Case{7, 1000, 256}, Case{7, 20000, 16}})
    {
        const int workers = c.workers;
        JobScheduler scheduler(workers, JobScheduler::kGroupCount, -1);
        // Sized for the largest maxJobs, 256, and reused by every round of the case.
        std::vector<std::atomic<int>> runs(256);
        for (int round = 0; round < c.rounds; ++round)
        {
            // Stays within 1 to maxJobs: round 7 with 256 gives 1 + 259 % 256 = 4 jobs. As 37
            // shares no factor with 256 or 16, every size comes up once in each maxJobs rounds.
            int jobs = 1 + (round * 37) % c.maxJobs;
            int group = scheduler.BeginGroup(jobs);
            ASSERT_GE(group, 0) << workers << " workers, round " << round;
            for (int i = 0; i < jobs; ++i)
                scheduler.SubmitJob(group, &CountRun, &runs[i], nullptr);
            scheduler.WaitForGroup(group);
            // Reads and clears in one step, ready for the next round. A run that comes late is
            // left in the counter and makes a later check of that index fail.
            for (int i = 0; i < jobs; ++i)
                ASSERT_EQ(runs[i].exchange(0), 1) << workers << " workers, round " << round << ", job " << i;
        }
    }
    // Checked after the loop, when each case's scheduler has been destroyed, so messages from its
    // shutdown would count as well.
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(JobSchedulerTest, WaitingThreadRunsJobsTheWorkersCannotTake)
{
    JobScheduler scheduler(1, JobScheduler::kGroupCount, -1);
    BlockingJob blocker;
    int blockedGroup = -1;
    std::thread owner([&] {
        blockedGroup = scheduler.BeginGroup(1);
        scheduler.SubmitJob(blockedGroup, &RunBlockingJob, &blocker, nullptr);
        // The only worker takes the blocker; the owner then helps only its own group.
        blocker.started.WaitOpen();
        // Waiting any earlier could let the owner run the blocker itself, leaving the worker free
        // to take the other group's jobs.
        scheduler.WaitForGroup(blockedGroup);
    });
    // The ten jobs must not be submitted until the worker is held, or it might run some of them.
    ASSERT_TRUE(blocker.started.WaitOpen());

    ThreadRecordingJob jobs[10];
    int group = scheduler.BeginGroup(10);
    for (ThreadRecordingJob& job : jobs)
        scheduler.SubmitJob(group, &RecordThread, &job, nullptr);
    scheduler.WaitForGroup(group);

    // Opened only after the ten jobs are done; this also lets the owner's wait finish so it can be
    // joined.
    blocker.release.Open();
    owner.join();
    for (const ThreadRecordingJob& job : jobs)
        EXPECT_TRUE(pthread_equal(job.ranOn, CurrentThreadID()));
}

TEST(JobSchedulerTest, BadGroupsAreRefused)
{
    LogCapture capture;
    JobScheduler scheduler(1, JobScheduler::kGroupCount, -1);
    int groups[JobScheduler::kGroupCount];
    for (int& group : groups)
    {
        group = scheduler.BeginGroup(1);
        ASSERT_GE(group, 0);
    }
    // With all kGroupCount groups reserved, one more request must fail with -1 rather than wait
    // for a free one.
    EXPECT_EQ(scheduler.BeginGroup(1), -1);
    EXPECT_TRUE(capture.Contains("JobScheduler: too many job groups"));

    std::atomic<int> runs{0};
    // Starts as a non-null value so that a refused call that clears the slot is noticed; the run
    // counter covers a job that ran after all.
    void* result = &runs;
    // The two indices just outside the valid range, 0 to kGroupCount - 1.
    EXPECT_FALSE(scheduler.SubmitJob(-1, &CountRun, &runs, &result));
    EXPECT_FALSE(scheduler.SubmitJob(JobScheduler::kGroupCount, &CountRun, &runs, &result));
    scheduler.WaitForGroup(-1);
    EXPECT_EQ(runs.load(), 0);
    EXPECT_EQ(result, &runs);
    EXPECT_TRUE(capture.Contains("Invalid job group ID"));

    // These groups reserved one job each but received none, and waiting on them must still return.
    for (int group : groups)
        scheduler.WaitForGroup(group);
    // A group that was waited is free again and refuses new jobs until reserved.
    EXPECT_FALSE(scheduler.SubmitJob(groups[0], &CountRun, &runs, nullptr));
    // Waiting on it again is refused instead of sleeping forever, and leaves it free.
    size_t linesBefore = capture.Lines().size();
    scheduler.WaitForGroup(groups[0]);
    std::vector<LogCapture::Line> lines = capture.Lines();
    ASSERT_EQ(lines.size(), linesBefore + 1);
    EXPECT_NE(lines.back().text.find("Invalid job group ID"), std::string::npos);
    // Reserving the full number again shows that neither the refused submit nor the refused wait
    // used up a group.
    for (int round = 0; round < JobScheduler::kGroupCount; ++round)
        EXPECT_GE(scheduler.BeginGroup(1), 0) << round;
}

TEST(JobSchedulerTest, SubmittingMoreThanReservedRunsExtraJobsInline)
{
    LogCapture capture;
    JobScheduler scheduler(2, JobScheduler::kGroupCount, -1);
    // 300 jobs against a reservation of 2: the other 298 must still be accepted and run once.
    std::atomic<int> runs[300] = {};
    int group = scheduler.BeginGroup(2);
    for (std::atomic<int>& run : runs)
        EXPECT_TRUE(scheduler.SubmitJob(group, &CountRun, &run, nullptr));
    scheduler.WaitForGroup(group);
    for (std::atomic<int>& run : runs)
        EXPECT_EQ(run.load(), 1);
    EXPECT_TRUE(capture.Contains("JobScheduler: more jobs submitted than the group reserved"));
}

TEST(JobSchedulerTest, InterruptedWaitDoesNotEndTheGroupEarly)
{
    // The zeroed flags leave out SA_RESTART, so a handled signal makes a blocking semaphore wait
    // return with EINTR instead of resuming unnoticed.
    struct sigaction action = {};
    action.sa_handler = &CountSignal;
    sigemptyset(&action.sa_mask);
    struct sigaction previous;
    sigaction(SIGUSR2, &action, &previous);

    JobScheduler scheduler(1, JobScheduler::kGroupCount, -1);
    BlockingJob blocker;
    std::atomic<bool> waitReturned{false};
    std::thread owner([&] {
        int group = scheduler.BeginGroup(1);
        scheduler.SubmitJob(group, &RunBlockingJob, &blocker, nullptr);
        // Let the worker take the job so the owner sleeps on the group's completion.
        blocker.started.WaitOpen();
        scheduler.WaitForGroup(group);
        waitReturned = true;
    });
    ASSERT_TRUE(blocker.started.WaitOpen());

    g_Interrupts = 0;
    // One millisecond between signals. 5000 rounds take about 5 seconds, well below the 20 after
    // which the blocking job would end by itself.
    timespec pace = {0, 1000000};
    // Counts signals handled, not sent, because pending signals of the same number merge into one.
    // A wait that returned too early ends the loop at once.
    for (int round = 0; round < 5000 && g_Interrupts.load() < 20 && !waitReturned.load(); ++round)
    {
        // Aimed at the owner's thread; a signal sent to the process could be handled by another
        // thread and leave the wait undisturbed.
        pthread_kill(owner.native_handle(), SIGUSR2);
        nanosleep(&pace, nullptr);
    }
    // Must come before the release, after which the wait may rightly return.
    EXPECT_FALSE(waitReturned.load());
    blocker.release.Open();
    owner.join();
    EXPECT_TRUE(waitReturned.load());
    // Restored only after the join: a signal still pending for the owner would otherwise meet the
    // old action, which by default ends the process.
    sigaction(SIGUSR2, &previous, nullptr);
}

// Linux lists one directory per live thread here. Callers compare against an earlier count, since
// the test program may have threads of its own.
size_t CountThreadsOfTheProcess()
{
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        count += entry.is_directory() ? 1 : 0;
    return count;
}

// The first worker starts the others: a scheduler ended while it is still at
// it must join every worker that was started, and run jobs with all of them.
TEST(JobSchedulerTest, ASchedulerEndedRightAfterItsStartLeavesNoWorkerBehind)
{
    const size_t threadsBefore = CountThreadsOfTheProcess();
    for (int round = 0; round < 20; ++round)
    {
        JobScheduler scheduler(8, JobScheduler::kGroupCount, -1);
        // Odd rounds destroy the scheduler straight after construction; even rounds give it 64
        // jobs first.
        if (round % 2 == 1)
            continue;
        std::atomic<int> runs{0};
        int group = scheduler.BeginGroup(64);
        for (int i = 0; i < 64; ++i)
            ASSERT_TRUE(scheduler.SubmitJob(group, &CountRun, &runs, nullptr));
        scheduler.WaitForGroup(group);
        EXPECT_EQ(runs.load(), 64);
    }
    EXPECT_EQ(CountThreadsOfTheProcess(), threadsBefore);
}

// A process that never runs jobs never makes the workers' threads; the first
// group starts them, and its jobs run on them.
TEST(JobSchedulerTest, TheGlobalSchedulersWorkersStartWithItsFirstGroup)
{
    const size_t threadsBefore = CountThreadsOfTheProcess();
    CreateJobScheduler(3);
    EXPECT_EQ(CountThreadsOfTheProcess(), threadsBefore);

    BlockingJob job;
    const int group = GetJobScheduler().BeginGroup(1);
    ASSERT_TRUE(GetJobScheduler().SubmitJob(group, &RunBlockingJob, &job, nullptr));
    // Before anyone waits for the group only a worker can run the job.
    EXPECT_TRUE(job.started.WaitOpen());
    // Opened before the wait, which would otherwise last until the job's own timeout.
    job.release.Open();
    GetJobScheduler().WaitForGroup(group);
    DestroyJobScheduler();
    EXPECT_EQ(CountThreadsOfTheProcess(), threadsBefore);
}

TEST(JobSchedulerTest, GlobalSchedulerLifecycle)
{
    CreateJobScheduler();
    std::atomic<int> runs{0};
    int group = GetJobScheduler().BeginGroup(1);
    GetJobScheduler().SubmitJob(group, &CountRun, &runs, nullptr);
    GetJobScheduler().WaitForGroup(group);
    EXPECT_EQ(runs.load(), 1);
    // Only an upper bound, as the default count depends on the machine's processors.
    EXPECT_LE(GetJobScheduler().GetWorkerCount(), JobScheduler::kMaxWorkers);
    DestroyJobScheduler();
}

// The parent's workers do not come along into a forked child.
TEST(JobSchedulerTest, AForkedChildRunsJobsOnWorkersOfItsOwnAndEndsOnlyThose)
{
    CreateJobScheduler(2);
    // The forked child gets a copy of this pointer and uses it to tell its own scheduler from the
    // inherited one.
    const JobScheduler* parents = &GetJobScheduler();
    // The fast style runs the statement directly in the forked child, which therefore starts with
    // the parent's scheduler pointer in its memory.
    GTEST_FLAG_SET(death_test_style, "fast");
    // The child reports through its exit code alone: 0 needs a scheduler of its own, 16 runs and
    // no scheduler left after the destroy; anything else gives 1.
    EXPECT_EXIT(
        {
            CreateJobScheduler(2);
            std::atomic<int> runs{0};
            const int group = GetJobScheduler().BeginGroup(16);
            for (int i = 0; i < 16; ++i)
                GetJobScheduler().SubmitJob(group, &CountRun, &runs, nullptr);
            GetJobScheduler().WaitForGroup(group);
            const bool own = &GetJobScheduler() != parents;
            DestroyJobScheduler();
            std::exit(own && runs.load() == 16 && !IsJobSchedulerCreated() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // The child destroyed its scheduler in its own copy of memory, so the parent's must be
    // unchanged.
    EXPECT_EQ(&GetJobScheduler(), parents);
    DestroyJobScheduler();
}

// Pinned to two processors, the process gets one worker beside the thread that waits.
TEST(JobSchedulerTest, TheGlobalSchedulerCountsOnlyTheProcessorsItMayRunOn)
{
    cpu_set_t original;
    ASSERT_EQ(sched_getaffinity(0, sizeof original, &original), 0);
    std::vector<int> allowed;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &original))
            allowed.push_back(cpu);
    // With two processors or fewer, the narrowed mask would give the same count as the full one
    // and prove nothing.
    if (allowed.size() < 3)
        GTEST_SKIP() << "needs three processors to tell two from all";
    cpu_set_t two;
    CPU_ZERO(&two);
    CPU_SET(allowed[0], &two);
    CPU_SET(allowed[1], &two);
    // Applies to the calling thread, and threads it creates afterwards inherit the mask.
    ASSERT_EQ(sched_setaffinity(0, sizeof two, &two), 0);
    CreateJobScheduler();
    // Kept for later: no check runs while the mask is narrowed, so a failure cannot return early
    // and leave it narrowed for the following tests.
    const int workers = GetJobScheduler().GetWorkerCount();
    std::atomic<int> runs{0};
    int group = GetJobScheduler().BeginGroup(1);
    GetJobScheduler().SubmitJob(group, &CountRun, &runs, nullptr);
    GetJobScheduler().WaitForGroup(group);
    DestroyJobScheduler();
    ASSERT_EQ(sched_setaffinity(0, sizeof original, &original), 0);
    EXPECT_EQ(workers, 1);
    EXPECT_EQ(runs.load(), 1);
}

} // namespace jobtests
