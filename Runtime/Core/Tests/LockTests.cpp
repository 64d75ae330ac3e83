/*
 * Tests the mutexes and semaphores with real threads. Exclusion is shown by counting with a plain
 * variable under the lock, and sleeping and waking by a waiter thread that sets an atomic flag
 * once it gets through. A shared helper bombards a waiting thread with signals to prove that an
 * interrupted wait resumes instead of returning. Several tests would hang in a join, not fail an
 * expectation, if a wake-up were lost.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <vector>
#include <ctime>
#include <thread>

#include "Runtime/Core/AdaptiveMutex.h"
#include "Runtime/Core/CountingSemaphore.h"
#include "Runtime/Core/LightweightSemaphore.h"
#include "Runtime/Core/Mutex.h"
#include "Runtime/Core/Semaphore.h"
#include "Runtime/Core/Tests/LogCapture.h"

// Reads the private state of AdaptiveMutex, so a test can tell that a waiter has really marked the
// lock for sleeping instead of guessing with a delay.
struct AdaptiveMutexProbe
{
    static bool HasSleepers(AdaptiveMutex& mutex) { return mutex.m_State.load() == AdaptiveMutex::kLockedWithSleepers; }
};

namespace locktests
{
// Atomic because the handler adds to it on the interrupted thread while the sending thread polls
// it.
std::atomic<int> g_InterruptsHandled{0};

void CountInterrupt(int)
{
    g_InterruptsHandled.fetch_add(1);
}

// Interrupts the thread until it has handled a number of signals; any of them
// that lands inside a semaphore wait makes that wait fail with EINTR.
void InterruptRepeatedly(std::thread& target, const std::atomic<bool>& targetPassed)
{
    struct sigaction action = {};
    action.sa_handler = &CountInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: interrupted waits return EINTR
    struct sigaction previous;
    sigaction(SIGUSR1, &action, &previous);

    g_InterruptsHandled = 0;
    timespec pace = {0, 1000000};
    // Counts signals handled, not sent, because a SIGUSR1 that arrives while one is pending is
    // merged with it. The loop ends after 20 handled signals, when the target gets through, or
    // after 5000 rounds of at least 1 ms each, so it can't run forever.
    for (int round = 0; round < 5000 && g_InterruptsHandled.load() < 20 && !targetPassed.load(); ++round)
    {
        pthread_kill(target.native_handle(), SIGUSR1);
        nanosleep(&pace, nullptr);
    }
    // A signal still pending under the default action would end the process:
    // ignoring the signal first discards it.
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGUSR1, &ignore, nullptr);
    // Restored last, once nothing is pending, so later tests find the disposition they had before.
    sigaction(SIGUSR1, &previous, nullptr);
}


TEST(MutexTest, IsRecursiveAndIsLockedIgnoresOwnHolds)
{
    Mutex mutex;
    mutex.Lock();
    EXPECT_TRUE(mutex.TryLock());
    // The owner gets false although it holds the lock twice: IsLocked tells of holds by other
    // threads only. That is why the checks that expect true run on a second thread.
    EXPECT_FALSE(mutex.IsLocked());

    bool otherCouldLock = true;
    bool otherSawLocked = false;
    std::thread other([&] {
        otherCouldLock = mutex.TryLock();
        otherSawLocked = mutex.IsLocked();
    });
    other.join();
    EXPECT_FALSE(otherCouldLock);
    EXPECT_TRUE(otherSawLocked);

    // Two unlocks, one for Lock and one for the successful TryLock. With a single one the thread
    // started below would still see the mutex as locked.
    mutex.Unlock();
    mutex.Unlock();
    std::thread after([&] { otherSawLocked = mutex.IsLocked(); });
    after.join();
    EXPECT_FALSE(otherSawLocked);
}

// A thread that takes the lock, notes that it did and lets go.
template <class Lock>
std::thread StartWaiter(Lock& mutex, std::atomic<bool>& acquired)
{
    // The flag is set between Lock and Unlock, so seeing it true means the waiter did hold the
    // lock. Both references must outlive the thread, so callers join it before their locals go.
    return std::thread([&mutex, &acquired] {
        mutex.Lock();
        acquired = true;
        mutex.Unlock();
    });
}

// The waiter finds the lock held twice: only the second unlock lets it in,
// and it is woken from its sleep then.
TEST(MutexTest, WaiterGetsARecursiveHoldOnlyAtTheLastUnlock)
{
    Mutex mutex;
    mutex.Lock();
    mutex.Lock();
    std::atomic<bool> acquired{false};
    std::thread waiter = StartWaiter(mutex, acquired);
    // The pause gives the waiter time to reach the lock. A slow start can't make the test fail,
    // since the flag stays false either way.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(acquired.load());
    mutex.Unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(acquired.load());
    EXPECT_FALSE(mutex.IsLocked());
    mutex.Unlock();
    waiter.join();
    EXPECT_TRUE(acquired.load());
    std::thread([&] { EXPECT_FALSE(mutex.IsLocked()); }).join();
}

// Three threads count under the lock; any count lost shows a lock that let
// two in at once.
template <class Lock>
long CountUnderLock(Lock& mutex)
{
    long counter = 0;
    auto work = [&] {
        for (int i = 0; i < 20000; ++i)
        {
            typename Lock::AutoLock lock(mutex);
            // Deliberately a plain read followed by a write: two threads inside at once can both
            // read 5 and both store 6, which loses a count. Three threads of 20000 rounds must end
            // at exactly 60000.
            counter = counter + 1;
        }
    };
    std::thread a(work), b(work), c(work);
    a.join();
    b.join();
    c.join();
    return counter;
}

TEST(MutexTest, AutoLockExcludesOtherThreads)
{
    Mutex mutex;
    EXPECT_EQ(CountUnderLock(mutex), 60000);
}

TEST(SemaphoreTest, PairsActAsLock)
{
    Semaphore semaphore;
    long counter = 0;
    auto work = [&] {
        for (int i = 0; i < 20000; ++i)
        {
            // A fresh semaphore admits one wait, so it starts out as an unlocked lock. ASSERT_TRUE
            // returns from the lambda only; a failed wait ends that thread early and leaves the
            // total short of 80000.
            ASSERT_TRUE(semaphore.WaitForSignal());
            counter = counter + 1;
            semaphore.Signal();
        }
    };
    std::thread a(work), b(work), c(work), d(work);
    a.join();
    b.join();
    c.join();
    d.join();
    EXPECT_EQ(counter, 80000);
}

TEST(SemaphoreTest, InterruptedWaitKeepsWaitingForSignal)
{
    Semaphore semaphore;
    // Uses up that first admission, so the waiter below has to block until Signal.
    ASSERT_TRUE(semaphore.WaitForSignal()); // a fresh semaphore admits one wait
    std::atomic<bool> passed{false};
    std::atomic<bool> result{false};
    std::thread waiter([&] {
        result = semaphore.WaitForSignal();
        passed = true;
    });
    InterruptRepeatedly(waiter, passed);
    // Still false after the signals: a wait that returned on EINTR would have set it, and would
    // have ended the helper's loop early.
    EXPECT_FALSE(passed.load());
    semaphore.Signal();
    waiter.join();
    EXPECT_TRUE(passed.load());
    EXPECT_TRUE(result.load());
}

TEST(CountingSemaphoreTest, EverySignalAdmitsOneWait)
{
    CountingSemaphore semaphore;
    // Signals given with nobody waiting are kept and counted: three of them let three waits
    // through without blocking.
    for (int i = 0; i < 3; ++i)
        semaphore.Signal();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(semaphore.WaitForSignal());

    std::atomic<int> consumed{0};
    std::thread consumer([&] {
        for (int i = 0; i < 1000; ++i)
            if (semaphore.WaitForSignal())
                consumed.fetch_add(1);
    });
    // Signals may run far ahead of the consumer or fall behind it. Each one must admit exactly one
    // wait; if one were lost, the join below would never return.
    for (int i = 0; i < 1000; ++i)
        semaphore.Signal();
    consumer.join();
    EXPECT_EQ(consumed.load(), 1000);
}

// A wait that signals interrupt goes on; only the signal ends it.
template <class Wait, class Signal>
void ExpectInterruptedWaitKeepsWaiting(Wait wait, Signal signal)
{
    std::atomic<bool> passed{false};
    std::thread waiter([&] {
        wait();
        passed = true;
    });
    InterruptRepeatedly(waiter, passed);
    EXPECT_FALSE(passed.load());
    signal();
    waiter.join();
    EXPECT_TRUE(passed.load());
}

TEST(CountingSemaphoreTest, InterruptedWaitKeepsWaitingForSignal)
{
    CountingSemaphore semaphore;
    ExpectInterruptedWaitKeepsWaiting([&] { EXPECT_TRUE(semaphore.WaitForSignal()); }, [&] { semaphore.Signal(); });
}

TEST(CountingSemaphoreTest, FailedOperationsAreReportedNotTakenAsSignals)
{
    // Installed before the failing calls, so their messages are collected here.
    LogCapture capture;
    CountingSemaphore semaphore;
    semaphore.Signal();
    semaphore.Destroy();
    // Waiting on the destroyed semaphore returns false instead of blocking, and both operations
    // log errno 22, which is EINVAL. The signal given before Destroy doesn't let this wait
    // succeed.
    EXPECT_FALSE(semaphore.WaitForSignal());
    semaphore.Signal();
    EXPECT_TRUE(capture.Contains("Failed to wait on a semaphore (errno:22)\n"));
    EXPECT_TRUE(capture.Contains("Failed to post to a semaphore (errno:22)\n"));

    // Reset makes it usable again, with the earlier signal gone.
    semaphore.Reset();
    semaphore.Signal();
    EXPECT_TRUE(semaphore.WaitForSignal());
}

TEST(LightweightSemaphoreTest, CountsGivenBeforehandAreTakenWithoutWaiting)
{
    LightweightSemaphore semaphore;
    EXPECT_FALSE(semaphore.TryWait());
    semaphore.Signal(3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(semaphore.TryWait()) << i;
    EXPECT_FALSE(semaphore.TryWait());
    semaphore.Signal(2);
    semaphore.Wait();
    // Takes a single count like the call before it: of the two given, none is left for the TryWait
    // that follows.
    semaphore.Wait(10);
    EXPECT_FALSE(semaphore.TryWait());
}

TEST(LightweightSemaphoreTest, OneSignalWakesExactlyAsManySleepersAsItCounts)
{
    LightweightSemaphore semaphore;
    // Guards passed, which the sleepers increase and the test thread reads; the semaphore under
    // test is not relied on for that.
    std::mutex mutex;
    std::condition_variable changed;
    int passed = 0;
    std::vector<std::thread> sleepers;
    for (int i = 0; i < 4; ++i)
    {
        sleepers.emplace_back([&] {
            semaphore.Wait();
            std::lock_guard<std::mutex> lock(mutex);
            ++passed;
            changed.notify_all();
        });
    }
    // Waits for at least the given count, for up to 20 seconds, so a missing wake-up shows as a
    // failed expectation here. The predicate also covers sleepers that passed before this wait
    // began.
    auto passedReaches = [&](int count) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(20), [&] { return passed >= count; });
    };
    // Some threads may not have gone to sleep yet. The outcome is the same, since a late one takes
    // a count that is still there: 3 of 4 pass.
    semaphore.Signal(3);
    EXPECT_TRUE(passedReaches(3));
    // The fourth still waits: no count is left for it.
    EXPECT_FALSE(semaphore.TryWait());
    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(passed, 3);
    }
    // Releases the last thread, without which the joins would block.
    semaphore.Signal(1);
    EXPECT_TRUE(passedReaches(4));
    for (std::thread& sleeper : sleepers)
        sleeper.join();
    EXPECT_FALSE(semaphore.TryWait());
}

TEST(LightweightSemaphoreTest, InterruptedSleepKeepsWaitingForSignal)
{
    LightweightSemaphore semaphore;
    ExpectInterruptedWaitKeepsWaiting([&] { semaphore.Wait(); }, [&] { semaphore.Signal(); });
}

TEST(AdaptiveMutexTest, WaiterThatSleepsIsWokenByTheUnlock)
{
    AdaptiveMutex mutex;
    mutex.Lock();
    std::atomic<bool> acquired{false};
    std::thread waiter = StartWaiter(mutex, acquired);
    // Held past the waiter's spin: it goes to sleep and marks the lock.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Polls the real state because the length of the spin isn't known here; the deadline keeps a
    // waiter that never sleeps from stalling the test.
    while (!AdaptiveMutexProbe::HasSleepers(mutex) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_TRUE(AdaptiveMutexProbe::HasSleepers(mutex));
    EXPECT_FALSE(acquired.load());
    mutex.Unlock();
    waiter.join();
    EXPECT_TRUE(acquired.load());
    // Succeeds only if the waiter's own unlock left the mutex free after the sleeping state.
    EXPECT_TRUE(mutex.TryLock());
    mutex.Unlock();
}

TEST(AdaptiveMutexTest, ExcludesOtherThreads)
{
    AdaptiveMutex mutex;
    EXPECT_EQ(CountUnderLock(mutex), 60000);
    EXPECT_TRUE(mutex.TryLock());
    // Tried from another thread while this one holds the lock. The temporary thread is joined
    // before Unlock runs, so it can't find the mutex free.
    std::thread([&] { EXPECT_FALSE(mutex.TryLock()); }).join();
    mutex.Unlock();
}

} // namespace locktests
