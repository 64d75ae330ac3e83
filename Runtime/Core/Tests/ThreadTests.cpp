/*
 * Covers the Thread wrapper through its whole life: waiting without a start, running, asking to
 * quit, changing priority, joining, and the failures it reports through the log. Entry functions
 * are plain function pointers that get their state through the user data pointer, so each test
 * fills a struct before calling Run and reads it after the join or an event. Two table tests check
 * the priority and sleep arithmetic without starting a thread. The last test covers the record of
 * the main thread and the answer each thread keeps about it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "Runtime/Core/Tests/LogCapture.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Core/ThreadID.h"

namespace threadtests
{
// A one-shot event with a timeout, so a broken thread fails the test instead of hanging it.
class Event
{
public:
    void Set()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // The flag is never cleared, so a Set that comes before Wait is not lost.
        m_Set = true;
        m_Condition.notify_all();
    }
    bool Wait(int milliseconds = 10000)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        // The predicate covers both an early Set and a spurious wake-up. The result is false when
        // the time runs out with the flag still unset.
        return m_Condition.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_Set; });
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Condition;
    bool m_Set = false;
};

void* ReturnUserDataPlusOne(void* userData)
{
    return static_cast<char*>(userData) + 1;
}

struct QuitLoopState
{
    // Has to be set before Run, because the new thread reads it with its first loop test.
    Thread* thread;
    std::atomic<int> iterations{0};
};

// Spins without sleeping, so it ends only once the quit request is seen; a test that starts it
// must ask for the quit.
void* LoopUntilQuit(void* userData)
{
    QuitLoopState* state = static_cast<QuitLoopState*>(userData);
    while (!state->thread->IsQuitSignaled())
        state->iterations.fetch_add(1);
    return nullptr;
}

struct SelfJoinState
{
    Thread thread;
    Event done;
    SelfJoinState* previous = nullptr;
};
SelfJoinState* g_SelfJoinStates = nullptr;

void* JoinSelf(void* userData)
{
    SelfJoinState* state = static_cast<SelfJoinState*>(userData);
    // Runs on the thread that it waits for. The call has to report the mistake and return, or the
    // event below would never be set.
    state->thread.WaitForExit(false);
    state->done.Set();
    return nullptr;
}


TEST(ThreadTest, WaitForExitOnNeverStartedThreadReturnsAtOnce)
{
    Thread thread;
    thread.WaitForExit(true);
    EXPECT_FALSE(thread.IsRunning());
    // The quit request passed to WaitForExit leaves no trace when there is no running thread to
    // receive it.
    EXPECT_FALSE(thread.IsQuitSignaled());
    EXPECT_EQ(thread.GetPriority(), kNormalPriority);
}

TEST(ThreadTest, RunsEntryWithUserDataAndJoins)
{
    // Static, so the lambda can use them without a capture; a lambda with captures would not
    // convert to the function pointer that Run takes.
    static char data[2];
    static std::atomic<void*> seen{nullptr};
    Thread thread;
    ASSERT_TRUE(thread.Run(
        [](void* userData) -> void* {
            seen = userData;
            return nullptr;
        },
        data, 0, -1));
    thread.WaitForExit();
    EXPECT_EQ(seen.load(), data);
    EXPECT_FALSE(thread.IsRunning());

    // A thread object can run again after its join; the entry's result does not matter.
    ASSERT_TRUE(thread.Run(&ReturnUserDataPlusOne, data, 256 * 1024, 3));
    thread.WaitForExit();
    EXPECT_FALSE(thread.IsRunning());
}

TEST(ThreadTest, QuitRequestEndsPollingThread)
{
    Thread thread;
    QuitLoopState state;
    state.thread = &thread;
    ASSERT_TRUE(thread.Run(&LoopUntilQuit, &state));
    EXPECT_FALSE(thread.IsQuitSignaled());
    thread.WaitForExit(true);
    EXPECT_FALSE(thread.IsRunning());
    // The request stays readable after the join, until the next Run clears it.
    EXPECT_TRUE(thread.IsQuitSignaled());

    // Run clears an old quit request.
    ASSERT_TRUE(thread.Run(&ReturnUserDataPlusOne, nullptr));
    EXPECT_FALSE(thread.IsQuitSignaled());
    thread.WaitForExit();
}

TEST(ThreadTest, SetPriorityOnlyActsOnRunningThread)
{
    Thread thread;
    // Without a running thread the call is ignored, and the value is not kept for a later start
    // either.
    thread.SetPriority(kBelowNormalPriority);
    EXPECT_EQ(thread.GetPriority(), kNormalPriority);

    QuitLoopState state;
    state.thread = &thread;
    ASSERT_TRUE(thread.Run(&LoopUntilQuit, &state));
    LogCapture capture;
    thread.SetPriority(kHighPriority);
    EXPECT_EQ(thread.GetPriority(), kHighPriority);
    thread.SetPriority(kLowPriority);
    EXPECT_EQ(thread.GetPriority(), kLowPriority);
    thread.WaitForExit(true);
    // An empty log shows that neither priority change was reported as an error.
    EXPECT_EQ(capture.All(), "");
}

TEST(ThreadTest, TargetPriorityTable)
{
    struct Case
    {
        int priority, minimum, maximum, creation, expected;
    };
    // Priority 0 gives the minimum, 2 the creation priority and 4 the maximum; 3 and -1 fall back
    // to the minimum. Priority 1 fits minimum + (creation - minimum) / 2 in integer arithmetic: 10
    // + (5 - 10) / 2 is 8, where a plain average of 10 and 5 would give 7.
    const Case cases[] = {
        {0, 1, 99, 50, 1},  {1, 1, 99, 50, 25}, {1, 1, 99, 4, 2}, {1, 10, 99, 5, 8},
        {2, 1, 99, 50, 50}, {4, 1, 99, 50, 99}, {3, 1, 99, 50, 1}, {-1, 1, 99, 50, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NativeThread::TargetPriority(c.priority, c.minimum, c.maximum, c.creation), c.expected)
            << c.priority << " " << c.minimum << " " << c.creation;
}

TEST(ThreadTest, SleepIntervalHasMicrosecondResolution)
{
    struct Case
    {
        double seconds;
        long wholeSeconds, nanoseconds;
    };
    // The fraction is cut to whole microseconds, not rounded: 1.9 microseconds become 1,000
    // nanoseconds. The whole part is rounded down, so -1.25 splits into -2 seconds plus
    // 750,000,000 nanoseconds and the nanoseconds are never negative.
    const Case cases[] = {
        {0.25, 0, 250000000}, {2.0000019, 2, 1000}, {1.5, 1, 500000000}, {0.0, 0, 0},
        // A negative duration keeps a negative whole part, which nanosleep refuses.
        {-0.5, -1, 500000000}, {-1.25, -2, 750000000},
    };
    for (const Case& c : cases)
    {
        timespec interval = Thread::SleepInterval(c.seconds);
        EXPECT_EQ((long)interval.tv_sec, c.wholeSeconds) << c.seconds;
        EXPECT_EQ(interval.tv_nsec, c.nanoseconds) << c.seconds;
    }
    // Returns at once instead of sleeping two seconds.
    Thread::Sleep(-2.0);
}

TEST(ThreadTest, SelfJoinIsReported)
{
    // Never destroyed, not even at exit: the detached thread still touches its
    // Thread after signalling. Earlier states stay reachable through the chain.
    SelfJoinState* fresh = new SelfJoinState;
    fresh->previous = g_SelfJoinStates;
    g_SelfJoinStates = fresh;
    SelfJoinState& state = *fresh;
    state.thread.SetName("Selfish");
    // Starts before Run, because the messages come from the new thread and may be logged before
    // Run returns.
    LogCapture capture;
    ASSERT_TRUE(state.thread.Run(&JoinSelf, &state));
    // Waits for the event instead of joining, since the thread is detached by its attempt to join
    // itself.
    ASSERT_TRUE(state.done.Wait());
    EXPECT_TRUE(capture.Contains("***Thread 'Selfish' tried to join itself!***"));
    EXPECT_TRUE(capture.Contains("Error joining threads: "));
}

TEST(ThreadTest, NewThreadSeesItsOwnHandleFromItsFirstInstruction)
{
    // Self-join detection compares the handle with the calling thread, so
    // the handle must be there before the entry runs, not only once Run returns.
    struct Probe
    {
        Thread thread;
        std::atomic<bool> sawOwnHandle{false};
    };
    int mismatches = 0;
    // A handle stored too late would be missed only when the new thread wins the race, so a single
    // round could pass by luck.
    for (int round = 0; round < 200; ++round)
    {
        Probe probe;
        ASSERT_TRUE(probe.thread.Run(
            [](void* userData) -> void* {
                Probe* probe = static_cast<Probe*>(userData);
                probe->sawOwnHandle = pthread_equal(probe->thread.GetThreadID(), pthread_self()) != 0;
                return nullptr;
            },
            &probe));
        // The probe ends with this round, so the thread has to be joined before its memory goes
        // away.
        probe.thread.WaitForExit();
        mismatches += probe.sawOwnHandle ? 0 : 1;
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(ThreadTest, RefusedThreadIsReportedAndNotRunning)
{
    LogCapture capture;
    Thread thread;
    thread.SetName("Huge");
    // No system can map a stack of 64 TiB.
    EXPECT_FALSE(thread.Run(&ReturnUserDataPlusOne, nullptr, size_t(1) << 46));
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_TRUE(capture.Contains("Failed to create thread 'Huge'"));
    // After a refused start there is nothing to join, and the wait has to return at once.
    thread.WaitForExit();
}

} // namespace threadtests

// Each thread keeps its answer between calls: recording another main thread must change the
// answers of threads that asked before.
TEST(ThreadIDTest, TheMainThreadAnswerFollowsEachNewRecording)
{
    // Makes the calling thread the recorded one, whatever earlier tests left behind.
    SetMainThreadID();
    // This call works out the answer and keeps it for the thread. CurrentThreadIsKnownMainThread
    // only reads what was kept, so it is true only after this one has been asked.
    ASSERT_TRUE(CurrentThreadIsMainThread());
    EXPECT_TRUE(CurrentThreadIsKnownMainThread());
    // Each flag starts as the opposite of what is expected, so a body that did not run would fail
    // the checks.
    bool otherBefore = true, otherKnownBefore = true, otherAfterTakingOver = false, otherKnownAfter = false;
    std::thread other([&] {
        otherBefore = CurrentThreadIsMainThread();
        otherKnownBefore = CurrentThreadIsKnownMainThread();
        // Moves the record to this thread, which outdates the answer the first thread has kept.
        SetMainThreadID();
        otherAfterTakingOver = CurrentThreadIsMainThread();
        otherKnownAfter = CurrentThreadIsKnownMainThread();
    });
    other.join();
    EXPECT_FALSE(otherBefore);
    EXPECT_FALSE(otherKnownBefore);
    EXPECT_TRUE(otherAfterTakingOver);
    EXPECT_TRUE(otherKnownAfter);
    EXPECT_FALSE(CurrentThreadIsKnownMainThread()) << "the kept answer was for the earlier recording";
    EXPECT_FALSE(CurrentThreadIsMainThread());
    // Takes the record back. The thread's last kept answer is the "no" from the line above, and
    // recording alone does not renew it; the full question has to be asked once more.
    SetMainThreadID();
    EXPECT_FALSE(CurrentThreadIsKnownMainThread()) << "not asked since the new recording";
    EXPECT_TRUE(CurrentThreadIsMainThread());
    EXPECT_TRUE(CurrentThreadIsKnownMainThread());
}
