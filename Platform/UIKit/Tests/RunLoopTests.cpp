/*
 * Drives a run loop and a display link over a headless backend and checks in which order, and at
 * what time, timers, posted tasks, backend events and refreshes arrive. The fixtures start a
 * backend on virtual time and hand it to the loop; a test then calls RunOnce turn by turn and
 * reads what the callbacks recorded. The display link fixture adds a 60 Hz link whose ticks are
 * stored as loop times and compared as whole refreshes. Two further tests build a backend of their
 * own, one on real time to count wake-ups and one on a stepped clock.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "Platform/UIKit/DisplayLink.h"
#include "Platform/UIKit/HeadlessBackend.h"
#include "Platform/UIKit/RunLoop.h"

namespace
{
uikit::HeadlessBackend::Options VirtualTime(double refreshRate = 0.0)
{
    uikit::HeadlessBackend::Options options;
    options.virtualTime = true;
    options.refreshRate = refreshRate;
    options.handleSignals = false;
    return options;
}

class RunLoopTest : public ::testing::Test
{
protected:
    // The loop is constructed with the backend, so m_Backend has to stay declared before m_Loop. A
    // failed start is reported with EXPECT because the fatal ASSERT macros cannot be used in a
    // constructor.
    explicit RunLoopTest(double refreshRate = 0.0) : m_Backend(VirtualTime(refreshRate)), m_Loop(m_Backend)
    {
        std::string error;
        EXPECT_TRUE(m_Backend.Start(error)) << error;
    }

    uikit::HeadlessBackend m_Backend;
    uikit::RunLoop m_Loop;
    std::vector<std::string> m_Order;
};

TEST_F(RunLoopTest, DelayedTasksRunOnALaterTurnInDueOrder)
{
    m_Loop.PerformAfterDelay([&] { m_Order.push_back("late"); }, 0.5);
    // The inner task has no delay either, yet it is added while a turn is running and has to wait
    // for the next one; otherwise a task that keeps adding itself could hold a turn forever.
    m_Loop.PerformAfterDelay([&] {
        m_Order.push_back("zero");
        m_Loop.PerformAfterDelay([&] { m_Order.push_back("from inside"); }, 0.0);
    }, 0.0);
    m_Loop.RunOnce();
    EXPECT_EQ(m_Order, (std::vector<std::string>{"zero"}));
    m_Loop.RunOnce();
    EXPECT_EQ(m_Order, (std::vector<std::string>{"zero", "from inside"}));
    // Nothing else is due: the loop waits (virtually) for the half second.
    m_Loop.RunOnce();
    EXPECT_EQ(m_Order.back(), "late");
    EXPECT_GE(m_Loop.Now(), 0.5);
}

TEST_F(RunLoopTest, TasksPostedFromAnotherThreadRunOnTheLoopsThread)
{
    // A default-constructed id stands for no thread, so the comparison also fails if the task
    // never ran.
    std::thread::id ranOn;
    std::thread poster([&] { m_Loop.Post([&] { ranOn = std::this_thread::get_id(); }); });
    poster.join();
    m_Loop.RunOnce();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(RunLoopTest, QueuedSystemEventsReachTheHandlerBeforeTasks)
{
    m_Loop.SetEventHandler([&](const uikit::BackendEvent& event) {
        m_Order.push_back(event.type == uikit::BackendEvent::kFocusLost ? "focus lost" : "other");
    });
    // Posted before the event is queued, so the expected order cannot come from the order of
    // arrival.
    m_Loop.Post([&] { m_Order.push_back("task"); });
    uikit::BackendEvent event;
    event.type = uikit::BackendEvent::kFocusLost;
    m_Backend.QueueEvent(event);
    m_Loop.RunOnce();
    EXPECT_EQ(m_Order, (std::vector<std::string>{"focus lost", "task"}));
}

// A backend on real time that counts its wake-ups.
class CountingBackend : public uikit::HeadlessBackend
{
public:
    // Options() calls the static function below, which hides the base's type of that name; being
    // static, it can run before the base is constructed.
    CountingBackend() : uikit::HeadlessBackend(Options()) {}
    // Counts first, then passes the call on, since the base's wake-up is what ends the wait.
    void Wake() override
    {
        ++wakes;
        uikit::HeadlessBackend::Wake();
    }
    std::atomic<int> wakes{0};

private:
    static uikit::HeadlessBackend::Options Options()
    {
        uikit::HeadlessBackend::Options options;
        options.handleSignals = false;
        return options;
    }
};

TEST(RunLoopWakeTest, APostFromAnotherThreadEndsTheLoopsWaitAndOneFromItsOwnTurnNeedsNoWake)
{
    CountingBackend backend;
    std::string error;
    ASSERT_TRUE(backend.Start(error)) << error;
    uikit::RunLoop loop(backend);
    // A deadline far off, so that only the wake-up can end the first wait soon.
    bool timedOut = false;
    loop.PerformAfterDelay([&] { timedOut = true; }, 10.0);
    std::vector<std::string> order;
    std::thread poster([&] {
        // Gives the loop's thread time to enter its wait before the post arrives.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        loop.Post([&] {
            order.push_back("from another thread");
            loop.Post([&] { order.push_back("from the loop's own turn"); });
        });
    });
    const auto start = std::chrono::steady_clock::now();
    loop.RunOnce();
    // The poster may still be inside Post when the turn ends, so the count is read only after the
    // join.
    poster.join();
    EXPECT_EQ(order, (std::vector<std::string>{"from another thread"}));
    EXPECT_EQ(backend.wakes.load(), 1);
    // The loop's own post is taken on the next turn without a wake-up and without waiting.
    loop.RunOnce();
    EXPECT_EQ(order.back(), "from the loop's own turn");
    EXPECT_EQ(backend.wakes.load(), 1);
    EXPECT_FALSE(timedOut);
    // Far above the 20 ms sleep but half of the 10 s timer: a slow machine passes, a wait that ran
    // to its deadline does not.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

class DisplayLinkTest : public RunLoopTest
{
protected:
    // The callback captures this before m_Ticks and the members after it exist. The link joins the
    // loop only in the body, when they all do.
    DisplayLinkTest() : RunLoopTest(60.0), m_Link([this] { OnTick(); }, 60.0) { m_Link.AddToRunLoop(m_Loop); }

    void OnTick()
    {
        m_Ticks.push_back(m_Loop.Now());
        if (m_PauseOnTick)
        {
            // A frame queued on the loop; the link waits for it.
            m_Link.SetPaused(true);
            // The delay starts when the posted task runs, so the link stays paused for at least
            // m_FrameSeconds after the tick.
            m_Loop.Post([this] {
                m_Loop.PerformAfterDelay([this] { m_Link.SetPaused(false); }, m_FrameSeconds);
            });
        }
    }

    // Refreshes (of 1/60 s) between consecutive ticks.
    std::vector<long> Gaps() const
    {
        std::vector<long> gaps;
        // Starts at the second tick, so an empty or one-tick list gives no gaps. Rounding removes
        // floating-point error: ticks 0.05 s apart give 3.
        for (size_t i = 1; i < m_Ticks.size(); ++i)
            gaps.push_back(std::lround((m_Ticks[i] - m_Ticks[i - 1]) * 60.0));
        return gaps;
    }

    // The limit of 1000 turns keeps a link that stopped ticking from hanging the test. It returns
    // without an error then, so callers have to check the count themselves.
    void RunUntilTicks(size_t count)
    {
        for (int turn = 0; turn < 1000 && m_Ticks.size() < count; ++turn)
            m_Loop.RunOnce();
    }

    uikit::DisplayLink m_Link;
    std::vector<double> m_Ticks;
    bool m_PauseOnTick = false;
    double m_FrameSeconds = 0.0;
};

TEST_F(DisplayLinkTest, FiresOnEveryIntervalthRefresh)
{
    for (int interval : {1, 2, 3})
    {
        // Drops the ticks of the previous interval, so that no gap spans the change.
        m_Ticks.clear();
        m_Link.SetFrameInterval(interval);
        RunUntilTicks(5);
        const std::vector<long> gaps = Gaps();
        ASSERT_EQ(gaps.size(), 4u);
        for (long gap : gaps)
            EXPECT_EQ(gap, interval) << "interval " << interval;
    }
}

TEST_F(DisplayLinkTest, RefreshesMissedDuringALongFrameAreSkippedNotQueued)
{
    m_PauseOnTick = true;
    // A frame of two and a half refreshes: the next tick is the third refresh, none is made up.
    m_FrameSeconds = 2.5 / 60.0;
    // With a tick at refresh 0, the link is released at 2.5 and fires at 3, a gap of 3.
    RunUntilTicks(4);
    for (long gap : Gaps())
        EXPECT_EQ(gap, 3);
    // The loop above would accept an empty list; four fires mean three gaps were compared.
    EXPECT_EQ(m_Link.GetFireCount(), 4);
}

TEST_F(DisplayLinkTest, APausedLinkNeverFires)
{
    m_Link.SetPaused(true);
    for (int turn = 0; turn < 5; ++turn)
        m_Loop.RunOnce();
    EXPECT_TRUE(m_Ticks.empty());
}
}  // namespace

namespace
{
// A player's stepped clock: the frames move it, a turn of the display link alone does not, a wait
// with only a timer left moves it to the timer, and a wait with nothing left blocks until woken.
TEST(SteppedClockTest, FramesMoveTheClockAndAWaitWithNothingDueBlocksUntilWoken)
{
    uikit::HeadlessBackend::Options options;
    options.steppedTime = true;
    options.handleSignals = false;
    uikit::HeadlessBackend backend(options);
    std::string error;
    ASSERT_TRUE(backend.Start(error)) << error;
    uikit::RunLoop loop(backend);
    int frames = 0;
    uikit::DisplayLink link([&] { ++frames; }, 0.0);
    link.AddToRunLoop(loop);
    for (int turn = 0; turn < 5; ++turn)
        loop.RunOnce();
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(backend.Now(), 0.0) << "frames ran, nobody stepped the clock";
    backend.StepClockTo(0.1);
    backend.StepClockTo(0.05);
    EXPECT_EQ(backend.Now(), 0.1) << "never back";
    link.SetPaused(true);
    bool late = false;
    loop.PerformAfterDelay([&] { late = true; }, 2.0);
    // The link is paused, so only the timer is left: set at 0.1 with a delay of 2.0, it moves the
    // clock to 2.1.
    loop.RunOnce();
    EXPECT_TRUE(late);
    EXPECT_DOUBLE_EQ(backend.Now(), 2.1);

    std::atomic<bool> posted{false};
    std::thread poster([&] {
        posted = true;
        loop.Post([] {});
    });
    // The timer is spent and the link still paused, so nothing but the poster's wake-up can end
    // this wait.
    loop.RunOnce();
    poster.join();
    EXPECT_TRUE(posted);
    EXPECT_DOUBLE_EQ(backend.Now(), 2.1) << "woken, not moved";
    link.Invalidate();
}
}  // namespace
