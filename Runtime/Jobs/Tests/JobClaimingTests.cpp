// How jobs are handed out: one claim per job under contention, the search
// over the groups from the last-used one with wrap-around, the workers
// attached to a group, and reuse of a group only once none is attached.
// A scheduler without workers holds jobs placed into its groups until the
// test claims them, so each step runs on its own.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "Runtime/Jobs/JobScheduler.h"
#include "Runtime/Jobs/Tests/JobSchedulerProbe.h"

namespace jobclaimingtests
{
using Probe = JobSchedulerProbe;

void* CountRun(void* userData)
{
    static_cast<std::atomic<int>*>(userData)->fetch_add(1);
    return nullptr;
}

// A scheduler without workers whose groups 0 to 15 are all reserved, with
// jobs placed only where a test asks; every group is waited for at the end.
class JobClaiming : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int g = 0; g < JobScheduler::kGroupCount; ++g)
            ASSERT_EQ(m_Scheduler.BeginGroup(64), g);
    }
    void TearDown() override
    {
        for (int g = 0; g < JobScheduler::kGroupCount; ++g)
        {
            Probe::Group(m_Scheduler, g).attachedWorkers.store(0);
            m_Scheduler.WaitForGroup(g);
        }
    }
    void Place(int group, int count) { Probe::PlaceJobs(m_Scheduler, group, count, &CountRun, &m_Ran); }
    int32_t Next(int group) { return Probe::Group(m_Scheduler, group).NextJobIndex(); }
    int Attached(int group) { return Probe::Group(m_Scheduler, group).attachedWorkers.load(); }
    // Runs and counts off one claimed job.
    void Finish(int group, const JobEntry& job) { Probe::FinishClaimed(m_Scheduler, group, job, 1); }

    JobScheduler m_Scheduler{ 0, JobScheduler::kGroupCount, -1 };
    std::atomic<int> m_Ran{ 0 };
};

TEST_F(JobClaiming, AGroupWithNothingLeftYieldsNothingAndStaysAsItIs)
{
    Place(2, 1);
    JobEntry job{};
    ASSERT_TRUE(Probe::ClaimJobInGroup(m_Scheduler, 2, job));
    Finish(2, job);
    const uint64_t before = Probe::Group(m_Scheduler, 2).nextClaim.load();
    EXPECT_FALSE(Probe::ClaimJobInGroup(m_Scheduler, 2, job));
    EXPECT_EQ(Probe::Group(m_Scheduler, 2).nextClaim.load(), before);
    EXPECT_EQ(m_Ran.load(), 1);
}

TEST_F(JobClaiming, TheLastJobGoesToExactlyOneOfTwoClaimers)
{
    // Each round places one more job and lets two threads race for it.
    const int kRounds = 60;
    for (int round = 0; round < kRounds; ++round)
    {
        Place(0, round + 1);
        std::atomic<int> ready{ 0 };
        std::atomic<int> won{ 0 };
        auto claim = [&] {
            ready.fetch_add(1);
            while (ready.load() < 2)
                std::this_thread::yield();
            JobEntry job{};
            if (Probe::ClaimJobInGroup(m_Scheduler, 0, job))
            {
                won.fetch_add(1);
                Finish(0, job);
            }
        };
        std::thread a(claim), b(claim);
        a.join();
        b.join();
        ASSERT_EQ(won.load(), 1) << "round " << round;
        ASSERT_EQ(Next(0), round + 1) << "one past the job handed out";
    }
    EXPECT_EQ(m_Ran.load(), kRounds);
}

TEST_F(JobClaiming, UnderContentionEveryJobIsHandedOutOnce)
{
    const int kJobs = 60;
    Place(4, kJobs);
    auto claimAll = [&] {
        JobEntry job{};
        while (Probe::ClaimJobInGroup(m_Scheduler, 4, job))
            Finish(4, job);
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(claimAll);
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(m_Ran.load(), kJobs);
    EXPECT_EQ(Next(4), kJobs);
}

TEST_F(JobClaiming, TheSearchStartsAtTheLastUsedGroupAndWrapsAround)
{
    struct Case
    {
        int lastUsed;
        std::vector<int> withJobs;
        int found;
    };
    const Case cases[] = {
        { 14, { 3 }, 3 },     // tries 14, 15, 0, 1, 2, 3
        { 14, { 1, 3 }, 1 },  // past the end it goes on from 0
        { 14, { 15, 3 }, 15 },
        { 3, { 3, 15 }, 3 },  // the last-used group first
        { 0, { 15 }, 15 },
    };
    for (const Case& c : cases)
    {
        for (int group : c.withJobs)
            Place(group, Next(group) + 1);
        Probe::SetActiveGroup(m_Scheduler, c.lastUsed);
        int current = -1;
        JobEntry job{};
        ASSERT_TRUE(Probe::SearchForJob(m_Scheduler, current, job)) << c.lastUsed;
        EXPECT_EQ(current, c.found) << c.lastUsed;
        EXPECT_EQ(Probe::ActiveGroup(m_Scheduler), c.found);
        EXPECT_EQ(Attached(c.found), 1);
        Finish(c.found, job);
        // Leave nothing behind for the next case.
        for (int group : c.withJobs)
            while (Probe::ClaimJobInGroup(m_Scheduler, group, job))
                Finish(group, job);
        Probe::Group(m_Scheduler, c.found).attachedWorkers.store(0);
    }
}

TEST_F(JobClaiming, AttachedCountsFollowTheWorkerFromGroupToGroup)
{
    Place(3, 1);
    Place(7, 1);
    Probe::SetActiveGroup(m_Scheduler, 3);
    int current = -1;
    JobEntry job{};
    ASSERT_TRUE(Probe::SearchForJob(m_Scheduler, current, job));
    Finish(3, job);
    EXPECT_EQ(current, 3);
    EXPECT_EQ(Attached(3), 1);

    // Its next search lowers the group it leaves, whatever it finds.
    ASSERT_TRUE(Probe::SearchForJob(m_Scheduler, current, job));
    Finish(7, job);
    EXPECT_EQ(current, 7);
    EXPECT_EQ(Attached(3), 0);
    EXPECT_EQ(Attached(7), 1);
    EXPECT_EQ(Probe::ActiveGroup(m_Scheduler), 7);

    // Nothing anywhere: detached, the last-used group kept.
    EXPECT_FALSE(Probe::SearchForJob(m_Scheduler, current, job));
    EXPECT_EQ(current, -1);
    EXPECT_EQ(Attached(7), 0);
    EXPECT_EQ(Probe::ActiveGroup(m_Scheduler), 7);
}

TEST_F(JobClaiming, TheFastPathTakesOnlyFromTheLastUsedGroupAndLeavesTheCounts)
{
    Place(5, 3);
    Place(6, 1);
    Probe::SetActiveGroup(m_Scheduler, 5);
    JobEntry job{};
    EXPECT_FALSE(Probe::TakeFromCurrentGroup(m_Scheduler, -1, job)) << "a detached worker searches";
    EXPECT_FALSE(Probe::TakeFromCurrentGroup(m_Scheduler, 6, job)) << "group 6 is not the last used";

    int current = -1;
    ASSERT_TRUE(Probe::SearchForJob(m_Scheduler, current, job));
    Finish(5, job);
    ASSERT_EQ(current, 5);
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_TRUE(Probe::TakeFromCurrentGroup(m_Scheduler, current, job));
        Finish(5, job);
    }
    EXPECT_FALSE(Probe::TakeFromCurrentGroup(m_Scheduler, current, job)) << "group 5 ran dry";
    EXPECT_EQ(Attached(5), 1);
    EXPECT_EQ(Probe::ActiveGroup(m_Scheduler), 5);
    EXPECT_EQ(m_Ran.load(), 3);
}

// Reuse needs the group free and, on the first pass, no worker attached; the
// second pass takes a free group and waits until its workers have left.
TEST(JobGroupReuse, AGroupIsResetOnlyOnceNoWorkerIsAttached)
{
    JobScheduler scheduler(0, JobScheduler::kGroupCount, -1);
    for (int g = 0; g < JobScheduler::kGroupCount; ++g)
        Probe::Group(scheduler, g).attachedWorkers.store(g == 9 ? 0 : 1);
    const int group = scheduler.BeginGroup(4);
    EXPECT_EQ(group, 9) << "the first free group without workers";
    scheduler.WaitForGroup(group);

    Probe::Group(scheduler, 9).attachedWorkers.store(1);
    std::future<int> begun = std::async(std::launch::async, [&] { return scheduler.BeginGroup(4); });
    EXPECT_EQ(begun.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout)
        << "every free group has a worker attached";
    Probe::Group(scheduler, 0).attachedWorkers.store(0);
    ASSERT_EQ(begun.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(begun.get(), 0);
    EXPECT_EQ(Probe::Group(scheduler, 0).NextJobIndex(), 0);
    EXPECT_EQ(Probe::Group(scheduler, 0).jobCount.load(), 0);
    scheduler.WaitForGroup(0);
}
}
