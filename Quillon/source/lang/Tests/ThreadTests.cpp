/*
 * Tests threads, signals and mutexes with real threads. The thread tests share a block of signals
 * and a flag with a worker: the worker reports that it has started, waits for permission, sets the
 * flag and reports the end, so the order of events is fixed by signals and not by sleeps. The
 * death tests run the fatal paths in a child process and match what a listener prints to its
 * stderr.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <thread>

#include "Quillon/source/lang/Log.h"
#include "Quillon/source/lang/Mutex.h"
#include "Quillon/source/lang/Signal.h"
#include "Quillon/source/lang/Thread.h"
#include "Quillon/source/lang/Throwable.h"

namespace {

const uint32_t kLongWait = 10000;  // a limit, not a sleep: the waits return as soon as they are woken

struct Shared
{
    lang::Signal go;
    lang::Signal started;
    lang::Signal done;
    std::atomic<bool> finished{false};
};

// Takes the shared pointer by value, so the signals outlive a test that returns while a detached
// worker is still inside its last call.
void waitForGoThenFinish(std::shared_ptr<Shared> shared)
{
    shared->started.set();
    shared->go.wait();
    shared->finished = true;
    shared->done.set();
}

// A death test matches its pattern against the child's stderr, so log records have to be copied
// there.
class StderrListener : public lang::log::Listener
{
public:
    void onLog(const lang::log::Record& record) override
    {
        std::fprintf(stderr, "%s\n", record.message.c_str());
        // The process is about to be terminated, so nothing may stay in a buffer.
        std::fflush(stderr);
    }
};

}

TEST(LangThread, DetachedThreadRunsOnAfterItsObjectIsGone)
{
    auto shared = std::make_shared<Shared>();
    {
        lang::Thread thread(lang::Functor(&waitForGoThenFinish, shared), false);
        ASSERT_TRUE(shared->started.wait(kLongWait));
    }
    // The worker cannot have passed its wait yet, because go is set only on the next line; the
    // check does not depend on timing.
    EXPECT_FALSE(shared->finished);
    shared->go.set();
    EXPECT_TRUE(shared->done.wait(kLongWait));
}

TEST(LangThread, JoiningDestructorWaitsForTheWork)
{
    auto shared = std::make_shared<Shared>();
    {
        lang::Thread thread(lang::Functor(&waitForGoThenFinish, shared), true);
        ASSERT_TRUE(shared->started.wait(kLongWait));
        EXPECT_TRUE(thread.joinable());
        shared->go.set();
    }
    // No wait is needed: the destructor has joined, so the flag must already be set.
    EXPECT_TRUE(shared->finished);

    lang::Thread joined(lang::Functor([] {}), false);
    joined.join();
    EXPECT_FALSE(joined.joinable());
}

TEST(LangThread, InterruptedWorkEndsQuietly)
{
    auto shared = std::make_shared<Shared>();
    {
        lang::Thread thread(lang::Functor([shared] {
                                // Set before the throw, to prove that the body ran and did not
                                // merely fail to start.
                                shared->finished = true;
                                throw lang::ThreadInterruptedException(lang::Format("stop"));
                            }),
                            true);
    }
    EXPECT_TRUE(shared->finished);
}

TEST(LangThreadDeathTest, OtherExceptionsLogAndEndTheProcess)
{
    // This style runs the test program afresh for the child instead of continuing from a bare
    // fork, which suits statements that start threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            StderrListener listener;
            lang::log::addListener(&listener);
            lang::Thread thread(lang::Functor([] { throw std::runtime_error("boom"); }), true);
        },
        "Unhandled exception, terminating. Exception message: boom");
    // An int is no std::exception, so this takes the catch-all path, which has no message to add.
    EXPECT_DEATH(
        {
            StderrListener listener;
            lang::log::addListener(&listener);
            lang::Thread thread(lang::Functor([] { throw 7; }), true);
        },
        "Unhandled exception, terminating");
}

TEST(LangSignal, ManualResetWakesEveryWaiter)
{
    lang::Signal open(true);
    open.wait();  // returns at once
    EXPECT_TRUE(open.wait(0));

    lang::Signal signal(false);
    std::atomic<int> woken{0};
    lang::Signal allReady;
    std::atomic<int> ready{0};
    std::thread waiters[3];
    for (std::thread& waiter : waiters)
        waiter = std::thread([&] {
            // The third waiter to arrive sees 3 and releases the test. It may not be waiting on
            // the signal yet, but the signal stays set, so a late waiter passes too.
            if (++ready == 3)
                allReady.set();
            signal.wait();
            ++woken;
        });
    ASSERT_TRUE(allReady.wait(kLongWait));
    signal.set();
    for (std::thread& waiter : waiters)
        waiter.join();
    EXPECT_EQ(woken, 3);
    EXPECT_TRUE(signal.wait(0));  // stays set

    signal.reset();
    EXPECT_FALSE(signal.wait(0));
}

TEST(LangSignal, TimedWaitReturnsFalseAfterItsLimitAndTrueWhenSet)
{
    lang::Signal signal;
    EXPECT_FALSE(signal.wait(0));
    EXPECT_FALSE(signal.wait(20));  // a short limit: time-outs must not abort

    std::thread setter([&signal] { signal.set(); });
    EXPECT_TRUE(signal.wait(kLongWait));
    setter.join();
}

TEST(LangMutex, IsRecursiveAndSharedByCopies)
{
    lang::Mutex mutex;
    {
        lang::Mutex::Lock outer(mutex);
        lang::Mutex::Lock inner(mutex);
        // A third hold by the same thread; the unlock below gives back just this one, and the two
        // locks release theirs at the end of the block.
        EXPECT_TRUE(mutex.tryLock());
        mutex.unlock();

        lang::Mutex copy(mutex);
        bool takenElsewhere = true;
        // Tried from another thread, since this one would succeed through recursion even if the
        // copy shares the lock.
        std::thread other([&copy, &takenElsewhere] { takenElsewhere = copy.tryLock(); });
        other.join();
        EXPECT_FALSE(takenElsewhere);
    }
    bool takenAfterwards = false;
    std::thread other([&mutex, &takenAfterwards] {
        takenAfterwards = mutex.tryLock();
        if (takenAfterwards)
            mutex.unlock();
    });
    other.join();
    EXPECT_TRUE(takenAfterwards);
}
