/*
 * Checks the one-shot timer against simulated time: the tests advance the event queue with
 * pumpSeconds instead of sleeping and count how often the callback ran. The callbacks capture
 * locals by reference, so the counters are declared before the timers and outlive them.
 */
#include <gtest/gtest.h>

#include "Client/core/Timer.h"
#include "Quillon/source/lang/EventPump.h"

using svc::Timer;

namespace {

// Pumps the event queue in steps of a tenth of a second.
void pumpSeconds(double seconds)
{
    // The margin of 1e-6 absorbs rounding: ten additions of 0.1 give slightly less than 1.0, which
    // would otherwise cause an eleventh step.
    for (double done = 0.0; done < seconds - 1e-6; done += 0.1)
        lang::event::process(0.1f);
}

}

TEST(Timer, StopBeforeTheDelayNeverFires)
{
    int fired = 0;
    Timer timer([&fired]() { ++fired; });
    timer.start(5);
    EXPECT_TRUE(timer.isActive());
    pumpSeconds(3);
    timer.stop();
    EXPECT_FALSE(timer.isActive());
    pumpSeconds(10);
    EXPECT_EQ(fired, 0);
}

TEST(Timer, RestartFiresOnceTheNewDelayAfterTheSecondStart)
{
    int fired = 0;
    Timer timer([&fired]() { ++fired; });
    timer.start(5);
    pumpSeconds(3);
    timer.start(10);
    // This ends 12.8 seconds after the first start, so the abandoned 5 second run would already
    // have shown.
    pumpSeconds(9.8);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(timer.isActive());
    pumpSeconds(0.3);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer.isActive());
    pumpSeconds(10);
    EXPECT_EQ(fired, 1);
}

TEST(Timer, ACallbackThatStartsItsTimerRearmsIt)
{
    int fired = 0;
    Timer timer;
    timer.setCallback([&]() {
        ++fired;
        if (fired < 3)
            timer.start(1);
    });
    timer.start(1);
    pumpSeconds(1.05);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(timer.isActive());
    pumpSeconds(5);
    EXPECT_EQ(fired, 3);
    EXPECT_FALSE(timer.isActive());
}

TEST(Timer, StopOnAnIdleTimerKeepsItsEventAndStopOnAPendingOneTakesANewEvent)
{
    int fired = 0;
    Timer timer([&fired]() { ++fired; });
    const int32_t idleEvent = timer.getEventId();
    timer.stop();
    EXPECT_EQ(timer.getEventId(), idleEvent);

    timer.start(1);
    timer.stop();
    EXPECT_NE(timer.getEventId(), idleEvent);
    // The cancelled run's delay passes within this wait too, so a count of 1 means only the second
    // start fired.
    timer.start(2);
    pumpSeconds(2.05);
    EXPECT_EQ(fired, 1);
}

TEST(Timer, DestroyedWhilePendingCallsNothing)
{
    int fired = 0;
    {
        Timer timer([&fired]() { ++fired; });
        timer.start(1);
    }
    pumpSeconds(2);
    EXPECT_EQ(fired, 0);
}
