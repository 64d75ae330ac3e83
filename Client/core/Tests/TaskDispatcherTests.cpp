#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Client/core/TaskDispatcher.h"
#include "Quillon/source/lang/Ptr.h"
#include "Quillon/source/lang/Signal.h"
#include "TestSupport/QuillonLog/LogCollector.h"
#include "TestSupport/WaitFor.h"

using svc::TaskDispatcher;

namespace {

const uint32_t kWaitMillis = 20000;

// Jobs that note which job ran on which thread, in order.
class RunLog
{
public:
    void note(int job)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back(job);
        m_threads.push_back(std::this_thread::get_id());
    }
    std::vector<int> jobs()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_jobs;
    }
    std::vector<std::thread::id> threads()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_threads;
    }

private:
    std::mutex m_mutex;
    std::vector<int> m_jobs;
    std::vector<std::thread::id> m_threads;
};

}

TEST(TaskDispatcher, JobsOfTheOneWorkerFormRunInOrderOnOneThreadThatStays)
{
    RunLog runs;
    lang::Signal done;
    lang::Ptr<TaskDispatcher> dispatcher = new TaskDispatcher(true, false);
    EXPECT_EQ(dispatcher->getThreadCount(), 0u);
    for (int job = 1; job <= 3; ++job)
        dispatcher->enqueue([&runs, job]() { runs.note(job); });
    dispatcher->enqueue([&done]() { done.set(); });
    ASSERT_TRUE(done.wait(kWaitMillis));

    EXPECT_EQ(runs.jobs(), (std::vector<int>{1, 2, 3}));
    const std::vector<std::thread::id> threads = runs.threads();
    EXPECT_EQ(threads[0], threads[1]);
    EXPECT_EQ(threads[1], threads[2]);
    EXPECT_NE(threads[0], std::this_thread::get_id());
    EXPECT_EQ(dispatcher->getThreadCount(), 1u);
}

TEST(TaskDispatcher, SixteenJobsStartSixteenWorkersOfWhichOneStays)
{
    lang::Signal gate;
    std::atomic<int> finished(0);
    lang::Ptr<TaskDispatcher> dispatcher = new TaskDispatcher(true, false, 16, 1);
    for (int i = 0; i < 16; ++i)
        dispatcher->enqueue([&gate, &finished]() {
            gate.wait();
            ++finished;
        });
    EXPECT_EQ(dispatcher->getThreadCount(), 16u);
    gate.set();
    EXPECT_TRUE(testsupport::WaitFor([&]() { return finished == 16 && dispatcher->getThreadCount() == 1; }));
    // The one that stays takes the next job.
    lang::Signal ran;
    dispatcher->enqueue([&ran]() { ran.set(); });
    EXPECT_TRUE(ran.wait(kWaitMillis));
    EXPECT_LE(dispatcher->getThreadCount(), 2u);
}

TEST(TaskDispatcher, AThrowingJobIsLoggedOnceAndTheNextRuns)
{
    testsupport::LogCollector log;
    lang::Signal ran;
    lang::Ptr<TaskDispatcher> dispatcher = new TaskDispatcher(true, false);
    dispatcher->enqueue([]() { throw std::runtime_error("boom"); });
    // Not a std::exception: still the job's end, not the process's.
    dispatcher->enqueue([]() { throw 7; });
    dispatcher->enqueue([&ran]() { ran.set(); });
    ASSERT_TRUE(ran.wait(kWaitMillis));
    dispatcher = nullptr;

    std::vector<std::string> messages;
    for (const testsupport::LoggedRecord& record : log.records())
    {
        if (record.tag != "TaskDispatcher")
            continue;
        messages.push_back(record.message);
        EXPECT_EQ(record.function, "doJob");
        EXPECT_EQ(record.level, lang::log::Warning);
    }
    EXPECT_EQ(messages, (std::vector<std::string>{"Got exception: boom", "Got exception: not a std::exception"}));
}

TEST(TaskDispatcher, CancelPendingLetsTheRunningJobFinishAndDropsTheRest)
{
    lang::Signal started;
    lang::Signal gate;
    std::atomic<int> ran(0);
    lang::Ptr<TaskDispatcher> dispatcher = new TaskDispatcher(true, false);
    dispatcher->enqueue([&]() {
        started.set();
        gate.wait();
        ++ran;
    });
    ASSERT_TRUE(started.wait(kWaitMillis));
    dispatcher->enqueue([&ran]() { ran += 10; });
    dispatcher->enqueue([&ran]() { ran += 100; });
    EXPECT_EQ(dispatcher->getPendingCount(), 2u);
    dispatcher->cancelPending();
    EXPECT_EQ(dispatcher->getPendingCount(), 0u);
    gate.set();
    dispatcher->shutdown();
    EXPECT_EQ(ran, 1);
}

// Jobs queued while the one worker is busy are taken together: they still
// run in order, count as pending until they start, and a cancel in the middle
// drops the rest of them.
TEST(TaskDispatcher, JobsQueuedBehindABusyWorkerRunInOrderAndACancelDropsTheirRest)
{
    for (bool cancelInMiddle : {false, true})
    {
        SCOPED_TRACE(cancelInMiddle ? "cancel in the middle" : "run to the end");
        RunLog runs;
        lang::Signal firstStarted, firstGate, secondStarted, secondGate;
        lang::Ptr<TaskDispatcher> dispatcher = new TaskDispatcher(true, false);
        dispatcher->enqueue([&]() {
            firstStarted.set();
            firstGate.wait();
            runs.note(1);
        });
        ASSERT_TRUE(firstStarted.wait(kWaitMillis));
        dispatcher->enqueue([&]() {
            secondStarted.set();
            secondGate.wait();
            runs.note(2);
        });
        for (int job = 3; job <= 6; ++job)
            dispatcher->enqueue([&runs, job]() { runs.note(job); });
        EXPECT_EQ(dispatcher->getPendingCount(), 5u);
        firstGate.set();
        ASSERT_TRUE(secondStarted.wait(kWaitMillis));
        EXPECT_EQ(dispatcher->getPendingCount(), 4u);
        if (cancelInMiddle)
        {
            dispatcher->cancelPending();
            EXPECT_EQ(dispatcher->getPendingCount(), 0u);
        }
        dispatcher->enqueue([&runs]() { runs.note(7); });
        secondGate.set();
        dispatcher->shutdown();
        EXPECT_EQ(runs.jobs(), cancelInMiddle ? (std::vector<int>{1, 2, 7}) : (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
        EXPECT_EQ(dispatcher->getPendingCount(), 0u);
    }
}

TEST(TaskDispatcher, ShutdownRunsTheQueueEmptyThenIgnoresNewJobs)
{
    lang::Signal gate;
    std::atomic<int> ran(0);
    lang::Ptr<TaskDispatcher> dispatcher = new TaskDispatcher(true, false, 4, 1);
    dispatcher->enqueue([&]() {
        gate.wait();
        ++ran;
    });
    for (int i = 0; i < 20; ++i)
        dispatcher->enqueue([&ran]() { ++ran; });
    std::thread opener([&gate]() { gate.set(); });
    dispatcher->shutdown();
    opener.join();
    EXPECT_EQ(ran, 21);
    EXPECT_EQ(dispatcher->getThreadCount(), 0u);

    dispatcher->enqueue([&ran]() { ++ran; });
    EXPECT_EQ(dispatcher->getPendingCount(), 0u);
    dispatcher->shutdown();
    EXPECT_EQ(ran, 21);
}

TEST(TaskDispatcher, DestroyingWithoutWaitingReturnsWhileAJobRunsAndTheQueueStillRuns)
{
    lang::Signal started;
    lang::Signal gate;
    lang::Signal lastRan;
    std::atomic<int> ran(0);
    {
        lang::Ptr<TaskDispatcher> dispatcher = new TaskDispatcher(false, false);
        dispatcher->enqueue([&]() {
            started.set();
            gate.wait();
            ++ran;
        });
        dispatcher->enqueue([&ran]() { ++ran; });
        dispatcher->enqueue([&]() {
            ++ran;
            lastRan.set();
        });
        ASSERT_TRUE(started.wait(kWaitMillis));
        // The gate is still shut: a destructor that waited would never return.
    }
    EXPECT_EQ(ran, 0);
    gate.set();
    ASSERT_TRUE(lastRan.wait(kWaitMillis));
    EXPECT_EQ(ran, 3);
}

TEST(TaskDispatcher, DestroyingWithCancelDropsTheQueue)
{
    lang::Signal started;
    lang::Signal gate;
    lang::Signal dropped;
    std::atomic<int> ran(0);
    std::thread opener;
    {
        lang::Ptr<TaskDispatcher> dispatcher = new TaskDispatcher(true, true);
        dispatcher->enqueue([&]() {
            started.set();
            gate.wait();
            ++ran;
        });
        // The queued job's capture goes when the job does: the gate opens only then.
        std::shared_ptr<void> marker(nullptr, [&dropped](void*) { dropped.set(); });
        dispatcher->enqueue([&ran, marker]() { ran += 10; });
        marker.reset();
        ASSERT_TRUE(started.wait(kWaitMillis));
        opener = std::thread([&]() {
            EXPECT_TRUE(dropped.wait(kWaitMillis));
            gate.set();
        });
    }
    opener.join();
    EXPECT_EQ(ran, 1);
}

TEST(TaskDispatcher, EightProducersWhileJobsRunLoseAndRepeatNothing)
{
    const int kProducers = 8;
    const int kJobsEach = 2000;
    for (size_t maxThreads : {1u, 16u})
    {
        std::vector<std::atomic<int>> counts(kProducers * kJobsEach);
        {
            lang::Ptr<TaskDispatcher> dispatcher = new TaskDispatcher(true, false, maxThreads, 1);
            std::vector<std::thread> producers;
            for (int p = 0; p < kProducers; ++p)
                producers.emplace_back([&, p]() {
                    for (int j = 0; j < kJobsEach; ++j)
                    {
                        const int slot = p * kJobsEach + j;
                        dispatcher->enqueue([&counts, slot]() { counts[slot].fetch_add(1); });
                    }
                });
            for (std::thread& producer : producers)
                producer.join();
        }
        for (size_t slot = 0; slot < counts.size(); ++slot)
            ASSERT_EQ(counts[slot].load(), 1) << "job " << slot << " of " << maxThreads << " workers";
    }
}
