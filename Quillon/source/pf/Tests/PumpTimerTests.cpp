/*
 * Runs pf::PumpTimer on times passed to the event pump, so no test waits for real time. A counter
 * in the callback shows when it ran.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Quillon/source/lang/EventPump.h"
#include "Quillon/source/pf/PumpTimer.h"

TEST(PfPumpTimer, RunsOnceThePumpHasAdvancedItsTime)
{
    int runs = 0;
    pf::PumpTimer timer([&] { ++runs; });
    timer.start(2.0f);
    lang::event::process(1.0f);
    EXPECT_EQ(runs, 0);
    lang::event::process(1.0f);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(timer.isActive());
    lang::event::process(5.0f);
    EXPECT_EQ(runs, 1);
}

TEST(PfPumpTimer, RepeatsStopsRestartsAndDiesQuietly)
{
    int runs = 0;
    pf::PumpTimer timer([&] { ++runs; });
    timer.start(0.5f, true);
    for (int i = 0; i < 4; ++i)
        lang::event::process(0.5f);
    EXPECT_EQ(runs, 4);
    timer.stop();
    lang::event::process(0.5f);
    EXPECT_EQ(runs, 4);

    timer.start(1.0f);
    lang::event::process(0.5f);
    timer.start(1.0f);  // forgets the waiting run
    // 1.0 s has passed since the first start but 0.5 s since the second, so nothing runs yet.
    lang::event::process(0.5f);
    EXPECT_EQ(runs, 4);
    lang::event::process(0.5f);
    EXPECT_EQ(runs, 5);

    auto gone = std::make_unique<pf::PumpTimer>([&] { ++runs; });
    gone->start(0.5f);
    // Destroyed while its run is waiting. The pump then passes the due time and must not call into
    // the dead timer.
    gone.reset();
    lang::event::process(1.0f);
    EXPECT_EQ(runs, 5);
}
