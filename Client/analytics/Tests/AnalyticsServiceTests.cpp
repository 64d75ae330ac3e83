/*
 * Runs the whole analytics service against the collector fake and checks what it logs, stores and
 * numbers as the application is suspended, resumed and restarted. There are two views of the same
 * events: the recorder hears whatever the framework logs, while captured() reads what reached the
 * collector or the event file. Tests that read the file destroy the service first, so that no
 * event is still waiting in its queue. The session number is kept in the registry, which outlives
 * the service, so destroying it and calling make() again plays a restart.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Client/analytics/Analytics.h"
#include "Client/analytics/AnalyticsImpl.h"
#include "Client/analytics/AnalyticsLogListener.h"
#include "Client/analytics/EventQueue.h"
#include "Client/analytics/Tests/AnalyticsFixture.h"
#include "Client/core/Cloud.h"
#include "Client/core/Exception.h"
#include "Platform/AdvertisingId/AdvertisingId.h"
#include "Quillon/source/util/RegistryAccessor.h"

using svc::Analytics;

namespace analyticstest {

// Every event logged through the framework, captured or not.
class EventRecorder : public lang::analytics::Listener
{
public:
    EventRecorder() { lang::analytics::addListener(this); }
    ~EventRecorder() override { lang::analytics::removeListener(this); }
    void onEvent(const lang::analytics::Event& event) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back(event);
    }
    std::vector<std::string> names()
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<std::string> found;
        for (const auto& event : events)
            found.push_back(event.name);
        return found;
    }
    // The index counts all recorded events, so with PlatformIDs logged first the session start is
    // at 1. An event without a session_id makes at() throw, which fails the test instead of
    // comparing an empty text.
    std::string sessionOf(size_t index)
    {
        std::lock_guard<std::mutex> lock(mutex);
        return events.at(index).parameters.at("session_id");
    }

    std::mutex mutex;
    std::vector<lang::analytics::Event> events;
};

}

class AnalyticsService : public analyticstest::AnalyticsFixture
{
protected:
    // The service holds the identity as a raw pointer, so it goes before the base class releases
    // the identity and the fake. The advertising state is not a member and would outlive the test,
    // hence the return to its default.
    ~AnalyticsService() override
    {
        service.reset();
        advertising::SetAdvertisingState(advertising::AdvertisingState());
    }

    // The new service is built before the assignment destroys a previous one. A test that plays a
    // restart therefore calls service.reset() first, or two services would be alive for a moment.
    void make() { service = std::make_unique<Analytics::Impl>(identity.get()); }

    // The names of the events the service captured: uploaded, then stored.
    std::vector<std::string> captured()
    {
        std::vector<std::string> names;
        for (const testsupport::FakeCollectorService::Upload& upload : collector.uploads())
            for (const auto& event : upload.events)
                names.push_back(event.name);
        const svc::analytics::StoredLogs stored = storedLogs();
        for (const auto& log : stored.logs())
            for (const auto& event : log.events())
                names.push_back(event.name());
        return names;
    }

    // Wraps the text as an object's member and takes the member out again, so that a bare value
    // can be given: 7 is parsed as {"v":7} and comes back as the number 7.
    static util::JSON jsonOf(const std::string& text)
    {
        util::JSON value;
        value.parse("{\"v\":" + text + "}");
        return value.at("v");
    }

    static void storeSession(const util::JSON& value)
    {
        util::RegistryAccessor registry;
        util::RegistryAccessor::getRegistry()[Analytics::Impl::SessionKey] = value;
    }

    static int32_t storedSession()
    {
        util::RegistryAccessor registry;
        return util::RegistryAccessor::getRegistry().getInt(Analytics::Impl::SessionKey);
    }

    static void suspend() { svc::Cloud::onPause(); }
    static void resume() { svc::Cloud::onResume(); }

    // Declared before the service, so it is already listening when make() logs the first events
    // and is still there when the service goes.
    analyticstest::EventRecorder recorder;
    std::unique_ptr<Analytics::Impl> service;
};

TEST_F(AnalyticsService, SessionsAreNumberedAndFollowTheForeground)
{
    make();
    // The device's identifiers come first (this machine has a vendor identifier).
    EXPECT_EQ(recorder.names(), (std::vector<std::string>{"PlatformIDs", "session_started", "App Comes Foreground"}));
    EXPECT_EQ(recorder.sessionOf(1), "0");

    suspend();
    EXPECT_EQ(storedSession(), 0);
    // The recorder hears this event, but it is missing from the captured list at the end: what is
    // logged while suspended is not captured.
    Analytics::log("while away", {{"a", "1"}});
    // One millisecond short of the limit. The second absence, of exactly 10000 ms, is enough to
    // begin session 1.
    advanceClocks(9999);
    resume();
    EXPECT_TRUE(service->isInBackground());  // the same session goes on
    EXPECT_EQ(service->getSessionNumber(), 0);

    suspend();
    advanceClocks(10000);
    resume();
    EXPECT_EQ(service->getSessionNumber(), 1);
    // At a resume the new session is logged after the foreground event, whereas at start-up it
    // comes before it. The list at the end of the test holds both orders.
    EXPECT_EQ(recorder.names().back(), "session_started");
    EXPECT_EQ(recorder.sessionOf(recorder.names().size() - 1), "1");
    EXPECT_FALSE(service->isInBackground());
    const size_t logged = recorder.names().size();
    resume();  // a resume without a suspend changes nothing
    EXPECT_EQ(recorder.names().size(), logged);

    // Whatever was captured is uploaded or in the file once the service is gone.
    service.reset();
    EXPECT_EQ(captured(), (std::vector<std::string>{"PlatformIDs", "session_started", "App Comes Foreground",
                                                    "App Goes Background", "PlatformIDs", "App Comes Foreground",
                                                    "App Goes Background", "PlatformIDs", "App Comes Foreground",
                                                    "session_started"}));
}

TEST_F(AnalyticsService, ARestartGoesOnFromTheStoredNumber)
{
    storeSession(jsonOf("7"));
    make();
    EXPECT_EQ(service->getSessionNumber(), 8);
    EXPECT_EQ(storedSession(), 7);  // written at the next suspend
    suspend();
    EXPECT_EQ(storedSession(), 8);
}

TEST_F(AnalyticsService, AStoredSessionThatIsNoWholeNumberCountsAsNone)
{
    // Without a usable stored number the count begins at 0, while a stored 0 would lead to 1, so
    // the expected 0 shows that the value was ignored and not read as zero. That matters for
    // 1099511627776, which is 2^40: cut to 32 bits it would be 0. 2147483647 is a whole number,
    // but the largest of its type, so the next session would overflow.
    for (const char* text : {"\"7\"", "7.5", "1099511627776", "2147483647", "[7]"})
    {
        const util::JSON value = jsonOf(text);
        storeSession(value);
        make();
        EXPECT_EQ(service->getSessionNumber(), 0) << value.toString(false);
        service.reset();
    }
}

TEST_F(AnalyticsService, TemplateParametersJoinEveryEventWithoutReplacingItsOwn)
{
    make();
    // Both events lack "build" and gain it, but only "plain" lacks "level": "tap" keeps its own 3.
    // The comparison for "tap" is of the whole map, so an extra parameter would fail it too.
    service->getListener().setTemplateEvent({0, "template", {{"level", "template"}, {"build", "42"}}});
    Analytics::log("tap", {{"level", "3"}});
    Analytics::log("plain");
    service.reset();
    std::map<std::string, std::map<std::string, std::string>> parameters;
    const svc::analytics::StoredLogs stored = storedLogs();
    for (const auto& event : stored.logs(0).events())
        for (const auto& parameter : event.parameters())
            parameters[event.name()][parameter.name()] = parameter.value();
    EXPECT_EQ(parameters["tap"], (std::map<std::string, std::string>{{"build", "42"}, {"level", "3"}}));
    EXPECT_EQ(parameters["plain"].at("level"), "template");
}

TEST_F(AnalyticsService, PlatformIdentifiersAreLeftOutWhileTrackingIsOff)
{
    advertising::AdvertisingState state;
    state.serviceAvailable = true;
    state.identifier = "AD-ID";
    state.trackingEnabled = true;
    // Has to come before make(), because the identifiers are logged while the service starts.
    advertising::SetAdvertisingState(state);
    make();
    ASSERT_EQ(recorder.names().front(), "PlatformIDs");
    EXPECT_EQ(recorder.events.front().parameters.at("IOS_IDFA"), "AD-ID");
    EXPECT_EQ(recorder.events.front().parameters.count("IOS_IDFV"), 1u);
    service.reset();

    // The vendor identifier follows the device as the advertising one does.
    state.trackingEnabled = false;
    advertising::SetAdvertisingState(state);
    // Without this the PlatformIDs event of the first run would still be in the list and fail the
    // loop below.
    recorder.events.clear();
    make();
    for (const lang::analytics::Event& event : recorder.events)
        EXPECT_NE(event.name, "PlatformIDs");
}

TEST_F(AnalyticsService, QueuedEventsStayInTheFileWhenTheServiceGoes)
{
    make();
    Analytics::log("last words", {});
    service.reset();
    const svc::analytics::StoredLogs stored = storedLogs();
    ASSERT_EQ(stored.logs_size(), 1);
    std::vector<std::string> names;
    for (const auto& event : stored.logs(0).events())
        names.push_back(event.name());
    EXPECT_EQ(names,
              (std::vector<std::string>{"PlatformIDs", "session_started", "App Comes Foreground", "last words"}));
}

// No service is made here, so the static log call has to be harmless without one.
TEST_F(AnalyticsService, TheFrontNeedsAnIdentity)
{
    EXPECT_THROW(Analytics(nullptr), svc::Exception);
    Analytics::log("nobody listens");
}
