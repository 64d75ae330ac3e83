/*
 * Covers the log and analytics channels, which hand records and events to registered listeners.
 * Collecting listeners store what they receive, and the tests compare it after the calls return.
 * Further tests add and remove listeners while other threads log, and replace the clocks to see
 * which one stamps a record. Registration is state shared between tests, so a listener has to be
 * removed before it is destroyed.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "Quillon/source/lang/Analytics.h"
#include "Quillon/source/lang/Clock.h"
#include "Quillon/source/lang/Log.h"

namespace {

// Holds its own strings, so the fields can be compared after onLog has returned, however long the
// record's own data lives.
struct CapturedRecord
{
    int64_t time;
    std::string file;
    std::string function;
    int32_t line;
    lang::log::Level level;
    std::string message;
    std::string tag;
};

// Appends without a lock, so it fits only tests that log from one thread.
class CollectingListener : public lang::log::Listener
{
public:
    void onLog(const lang::log::Record& r) override
    {
        records.push_back({r.time, r.file, r.function, r.line, r.level, r.message, r.tag});
    }
    std::vector<CapturedRecord> records;
};

// The clock setters take plain function pointers, which cannot carry state, so the fake times live
// in globals.
int64_t g_fakeMonotonic = 0;
int64_t g_fakeWall = 0;
int64_t fakeMonotonic() { return g_fakeMonotonic; }
int64_t fakeWall() { return g_fakeWall; }

// Keeps a listener registered for one scope, including when an ASSERT leaves the test early. It
// does not own the listener, which must be declared first so that it is destroyed after the
// removal.
class ScopedListener
{
public:
    explicit ScopedListener(lang::log::Listener* listener) : m_listener(listener) { lang::log::addListener(listener); }
    ~ScopedListener() { lang::log::removeListener(m_listener); }

private:
    lang::log::Listener* m_listener;
};

}

TEST(LangLog, DeliversWholeRecordsToEachListenerOnce)
{
    CollectingListener first;
    CollectingListener second;
    lang::log::addListener(&first);
    // Adding the same listener again must not double its records: two prints give two records, and
    // one removal is enough.
    lang::log::addListener(&first);
    ScopedListener scoped(&second);

    // The formatted message comes to 704 characters, which shows that a long one arrives uncut.
    const std::string longText(700, 'z');
    lang::log::print("Tag", "file.cpp", "fn", 12, lang::log::Warning, "<%s> %d", longText.c_str(), 5);
    lang::log::print("", "f", "g", 1, lang::log::Error, "short");
    lang::log::removeListener(&first);

    ASSERT_EQ(first.records.size(), 2u);
    ASSERT_EQ(second.records.size(), 2u);
    const CapturedRecord& r = first.records[0];
    EXPECT_EQ(r.message, "<" + longText + "> 5");
    EXPECT_EQ(r.tag, "Tag");
    EXPECT_EQ(r.file, "file.cpp");
    EXPECT_EQ(r.function, "fn");
    EXPECT_EQ(r.line, 12);
    EXPECT_EQ(r.level, lang::log::Warning);
    EXPECT_EQ(first.records[1].message, "short");
}

namespace {

int32_t writeFromANamedFunction()
{
    lang::log::write("Here", lang::log::Info, "n=%d", 3);
    // Refers to the write directly above; a statement put between them would make the returned
    // line wrong.
    return __LINE__ - 1;
}

// A member of a nested class, taking arguments: its records name it "run", not its signature.
struct Dispatcher
{
    struct Worker
    {
        static int32_t run(const std::string& job, int32_t tries)
        {
            lang::log::write("Here", lang::log::Warning, "%s %d", job.c_str(), tries);
            // As in the function above, this must stay directly below the write it refers to.
            return __LINE__ - 1;
        }
    };
};

// Logs for its callers: the record names the caller's place.
void warnFor(const char* text, lang::SourcePlace where = lang::SourcePlace::current())
{
    lang::log::write({"Helper", where}, lang::log::Warning, "%s", text);
}

}

TEST(LangLog, AWrittenRecordNamesTheFileFunctionAndLineOfItsCallOrOfTheCallerAHelperPassesOn)
{
    CollectingListener listener;
    ScopedListener scoped(&listener);
    const int32_t writtenAt = writeFromANamedFunction();
    warnFor("passed on");
    // Has to follow the warnFor call directly, since it works out that call's line from its own.
    const int32_t passedOnAt = __LINE__ - 1;
    const int32_t memberAt = Dispatcher::Worker::run("job", 2);

    ASSERT_EQ(listener.records.size(), 3u);
    const CapturedRecord& written = listener.records[0];
    EXPECT_EQ(written.tag, "Here");
    EXPECT_EQ(written.level, lang::log::Info);
    EXPECT_EQ(written.message, "n=3");
    EXPECT_EQ(written.file, __FILE__);
    EXPECT_EQ(written.function, "writeFromANamedFunction");
    EXPECT_EQ(written.line, writtenAt);
    const CapturedRecord& passedOn = listener.records[1];
    EXPECT_EQ(passedOn.tag, "Helper");
    EXPECT_EQ(passedOn.message, "passed on");
    EXPECT_EQ(passedOn.file, __FILE__);
    EXPECT_EQ(passedOn.function, "TestBody") << "the test's own function";
    EXPECT_EQ(passedOn.line, passedOnAt);
    const CapturedRecord& member = listener.records[2];
    EXPECT_EQ(member.function, "run") << "the bare name, the same under every compiler";
    EXPECT_EQ(member.line, memberAt);
}

TEST(LangLog, ListenersComeAndGoWhileOtherThreadsLog)
{
    // A listener that counts its calls and notes any call after its removal.
    class Counting : public lang::log::Listener
    {
    public:
        void onLog(const lang::log::Record&) override
        {
            // The flag is set after removeListener has returned, so seeing it here means that a
            // call began too late.
            if (removed.load())
                calledAfterRemoval = true;
            calls.fetch_add(1);
        }
        std::atomic<bool> removed{false};
        std::atomic<bool> calledAfterRemoval{false};
        std::atomic<int> calls{0};
    };

    // Tells the loggers to finish. They spin on it without pause, so that listeners are added and
    // removed under constant traffic.
    std::atomic<bool> stop{false};
    std::vector<std::thread> loggers;
    for (int t = 0; t < 4; ++t)
        loggers.emplace_back([&stop]() {
            while (!stop.load())
                lang::log::print("", "f", "g", 1, lang::log::Info, "busy");
        });
    for (int round = 0; round < 200; ++round)
    {
        // The last listener leaving frees the registry under the loggers' feet.
        Counting listener;
        lang::log::addListener(&listener);
        // Waits until a logger has reached the listener, so the removal happens while it is really
        // in use.
        while (listener.calls.load() == 0)
            std::this_thread::yield();
        lang::log::removeListener(&listener);
        listener.removed = true;
        EXPECT_FALSE(listener.calledAfterRemoval.load());
    }
    // Must come before the joins, because the loggers loop until they see it.
    stop = true;
    for (std::thread& logger : loggers)
        logger.join();
}

TEST(LangLog, WithoutListenersNothingIsFormatted)
{
    CollectingListener listener;
    lang::log::addListener(&listener);
    lang::log::removeListener(&listener);
    lang::log::removeListener(&listener);  // no registry: harmless
    // A formatted "%s" would read this bad pointer and crash the test.
    lang::log::print("", "f", "g", 1, lang::log::Error, "%s", reinterpret_cast<const char*>(16));

    // Registering again after the set became empty has to work, and only the message printed from
    // here on is collected.
    ScopedListener again(&listener);
    lang::log::print("", "f", "g", 1, lang::log::Error, "back");
    ASSERT_EQ(listener.records.size(), 1u);
    EXPECT_EQ(listener.records[0].message, "back");
}

TEST(LangLog, LevelNames)
{
    // Values just outside the range, 6 and -1, get a fallback name and no out-of-range lookup.
    const std::pair<int32_t, const char*> cases[] = {
        {0, "AUDIT"}, {1, "ERROR"}, {2, "WARNING"}, {3, "INFO"}, {4, "DEBUG"}, {5, "VERBOSE"}, {6, "UNKNOWN"}, {-1, "UNKNOWN"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(lang::log::levelName(static_cast<lang::log::Level>(c.first)), c.second);
}

TEST(LangLog, TimesFollowTheMonotonicClockNotTheWallClock)
{
    g_fakeMonotonic = 1000;
    g_fakeWall = 1700000000000;
    lang::setMonotonicClockSource(&fakeMonotonic);
    lang::setWallClockSource(&fakeWall);
    CollectingListener listener;
    {
        ScopedListener scoped(&listener);
        lang::log::print("", "f", "g", 1, lang::log::Info, "one");
        // Between the two prints the monotonic clock gains 5 while the wall clock loses 3600000. A
        // difference of exactly 5 therefore shows that the steps between records follow the
        // monotonic clock.
        g_fakeMonotonic += 5;
        g_fakeWall -= 3600 * 1000;  // the wall clock is set back an hour
        lang::log::print("", "f", "g", 1, lang::log::Info, "two");
    }
    // The fakes are taken out before the checks, as a failing ASSERT returns at once and would
    // leave later tests on frozen time.
    lang::setMonotonicClockSource(nullptr);
    lang::setWallClockSource(nullptr);
    ASSERT_EQ(listener.records.size(), 2u);
    EXPECT_EQ(listener.records[1].time - listener.records[0].time, 5);
}

namespace {

// Stores a copy of each event, so the contents stay readable after the listener call ends.
class EventCollector : public lang::analytics::Listener
{
public:
    void onEvent(const lang::analytics::Event& event) override { events.push_back(event); }
    std::vector<lang::analytics::Event> events;
};

}

TEST(LangAnalytics, ListenersReceiveACopyOfTheParameters)
{
    EventCollector collector;
    lang::analytics::log("unheard", {{"a", "b"}});  // no listeners: nothing happens
    lang::analytics::addListener(&collector);
    // A second registration of the same collector must not deliver the event twice; one event is
    // expected below.
    lang::analytics::addListener(&collector);
    std::map<std::string, std::string> parameters{{"level", "3"}, {"mode", "race"}};
    lang::analytics::log("level_start", parameters);
    // Changed after logging, yet the collected event still has to hold "3", so it cannot share
    // this map.
    parameters["level"] = "changed";
    lang::analytics::removeListener(&collector);
    lang::analytics::log("after", {});

    ASSERT_EQ(collector.events.size(), 1u);
    EXPECT_EQ(collector.events[0].name, "level_start");
    EXPECT_EQ(collector.events[0].parameters.at("level"), "3");
    EXPECT_EQ(collector.events[0].parameters.at("mode"), "race");
}

TEST(LangAnalytics, ListenersComeAndGoWhileOtherThreadsLog)
{
    class Counting : public lang::analytics::Listener
    {
    public:
        void onEvent(const lang::analytics::Event&) override
        {
            // Works as in the log test: the flag goes up once the removal has returned, so a later
            // call gives itself away.
            if (removed.load())
                calledAfterRemoval = true;
            calls.fetch_add(1);
        }
        std::atomic<bool> removed{false};
        std::atomic<bool> calledAfterRemoval{false};
        std::atomic<int> calls{0};
    };

    std::atomic<bool> stop{false};
    std::vector<std::thread> loggers;
    for (int t = 0; t < 4; ++t)
        loggers.emplace_back([&stop]() {
            while (!stop.load())
                lang::analytics::log("busy", {{"k", "v"}});
        });
    for (int round = 0; round < 200; ++round)
    {
        // The last listener leaving empties the set under the loggers' feet.
        Counting listener;
        lang::analytics::addListener(&listener);
        // Without this wait the listener might be removed before any logger had called it, and the
        // round would prove nothing.
        while (listener.calls.load() == 0)
            std::this_thread::yield();
        lang::analytics::removeListener(&listener);
        listener.removed = true;
        EXPECT_FALSE(listener.calledAfterRemoval.load());
    }
    stop = true;
    for (std::thread& logger : loggers)
        logger.join();
}
