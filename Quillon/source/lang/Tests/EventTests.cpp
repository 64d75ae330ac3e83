/*
 * Exercises immediate dispatch through listen and call, and deferred dispatch through post,
 * postDelay and process. The dispatch tests build local events and hold the returned links in Ptr
 * variables, because a handler stays registered only while some link to it is held. The pump tests
 * share one queue that outlives a single test, so they empty it first, then post calls and move
 * time forward by the seconds given to process. Handlers append to local vectors or counters, and
 * the expected contents fix both which handlers ran and in what order.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Quillon/source/lang/EventPump.h"

using lang::Ptr;
using lang::event::Event;
using lang::event::Link;

namespace {

// Runs the pending calls left by an earlier test so each test starts clean.
void drainPump()
{
    // One pass may not empty the queue: a throwing call ends its pass, and a call posted while
    // pumping waits for the next one. Each pass advances 1000 seconds, far beyond the longest
    // delay used here, 0.5. Exceptions are swallowed because they belong to the earlier test.
    for (int i = 0; i < 4; ++i)
    {
        try
        {
            lang::event::process(1000.0f);
        }
        catch (...)
        {
        }
    }
}

}

TEST(LangEvent, HandlersRunInListenOrderWithTheArguments)
{
    Event<void(int, const std::string&)> event;
    std::vector<std::string> calls;
    // The leading "1" or "2" in the recorded text tells which handler ran, so "1x7" is the first
    // handler given 7 and "x". The Ptr must be kept, since dropping it would stop the handler.
    Ptr<Link> first = lang::event::listen(event, [&calls](int n, const std::string& s) { calls.push_back("1" + s + std::to_string(n)); });
    Ptr<Link> second = lang::event::listen(event, [&calls](int n, const std::string& s) { calls.push_back("2" + s + std::to_string(n)); });
    EXPECT_EQ(first->getStatus(), Link::Listening);
    lang::event::call(event, 7, "x");
    EXPECT_EQ(calls, (std::vector<std::string>{"1x7", "2x7"}));

    first->unlisten();
    EXPECT_EQ(first->getStatus(), Link::Idle);
    lang::event::call(event, 8, "y");
    EXPECT_EQ(calls.back(), "2y8");
    // Two entries from the first call and one from the second, because the first link was idle by
    // then.
    EXPECT_EQ(calls.size(), 3u);

    first->invokeHandler();  // listening again, now after the second
    lang::event::call(event, 9, "z");
    EXPECT_EQ(calls[3], "2z9");
    EXPECT_EQ(calls[4], "1z9");
}

// The first dispatch gives a, self, c: the handler added midway has to wait. In the second
// dispatch self is gone and the new handler runs last, giving a, c, added.
TEST(LangEvent, StoppingOwnLinkAndAddingDuringDispatch)
{
    Event<void()> event;
    std::vector<std::string> calls;
    Ptr<Link> self;
    Ptr<Link> added;
    Ptr<Link> a = lang::event::listen(event, [&] { calls.push_back("a"); });
    self = lang::event::listen(event, [&] {
        std::string captured = "self";  // the handler stays valid after stopping its own link
        // This drops the last reference to the link whose handler is running. The statements after
        // it still read the closure's captured references, so the dispatch has to keep the closure
        // alive until the handler returns.
        self = nullptr;
        calls.push_back(captured);
        if (!added)
            added = lang::event::listen(event, [&] { calls.push_back("added"); });
    });
    Ptr<Link> c = lang::event::listen(event, [&] { calls.push_back("c"); });

    lang::event::call(event);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "self", "c"}));
    calls.clear();
    lang::event::call(event);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c", "added"}));
}

TEST(LangEvent, HandlerStoppedBeforeItsTurnIsSkipped)
{
    Event<void()> event;
    std::vector<std::string> calls;
    Ptr<Link> second;
    Ptr<Link> first = lang::event::listen(event, [&] {
        calls.push_back("first");
        // The handler captures the variable by reference, so it sees the link assigned after this
        // listen call. That assignment must come before the event is called, or this would go
        // through a null pointer.
        second->unlisten();
    });
    second = lang::event::listen(event, [&] { calls.push_back("second"); });
    Ptr<Link> third = lang::event::listen(event, [&] { calls.push_back("third"); });
    lang::event::call(event);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
}

TEST(LangEvent, ReleasingTheLastLinkStopsTheHandler)
{
    Event<void()> event;
    int count = 0;
    Ptr<Link> link = lang::event::listen(event, [&count] { ++count; });
    // Two references now share one link. Clearing the first leaves the handler listening, so the
    // first call counts 1; clearing the second stops it, and the last call adds nothing.
    Ptr<Link> copy = link;
    link = nullptr;
    lang::event::call(event);
    copy = nullptr;
    lang::event::call(event);
    EXPECT_EQ(count, 1);
}

TEST(LangEvent, ThrowingHandlerEndsTheDispatchCleanly)
{
    Event<void()> event;
    std::vector<std::string> calls;
    Ptr<Link> other;
    Ptr<Link> thrower = lang::event::listen(event, [&] {
        calls.push_back("throw");
        // Stopping a later link and then throwing leaves the dispatch with a removal to finish
        // while the exception passes through it. The event has to be usable again afterwards.
        other->unlisten();
        throw std::runtime_error("handler");
    });
    other = lang::event::listen(event, [&] { calls.push_back("other"); });
    EXPECT_THROW(lang::event::call(event), std::runtime_error);
    thrower = nullptr;  // the dispatch is over: removed at once
    // Listening after the failed dispatch shows that the event still accepts handlers. The next
    // call reaches this one alone, as both earlier links have been stopped.
    Ptr<Link> late = lang::event::listen(event, [&] { calls.push_back("late"); });
    lang::event::call(event);
    EXPECT_EQ(calls, (std::vector<std::string>{"throw", "late"}));
}

TEST(LangEvent, CallingAnUnheardEventMakesNoEntry)
{
    Event<void(int)> event;
    lang::event::call(event, 1);
    // Passing false looks the storage up without creating it, so a null result proves that the
    // call above left nothing behind.
    EXPECT_EQ(lang::event::detail::getStorage(event, false), nullptr);
    // The id is the event's identity: a copy shares it, while a newly built event of the same type
    // gets a different one.
    Event<void(int)> copy = event;
    EXPECT_EQ(copy.getId(), event.getId());
    EXPECT_NE(Event<void(int)>().getId(), event.getId());
}

TEST(LangEvent, NewEventIdsCountUp)
{
    const int32_t first = lang::event::newEventId();
    EXPECT_GT(first, 0);
    // Holds as long as nothing else takes an id between the two calls, so no other thread may be
    // creating events here.
    EXPECT_EQ(lang::event::newEventId(), first + 1);
}

TEST(LangEventPump, DelayedCallsRunWhenTheirTimeHasPassed)
{
    drainPump();
    std::vector<std::string> calls;
    Event<void(std::string)> event;
    Ptr<Link> link = lang::event::listen(event, [&calls](std::string s) { calls.push_back(s); });
    // Traced over passes of 0.2: the 0.5 delay ends in the third pass, at 0.6 in total, and the
    // 0.3 delay in the second, at 0.4. The undelayed call runs in the first pass although it was
    // posted after a delayed one.
    lang::event::postDelay(0.5f, event, "half");
    lang::event::post(event, "now");
    lang::event::postDelay(0.3f, event, "third");

    lang::event::process(0.2f);
    EXPECT_EQ(calls, (std::vector<std::string>{"now"}));
    lang::event::process(0.2f);
    EXPECT_EQ(calls, (std::vector<std::string>{"now", "third"}));
    lang::event::process(0.2f);
    EXPECT_EQ(calls, (std::vector<std::string>{"now", "third", "half"}));
}

TEST(LangEventPump, CallsDueTogetherRunInPostingOrder)
{
    drainPump();
    std::vector<int> order;
    // Even values wait 0.1 and odd ones not at all, yet the single 0.2 pass covers both. The
    // result 0 to 4 shows that due calls are not sorted by delay.
    for (int i = 0; i < 5; ++i)
        lang::event::postDelay(i % 2 == 0 ? 0.1f : 0.0f, lang::event::processEvent,
                               std::function<void()>([&order, i] { order.push_back(i); }));
    lang::event::process(0.2f);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(LangEventPump, ProcessEventRunsFunctorsOnlyDuringAPump)
{
    drainPump();
    int runs = 0;
    // A direct call to processEvent outside process leaves the functor unrun, hence the count of
    // 0.
    lang::event::call(lang::event::processEvent, std::function<void()>([&runs] { ++runs; }));
    EXPECT_EQ(runs, 0);

    lang::Functor functor([&runs] { ++runs; });
    lang::event::post(lang::event::processEvent, functor);
    lang::event::post(lang::event::processEvent, std::function<void()>([&runs] {
        // Posted while pumping: waits for the next pump.
        lang::event::post(lang::event::processEvent, std::function<void()>([&runs] { runs += 10; }));
    }));
    // The first pass runs the counting functor and the one that posts, giving 1. The functor
    // posted from inside adds its 10 in the second pass, giving 11.
    lang::event::process(0.0f);
    EXPECT_EQ(runs, 1);
    lang::event::process(0.0f);
    EXPECT_EQ(runs, 11);
}

TEST(LangEventPump, ThrowingCallLeavesThePumpAndTheNextResumesAfterIt)
{
    drainPump();
    std::vector<std::string> calls;
    // Posts a call that records its name and, when asked, throws afterwards, so a failing call
    // still shows up in the list.
    auto post = [&calls](float delay, const char* name, bool fails) {
        lang::event::postDelay(delay, lang::event::processEvent, std::function<void()>([&calls, name, fails] {
            calls.push_back(name);
            if (fails)
                throw std::runtime_error(name);
        }));
    };
    post(0.0f, "a", false);
    // Its 0.3 falls to 0.1 in the pass that throws and is left alone in the resumed pass, which
    // starts after the failing call. The third pass brings it below zero and runs it.
    post(0.3f, "later", false);
    post(0.0f, "fails", true);
    post(0.0f, "c", false);

    EXPECT_THROW(lang::event::process(0.2f), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "fails"}));
    // Resumes after the failing call; the calls before it are not counted down.
    lang::event::process(0.2f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "fails", "c"}));
    lang::event::process(0.2f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "fails", "c", "later"}));
    lang::event::process(0.2f);
    // Still four entries: a call that has run, the failing one included, is not run again.
    EXPECT_EQ(calls.size(), 4u);
}

TEST(LangEventPump, EmptyPendingFunctionThrows)
{
    drainPump();
    // Queues an empty function directly, without going through an event. Invoking it throws
    // std::bad_function_call, and the second pass must not throw, which shows that the bad entry
    // has left the queue.
    lang::event::detail::enqueueCall(std::function<void()>(), 0.0f);
    EXPECT_THROW(lang::event::process(0.0f), std::bad_function_call);
    lang::event::process(0.0f);
}

TEST(LangEventPump, WorkersPostingWhileThePumpRunsLoseNothing)
{
    drainPump();
    const int kWorkers = 4;
    const int kPerWorker = 2000;
    // One counter per posted call. The workers only capture references to it; the increments
    // happen inside process, which this thread alone calls, so plain ints need no lock.
    std::vector<int> runs(kWorkers * kPerWorker, 0);  // touched by the pumping thread only
    int total = 0;
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
        workers.emplace_back([w, &runs, &total] {
            for (int i = 0; i < kPerWorker; ++i)
            {
                // Gives every post its own index: worker 2 at i = 5 uses 2 * 2000 + 5 = 4005.
                const int slot = w * kPerWorker + i;
                lang::event::post(lang::event::processEvent, std::function<void()>([slot, &runs, &total] {
                    ++runs[slot];
                    ++total;
                }));
            }
        });
    // Bounds the wait, so a lost call ends in a failed check and not in an endless loop.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (total < kWorkers * kPerWorker && std::chrono::steady_clock::now() < deadline)
        lang::event::process(0.016f);
    for (std::thread& worker : workers)
        worker.join();
    // With the workers joined nothing more can be posted, so this pass picks up whatever is still
    // queued before the totals are checked.
    lang::event::process(0.016f);
    EXPECT_EQ(total, kWorkers * kPerWorker);
    // The total alone could hide one lost call behind one run twice; the slots tell them apart.
    for (int slot = 0; slot < kWorkers * kPerWorker; ++slot)
        ASSERT_EQ(runs[slot], 1) << slot;
}
