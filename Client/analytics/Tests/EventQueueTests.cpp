/*
 * Checks the event queue's limit and its notices to listeners, and the text form of event times.
 * The queue is used directly, without dispatcher or thread, so the notices arrive during push()
 * and pop() and can be compared at once.
 */
#include <gtest/gtest.h>

#include "Client/analytics/EventQueue.h"
#include "Client/analytics/EventQueueListener.h"
#include "Client/analytics/EventTimestamp.h"
#include "Client/analytics/Tests/AnalyticsFixture.h"
#include "Client/core/Exception.h"

using svc::analytics::EventQueue;
using svc::analytics::EventQueueListener;

namespace analyticstest {

class KindRecorder : public EventQueueListener
{
public:
    void onQueueEvent(int kind) override { kinds.push_back(kind); }
    std::vector<int> kinds;
};

}

TEST(AnalyticsEventQueue, AFullQueueDropsItsOldestAndEveryBatchIsTold)
{
    lang::Ptr<EventQueue> queue = new EventQueue(30);
    analyticstest::KindRecorder recorder;
    queue->addListener(&recorder);
    EXPECT_THROW(queue->pop(), svc::Exception);
    for (int i = 0; i < 1001; ++i)
    {
        queue->push({i, "e" + std::to_string(i), {}});
        if (i == 28)
        {
            EXPECT_TRUE(recorder.kinds.empty());
        }
        if (i == 29)
        {
            EXPECT_EQ(recorder.kinds, (std::vector<int>{EventQueueListener::Pushed}));
        }
    }
    EXPECT_EQ(queue->size(), 1000u);
    EXPECT_EQ(queue->capacity(), 1000u);
    // 1001 pushes make 33 full batches of 30, with 11 left over. The event dropped to make room
    // gives no Popped notice.
    EXPECT_EQ(recorder.kinds, std::vector<int>(33, EventQueueListener::Pushed));
    EXPECT_EQ(queue->pop().name, "e1");
    recorder.kinds.clear();
    // With the pop before clear() these 29 make 30, one batch.
    for (int i = 1; i < 30; ++i)
        queue->pop();
    EXPECT_EQ(recorder.kinds, (std::vector<int>{EventQueueListener::Popped}));
    queue->removeListener(&recorder);
    for (int i = 0; i < 60; ++i)
        queue->push({0, "x", {}});
    EXPECT_EQ(recorder.kinds.size(), 1u);
}

TEST(AnalyticsEventQueue, TimestampsAreLocalTimeWithTheZonesOffset)
{
    const char* zone = std::getenv("TZ");
    // Copied because setenv() may invalidate the text behind the pointer, which later serves only
    // for the null check.
    const std::string previous = zone != nullptr ? zone : "";
    ::setenv("TZ", "<+03>-3", 1);
    ::tzset();
    EXPECT_EQ(svc::analytics::eventTimestamp(1434000000123), "2015-06-11T08:20:00.123+0300");
    EXPECT_EQ(svc::analytics::eventTimestamp(1434000000005), "2015-06-11T08:20:00.005+0300");
    ::setenv("TZ", "<-0530>5:30", 1);
    ::tzset();
    EXPECT_EQ(svc::analytics::eventTimestamp(1434000000999), "2015-06-10T23:50:00.999-0530");
    // One millisecond before the epoch must round down to the previous second, giving .999 and not
    // a negative fraction.
    EXPECT_EQ(svc::analytics::eventTimestamp(-1), "1969-12-31T18:29:59.999-0530");
    if (zone != nullptr)
        ::setenv("TZ", previous.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}
