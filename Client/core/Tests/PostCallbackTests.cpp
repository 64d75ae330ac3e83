#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Client/core/PostCallback.h"
#include "Quillon/source/lang/EventPump.h"
#include "Quillon/source/lang/Signal.h"

namespace {

// Runs what earlier tests left queued, so each test starts clean.
void drainQueue()
{
    for (int i = 0; i < 3; ++i)
        lang::event::process(1000.0f);
}

}

class ClientPostCallback : public ::testing::Test
{
protected:
    ClientPostCallback()
    {
        drainQueue();
        svc::removeCallbackOwner(nullptr);
    }
    ~ClientPostCallback() override
    {
        svc::removeCallbackOwner(nullptr);
        drainQueue();
    }

    int ownerA = 0;
    int ownerB = 0;
    std::vector<std::string> ran;
};

TEST_F(ClientPostCallback, CallbacksRunOnThePumpAfterTheirDelayInPostingOrder)
{
    svc::postCallbackDelayed(&ownerA, [this]() { ran.push_back("late"); }, 0.5f);
    svc::postCallback(&ownerA, [this]() { ran.push_back("first"); });
    svc::postCallback(&ownerB, [this]() { ran.push_back("second"); });
    EXPECT_TRUE(ran.empty());

    lang::event::process(0.0f);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    lang::event::process(0.3f);
    EXPECT_EQ(ran.size(), 2u);
    lang::event::process(0.3f);
    EXPECT_EQ(ran.back(), "late");
}

TEST_F(ClientPostCallback, AWorkersCallbackRunsOnThePumpingThread)
{
    std::thread::id ranOn;
    lang::Signal posted;
    std::thread worker([&]() {
        svc::postCallback(&ownerA, [&ranOn]() { ranOn = std::this_thread::get_id(); });
        posted.set();
    });
    ASSERT_TRUE(posted.wait(10000));
    worker.join();
    lang::event::process(0.0f);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(ClientPostCallback, RemovingAnOwnerDropsItsQueuedCallbacksAndNullDropsAll)
{
    svc::postCallback(&ownerA, [this]() { ran.push_back("a"); });
    svc::postCallback(&ownerB, [this]() { ran.push_back("b"); });
    svc::removeCallbackOwner(&ownerA);
    lang::event::process(0.0f);
    EXPECT_EQ(ran, (std::vector<std::string>{"b"}));

    svc::postCallback(&ownerA, [this]() { ran.push_back("a2"); });
    svc::postCallbackDelayed(&ownerB, [this]() { ran.push_back("b2"); }, 1.0f);
    svc::removeCallbackOwner(nullptr);
    lang::event::process(2.0f);
    EXPECT_EQ(ran, (std::vector<std::string>{"b"}));
}

// An owner destroyed with callbacks queued, and a new object at its address
// posting before the next pump: only the new object's callback runs.
TEST_F(ClientPostCallback, PostRemovePostRunsOnlyTheSecond)
{
    alignas(8) static char address[8];
    svc::postCallback(address, [this]() { ran.push_back("dead owner"); });
    svc::removeCallbackOwner(address);
    svc::postCallback(address, [this]() { ran.push_back("new owner"); });
    lang::event::process(0.0f);
    EXPECT_EQ(ran, (std::vector<std::string>{"new owner"}));
}

TEST_F(ClientPostCallback, ACallbackMayPostAndRemoveFromInsideItself)
{
    svc::postCallback(&ownerA, [this]() {
        ran.push_back("outer");
        svc::postCallback(&ownerA, [this]() { ran.push_back("inner"); });
        svc::postCallback(&ownerB, [this]() { ran.push_back("dropped"); });
        svc::removeCallbackOwner(&ownerB);
    });
    lang::event::process(0.0f);
    lang::event::process(0.0f);
    EXPECT_EQ(ran, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(ClientPostCallback, WorkersPostingWhileThePumpRunsAndRemovesLoseNothing)
{
    const int kept = 4;
    const int perWorker = 300;
    int keptOwners[kept] = {};
    int removedOwner = 0;
    std::atomic<int> keptRuns(0);
    std::atomic<bool> removed(false);
    std::atomic<int> removedRunsAfterRemoval(0);
    std::atomic<int> workersDone(0);

    std::vector<std::thread> workers;
    for (int w = 0; w < kept; ++w)
        workers.emplace_back([&, w]() {
            for (int i = 0; i < perWorker; ++i)
                svc::postCallback(&keptOwners[w], [&keptRuns]() { ++keptRuns; });
            ++workersDone;
        });
    lang::Signal removedPosted;
    workers.emplace_back([&]() {
        for (int i = 0; i < perWorker; ++i)
            svc::postCallback(&removedOwner, [&]() {
                if (removed)
                    ++removedRunsAfterRemoval;
            });
        removedPosted.set();
        ++workersDone;
    });

    bool removalDone = false;
    for (int round = 0; round < 100000 && (workersDone < kept + 1 || !removalDone); ++round)
    {
        lang::event::process(0.0f);
        if (!removalDone && round % 7 == 3 && removedPosted.wait(0))
        {
            svc::removeCallbackOwner(&removedOwner);
            removed = true;
            removalDone = true;
        }
    }
    for (std::thread& worker : workers)
        worker.join();
    lang::event::process(0.0f);

    EXPECT_TRUE(removalDone);
    EXPECT_EQ(keptRuns, kept * perWorker);
    EXPECT_EQ(removedRunsAfterRemoval, 0);
}
