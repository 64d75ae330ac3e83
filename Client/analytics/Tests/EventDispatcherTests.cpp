/*
 * Drives the dispatcher through passes against the collector fake and checks what is sent, what
 * stays in the event file and when the next pass is due. A pass moves queued events into the
 * stored logs, one log for each token, and sends these in order; an accepted log leaves the file
 * and a failed one stays for the next pass. Most tests run this on their own thread and script the
 * server's failures with queueAnswer() beforehand. Queue, file and the identity's token carry over
 * from step to step within a test, so the order of the steps matters. The last tests start the
 * dispatcher itself.
 */
#include <gtest/gtest.h>

#include <random>

#include "Client/analytics/EventDispatcher.h"
#include "Client/analytics/EventQueue.h"
#include "Client/analytics/EventTimestamp.h"
#include "Client/analytics/LogTrimming.h"
#include "Client/analytics/Tests/AnalyticsFixture.h"
#include "Quillon/source/util/RegistryKey.h"

using svc::analytics::EventDispatcher;
using svc::analytics::EventQueue;
using svc::analytics::StoredLogFile;
using svc::analytics::StoredLogs;
using testsupport::FakeAnswer;
using testsupport::FakeCollectorService;

// The queue gives notice at every 30 events. The dispatcher has a regular wait of 60000 ms and a
// limit of 5000000 bytes for the compressed content, far above what these tests store; the
// trimming test makes its own dispatcher with a small limit.
class EventDispatcherTest : public analyticstest::AnalyticsFixture
{
protected:
    EventDispatcherTest()
        : queue(new EventQueue(30)), dispatcher(new EventDispatcher(identity.get(), queue.get(), 60000, 5000000))
    {
    }
    // The dispatcher was given the identity and the queue as raw pointers, so it is let go while
    // both still exist.
    ~EventDispatcherTest() override { dispatcher = nullptr; }

    // Each event is one millisecond later than the one before, and the number in its name gives
    // its place in the queue.
    void queueEvents(int count, const std::string& prefix = "event")
    {
        for (int i = 0; i < count; ++i)
            queue->push(eventOf(prefix + std::to_string(i), wallNow() + i));
    }

    // Runs on the calling thread: when it returns, the uploads are answered and the file is
    // written, so tests can check both at once.
    void pass() { dispatcher->processPendingEvents(0, 0.8f); }

    static std::vector<std::string> namesOf(const svc::analytics::EventLog& log)
    {
        std::vector<std::string> names;
        for (const auto& event : log.events())
            names.push_back(event.name());
        return names;
    }

    lang::Ptr<EventQueue> queue;
    lang::Ptr<EventDispatcher> dispatcher;
};

TEST_F(EventDispatcherTest, APassUploadsTheQueuedEventsAndEmptiesTheFile)
{
    queue->push(eventOf("level_start", 1434000000123, {{"b", "2"}, {"a", "1"}}));
    queueEvents(4);
    pass();
    const std::vector<FakeCollectorService::Upload> uploads = collector.uploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_TRUE(uploads[0].decoded);
    EXPECT_EQ(uploads[0].bodyToken, tokenA);
    EXPECT_EQ(uploads[0].headerToken, tokenA);
    EXPECT_EQ(uploads[0].contentType, "application/protobuf");
    EXPECT_EQ(uploads[0].contentEncoding, "gzip");
    ASSERT_EQ(uploads[0].events.size(), 5u);
    EXPECT_EQ(uploads[0].events[0].name, "level_start");
    // The fixture's zone is three hours east, so 05:20 UTC is written as 08:20 with the offset
    // +0300, and the last three digits of the time, 123, are the milliseconds.
    EXPECT_EQ(uploads[0].events[0].timestamp, "2015-06-11T08:20:00.123+0300");
    // Given as b, a and sent as a, b: the event keeps its parameters in a map, which is ordered by
    // name.
    EXPECT_EQ(uploads[0].events[0].parameters,
              (std::vector<std::pair<std::string, std::string>>{{"a", "1"}, {"b", "2"}}));
    EXPECT_EQ(uploads[0].events[4].name, "event3");
    EXPECT_TRUE(fileBytes().empty());
    EXPECT_TRUE(queue->empty());

    pass();  // nothing queued or stored: nothing sent, the file untouched
    EXPECT_EQ(collector.uploads().size(), 1u);
}

TEST_F(EventDispatcherTest, AFailedUploadStaysInTheFileAndGoesFirstNextTime)
{
    // A queued answer serves one request only; the pass after it gets the collector's normal
    // answer.
    fake.queueAnswer("POST", FakeCollectorService::EventsPath, FakeAnswer::withStatus(500, ""));
    queueEvents(5);
    pass();
    EXPECT_FALSE(svc::analytics::looksCompressed(fileBytes()));  // encrypted
    StoredLogs stored = storedLogs();
    ASSERT_EQ(stored.logs_size(), 1);
    EXPECT_EQ(stored.logs(0).access_token(), tokenA);
    EXPECT_EQ(namesOf(stored.logs(0)), (std::vector<std::string>{"event0", "event1", "event2", "event3", "event4"}));

    queueEvents(3, "later");
    pass();
    // The collector also counts refused uploads, so this is the failed one and its repeat.
    ASSERT_EQ(collector.uploads().size(), 2u);
    EXPECT_EQ(collector.uploads()[1].events.size(), 5u);
    EXPECT_EQ(queue->size(), 3u);  // they wait while stored logs go first
    pass();
    ASSERT_EQ(collector.uploads().size(), 3u);
    EXPECT_EQ(collector.uploads()[2].events[0].name, "later0");

    // More than 800 queued join the stored logs at once.
    fake.queueAnswer("POST", FakeCollectorService::EventsPath, FakeAnswer::withStatus(500, ""));
    queueEvents(1);
    pass();
    queueEvents(801, "many");
    pass();
    ASSERT_EQ(collector.uploads().size(), 5u);
    // The one stored event and the 801 queued share a token, so they go out as a single log of 802
    // events. With three queued, as above, the stored log went alone.
    EXPECT_EQ(collector.uploads()[4].events.size(), 802u);
}

// A 500 keeps the log for another try, but a 400 refuses the content itself. Kept, such a log
// would go first in each pass and be refused again, so it is dropped and the second pass has
// nothing to send.
TEST_F(EventDispatcherTest, ALogRefusedWith400IsDropped)
{
    fake.queueAnswer("POST", FakeCollectorService::EventsPath, FakeAnswer::withStatus(400, "bad"));
    queueEvents(5);
    pass();
    EXPECT_TRUE(fileBytes().empty());
    pass();
    EXPECT_EQ(collector.uploads().size(), 1u);
}

TEST_F(EventDispatcherTest, EventsAreGroupedByTheTokenTheyAreSentUnder)
{
    queueEvents(2, "a");
    // Storing is what ties the events to a token. It has to happen before setToken(), or the "a"
    // events would be stored under the second token with the others.
    dispatcher->storePendingEvents();
    identity->setToken(tokenB);
    queueEvents(3, "b");
    dispatcher->storePendingEvents();
    EXPECT_EQ(collector.uploads().size(), 0u);
    StoredLogs stored = storedLogs();
    ASSERT_EQ(stored.logs_size(), 2);
    EXPECT_EQ(stored.logs(0).access_token(), tokenA);
    EXPECT_EQ(stored.logs(1).access_token(), tokenB);

    pass();
    const std::vector<FakeCollectorService::Upload> uploads = collector.uploads();
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(uploads[0].bodyToken, tokenA);
    // The body carries the token the log was stored under, but the request is made with the
    // identity's current one. The two differ when the account has changed in between.
    EXPECT_EQ(uploads[0].headerToken, tokenB);
    EXPECT_EQ(uploads[0].events.size(), 2u);
    EXPECT_EQ(uploads[1].bodyToken, tokenB);
    EXPECT_TRUE(fileBytes().empty());
}

TEST_F(EventDispatcherTest, WhatTheServerAcceptedLeavesTheFileBeforeTheNextLogIsSent)
{
    queueEvents(2, "a");
    dispatcher->storePendingEvents();
    identity->setToken(tokenB);
    queueEvents(2, "b");
    dispatcher->storePendingEvents();
    // The first log is accepted, then the connection is closed on the second. If the file were
    // rewritten only at the end of the pass, the first log could be sent twice.
    fake.queueAnswer("POST", FakeCollectorService::EventsPath, FakeAnswer::withStatus(200, ""));
    fake.queueAnswer("POST", FakeCollectorService::EventsPath, FakeAnswer::closed());
    pass();
    StoredLogs stored = storedLogs();
    ASSERT_EQ(stored.logs_size(), 1);
    EXPECT_EQ(stored.logs(0).access_token(), tokenB);
    pass();
    // The accepted log, the one cut off and its repeat: the collector also counts the request
    // whose connection it closed.
    ASSERT_EQ(collector.uploads().size(), 3u);
    EXPECT_EQ(collector.uploads()[2].bodyToken, tokenB);
}

TEST_F(EventDispatcherTest, WithoutATokenNothingIsSentAndTheEventsStay)
{
    identity->setToken("");
    queueEvents(2);
    pass();
    EXPECT_EQ(collector.uploads().size(), 0u);
    // The events have left the queue and lie in the file as a log with an empty token.
    ASSERT_EQ(storedLogs().logs_size(), 1);
    identity->setToken(tokenA);
    pass();
    ASSERT_EQ(collector.uploads().size(), 1u);
    EXPECT_EQ(collector.uploads()[0].bodyToken, tokenA);  // an empty stored token takes the current one
}

TEST_F(EventDispatcherTest, OnlyAClockMoreThanAnHourOffIsCorrected)
{
    const int64_t deviceSeconds = wallNow() / 1000;
    struct Case
    {
        int64_t serverOffset;
        int32_t correction;
    };
    // The offsets are in seconds. Half an hour is left alone, while 61 minutes either way are 3660
    // seconds and corrected in full, not just by the part above an hour.
    for (const Case& c : {Case{30 * 60, 0}, Case{61 * 60, 61 * 60}, Case{-61 * 60, -61 * 60}})
    {
        fake.identity().setTime(deviceSeconds + c.serverOffset);
        // A new dispatcher for each case, so that no correction found in an earlier one carries
        // over.
        lang::Ptr<EventDispatcher> fresh = new EventDispatcher(identity.get(), queue.get(), 60000, 5000000);
        queue->push(eventOf("e", 1434000000123));
        fresh->processPendingEvents(0, 0.8f);
        EXPECT_EQ(fresh->getClockOffset(), c.correction);
        // The correction is in seconds and the event's time in milliseconds, hence the factor. A
        // server 61 minutes ahead turns 08:20:00.123 into 09:21:00.123.
        EXPECT_EQ(collector.uploads().back().events[0].timestamp,
                  svc::analytics::eventTimestamp(1434000000123 + int64_t(c.correction) * 1000));
    }
}

TEST_F(EventDispatcherTest, ATooLargeContentLosesItsOldestLogsFirst)
{
    // Random values do not compress, so the content's size follows the events'.
    std::mt19937 random(7);
    std::string noise(200, ' ');
    StoredLogs logs;
    for (int l = 0; l < 6; ++l)
    {
        svc::analytics::EventLog* log = logs.add_logs();
        log->set_access_token("token-" + std::to_string(l));
        for (int e = 0; e < 10; ++e)
        {
            for (char& c : noise)
                c = static_cast<char>('!' + random() % 90);
            svc::analytics::Event* event = log->add_events();
            event->set_name("e" + std::to_string(e));
            event->set_timestamp("t");
            svc::analytics::Parameter* parameter = event->add_parameters();
            parameter->set_name("noise");
            parameter->set_value(noise);
        }
    }
    const size_t compressed = svc::analytics::gzipCompress(logs.SerializeAsString()).size();
    const size_t limit = compressed / 2;
    lang::Ptr<EventDispatcher> small = new EventDispatcher(identity.get(), queue.get(), 60000, limit);
    // storeLogs() trims the object it is given, so it gets a copy and the original keeps the sizes
    // for the sums below.
    StoredLogs trimmed = logs;
    small->storeLogs(trimmed);
    // Trimming aims at 0.8 of the limit, not at the limit itself, since the smaller content may
    // compress a little worse. The limit is half the compressed size, so the ratio is about 0.4,
    // and it is applied to the uncompressed size. Of six equal logs three are 0.5 and two only
    // 0.33, so three whole logs go, and then events of the fourth until about 24 of the 60 are
    // left.
    const float ratio = static_cast<float>(static_cast<double>(limit) * 0.8) / static_cast<float>(compressed);
    const float target = static_cast<float>(logs.ByteSizeLong()) * ratio;
    EXPECT_GT(static_cast<float>(trimmed.ByteSizeLong()), target);
    ASSERT_GE(trimmed.logs_size(), 1);
    // Whole logs went from the front, then events from the front of the first left.
    const int left = trimmed.logs_size();
    EXPECT_EQ(trimmed.logs(left - 1).access_token(), "token-5");
    // The newest logs are kept, so with three left the first is token-3. Its last event is still
    // e9, because events too are taken from the front.
    EXPECT_EQ(trimmed.logs(0).access_token(), "token-" + std::to_string(6 - left));
    EXPECT_EQ(trimmed.logs(0).events(trimmed.logs(0).events_size() - 1).name(), "e9");
    EXPECT_LT(svc::analytics::gzipCompress(trimmed.SerializeAsString()).size(), limit);
    EXPECT_EQ(storedLogs().SerializeAsString(), trimmed.SerializeAsString());
}

TEST(AnalyticsLogTrimming, RemovalsStopJustAboveTheTarget)
{
    StoredLogs logs;
    for (int l = 0; l < 3; ++l)
    {
        svc::analytics::EventLog* log = logs.add_logs();
        log->set_access_token(std::string(100, 'a' + l));
        for (int e = 0; e < 4; ++e)
            log->add_events()->set_name(std::string(50, 'x'));
    }
    const size_t total = logs.ByteSizeLong();
    const size_t logSize = logs.logs(0).ByteSizeLong();
    // These are the messages' own sizes, without the few bytes of tag and length that each takes
    // up in its parent.
    const size_t eventSize = logs.logs(0).events(0).ByteSizeLong();
    // A target a little below what is left after one whole log and one event.
    const float ratio = (static_cast<float>(total - logSize - eventSize) - 1.0f) / static_cast<float>(total);
    svc::analytics::trimLogs(logs, ratio);
    ASSERT_EQ(logs.logs_size(), 2);
    EXPECT_EQ(logs.logs(0).access_token(), std::string(100, 'b'));
    EXPECT_EQ(logs.logs(0).events_size(), 3);
    EXPECT_EQ(logs.logs(1).events_size(), 4);
    // A ratio of 1 makes the present size the target, so any removal would go below it and nothing
    // is taken.
    svc::analytics::trimLogs(logs, 1.0f);
    EXPECT_EQ(logs.logs(0).events_size(), 3);
}

TEST_F(EventDispatcherTest, OldFilesAreReadAndWrittenBackUnderTheInstallationsKey)
{
    StoredLogs logs;
    svc::analytics::EventLog* eventLog = logs.add_logs();
    eventLog->set_access_token(tokenA);
    eventLog->add_events()->set_name("old");
    eventLog->mutable_events(0)->set_timestamp("t");
    const std::string plain = svc::analytics::gzipCompress(logs.SerializeAsString());
    const std::vector<unsigned char> registryKey = util::RegistryKey::obtain().bytes();
    // Both older forms, the bare gzip content and the same content encrypted with the registry
    // key. Each round overwrites the file, so the result of the first does not reach the second.
    for (const std::string& old : {plain, StoredLogFile::encrypt(plain, registryKey)})
    {
        writeFile(old);
        queueEvents(1, "new");
        dispatcher->storePendingEvents();
        const std::string written = fileBytes();
        EXPECT_FALSE(svc::analytics::looksCompressed(written));
        StoredLogs reread;
        std::string problem;
        // Given the registry key alone, the new file must not open: this shows that it was written
        // under another key and not merely encrypted again with the old one.
        EXPECT_EQ(StoredLogFile::decode(written, {registryKey}, reread, problem), StoredLogFile::Decoded::Damaged);
        ASSERT_EQ(storedLogs().logs_size(), 1);
        // One log, not two: the old events were stored under the token that is still current, so
        // the new event joins them.
        EXPECT_EQ(namesOf(storedLogs().logs(0)), (std::vector<std::string>{"old", "new0"}));
    }
    EXPECT_TRUE(setAside().empty());
}

TEST_F(EventDispatcherTest, DamagedFilesAreSetAsideAndTheirEventsLost)
{
    StoredLogs logs;
    logs.add_logs()->set_access_token(tokenA);
    const std::string good = StoredLogFile::encode(logs, StoredLogFile::writingKey());
    // Each entry fails at a different point of reading. The fourth, for one, decrypts and unpacks
    // properly and is found out only when the message is parsed.
    const std::vector<std::string> damaged = {
        StoredLogFile::encode(logs, std::vector<unsigned char>(32, 0x11)),  // another key
        "\x1f\x8b\x08 not really gzip",
        good.substr(0, 32),  // cut short
        StoredLogFile::encrypt(svc::analytics::gzipCompress("\x0a\xff\xff\xff\x0f"), StoredLogFile::writingKey()),
        std::string(17, 'x'),
    };
    for (size_t i = 0; i < damaged.size(); ++i)
    {
        writeFile(damaged[i]);
        // The message is the same in each round, so an earlier one would satisfy the check below.
        log.clear();
        queueEvents(1);
        dispatcher->storePendingEvents();
        EXPECT_TRUE(log.contains("Could not read persisted events: ")) << i;
        // The count grows by one each round: a damaged file is kept beside the earlier ones and
        // does not replace them.
        EXPECT_EQ(setAside().size(), i + 1) << i;
        ASSERT_EQ(storedLogs().logs_size(), 1) << i;
        // Only the event queued in this round. The damaged content is lost, but it does not keep
        // new events from being stored.
        EXPECT_EQ(storedLogs().logs(0).events_size(), 1) << i;
    }
}

TEST_F(EventDispatcherTest, WhatAContentWithoutItsRequiredFieldsHeldStays)
{
    // An event without its timestamp.
    StoredLogs logs;
    svc::analytics::EventLog* eventLog = logs.add_logs();
    eventLog->set_access_token(tokenA);
    eventLog->add_events()->set_name("partial");
    writeFile(StoredLogFile::encode(logs, StoredLogFile::writingKey()));
    StoredLogs read;
    // A missing required field is reported but is not damage: what could be parsed is handed over
    // and the file stays in place.
    dispatcher->loadStoredLogs(read);
    EXPECT_TRUE(log.contains("Persisted events incomplete: "));
    ASSERT_EQ(read.logs_size(), 1);
    EXPECT_EQ(read.logs(0).events(0).name(), "partial");
    EXPECT_TRUE(setAside().empty());
}

TEST_F(EventDispatcherTest, AMissingFileIsLoggedAndLeavesTheLogsAlone)
{
    StoredLogs read;
    // An entry put in beforehand shows that a failed load does not clear what the caller already
    // holds.
    read.add_logs();
    dispatcher->loadStoredLogs(read);
    EXPECT_EQ(read.logs_size(), 1);
    EXPECT_TRUE(log.contains("Could not read persisted events: "));
}

TEST_F(EventDispatcherTest, PassesComeEveryTenSecondsInTheFirstMinuteThenEveryMinute)
{
    EXPECT_EQ(dispatcher->nextWaitMillis(), 60000);
    dispatcher->start();
    // The short wait holds while less than a minute has passed since the start: at 59999 ms it is
    // still 10000, at 60000 ms it is 60000.
    EXPECT_EQ(dispatcher->nextWaitMillis(), 10000);
    advanceClocks(59999);
    EXPECT_EQ(dispatcher->nextWaitMillis(), 10000);
    advanceClocks(1);
    EXPECT_EQ(dispatcher->nextWaitMillis(), 60000);
    dispatcher->pause();
    // Starting again after a pause does not open a second minute of short waits.
    dispatcher->start();
    EXPECT_EQ(dispatcher->nextWaitMillis(), 60000);
    EXPECT_TRUE(dispatcher->isActive());
}

TEST_F(EventDispatcherTest, TheThreadWakesForEveryBatchAndStoresWhenPaused)
{
    dispatcher->start();
    // One event short of a batch, so this alone gives no notice to the thread. The waits below end
    // after eight seconds, before the ordinary ten are over, so an upload within them can only
    // come from the batch.
    queueEvents(29);
    queueEvents(1, "last");  // the 30th wakes the thread well before its ten seconds
    ASSERT_TRUE(fake.waitForRequests(FakeCollectorService::EventsPath, 1, 8000));
    ASSERT_TRUE(pumpUntil([&]() { return queue->empty(); }, 8.0));

    dispatcher->pause();
    EXPECT_FALSE(dispatcher->isActive());
    // Ten events are no full batch, so pushing them wakes nobody; the second pause does.
    queueEvents(10);
    // Pausing again wakes the thread, which stores what is queued without sending.
    dispatcher->pause();
    ASSERT_TRUE(pumpUntil([&]() { return queue->empty(); }, 8.0));
    // Ends the dispatcher before the results are read, so that the count and the file are final.
    dispatcher = nullptr;
    EXPECT_EQ(collector.uploads().size(), 1u);
    EXPECT_EQ(storedLogs().logs(0).events_size(), 10);
}
