// The analytics log and app tracking through their wrappers: the log's two forms, the parameter
// record, and the tracker's events, sales and tokens over a recording package.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Bindings/native/CallbackRegistry.h"
#include "Bindings/generated/native/ServiceAnalytics.h"
#include "Bindings/generated/native/ServiceAppTrack.h"
#include "Client/apptrack/AppTrackSdkInterface.h"
#include "ManagerFixture.h"
#include "Platform/ClassRegistry/ClassRegistry.h"
#include "Quillon/source/lang/Analytics.h"

namespace {

using testsupport::RecordingCallbacks;

// Keeps the analytics events that arrive during its lifetime. The constructor adds it as a
// listener and the destructor removes it, so the log never holds a pointer to a dead listener. The
// mutex allows onEvent and named to run on different threads.
class RecordingEvents final : public lang::analytics::Listener {
public:
    RecordingEvents() { lang::analytics::addListener(this); }
    ~RecordingEvents() override { lang::analytics::removeListener(this); }
    void onEvent(const lang::analytics::Event& event) override {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Events.push_back({event.name, event.parameters});
    }
    // Returns copies of the matching events in arrival order, so a test can compare them after the
    // lock is released. Filtering by name keeps events logged by other code out of the counts.
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> named(const std::string& name) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        std::vector<std::pair<std::string, std::map<std::string, std::string>>> found;
        for (const auto& event : m_Events)
            if (event.first == name) found.push_back(event);
        return found;
    }

private:
    std::mutex m_Mutex;
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> m_Events;
};

TEST(AnalyticsWrappers, ANameAloneAndAnEmptyMapLogTheSameEventAndNullsAreRefused) {
    RecordingCallbacks callbacks;
    RecordingEvents events;
    std::map<std::string, std::string> empty;
    std::map<std::string, std::string> one{{"level", "3"}};
    svcbind_Analytics_log("bind_alone");
    // The empty map has to produce the same name and parameter pair as the form without a map; the
    // comparison of alone[0] with alone[1] checks this.
    svcbind_Analytics_log_withParams("bind_alone", &empty);
    svcbind_Analytics_log_withParams("bind_params", &one);
    const auto alone = events.named("bind_alone");
    ASSERT_EQ(alone.size(), 2u);
    EXPECT_EQ(alone[0], alone[1]);
    EXPECT_TRUE(alone[0].second.empty());
    ASSERT_EQ(events.named("bind_params").size(), 1u);
    EXPECT_EQ(events.named("bind_params")[0].second, one);
    // None of the valid calls may report anything. This also leaves the record empty for the
    // refusals below, where each single() has to see the report of one call.
    EXPECT_TRUE(callbacks.reports().empty());

    svcbind_Analytics_log(nullptr);
    EXPECT_EQ(callbacks.single().message, std::optional<std::string>("null string"));
    callbacks.clear();
    // A valid name with a null map gets past the string check, so the report carries the full C++
    // type of the map instead of "null string".
    svcbind_Analytics_log_withParams("bind_null", nullptr);
    EXPECT_EQ(callbacks.single().message,
              std::optional<std::string>(
                  "std::map< std::string,std::string,std::less< std::string > > const & type is null"));
    callbacks.clear();
    svcbind_Analytics_log_withParams(nullptr, nullptr);
    EXPECT_EQ(callbacks.single().message, std::optional<std::string>("null string")) << "the name is checked first";
    // A refused call stops before the log, so the listener has seen no event under the name that
    // came with the null map.
    EXPECT_TRUE(events.named("bind_null").empty());
    svcbind_delete_Analytics(nullptr);
}

TEST(AppTrackParamsWrappers, ANewRecordIsEmptyAndNullTextsAreRefused) {
    RecordingCallbacks callbacks;
    void* params = svcbind_new_AppTrack_Params();
    // Comparing with an optional that holds "" tells an empty text from a null result, which would
    // be an absent value.
    EXPECT_EQ(RecordingCallbacks::take(svcbind_AppTrack_Params_sdkName_get(params)), std::optional<std::string>(""));
    EXPECT_EQ(RecordingCallbacks::take(svcbind_AppTrack_Params_publisherId_get(params)), std::optional<std::string>(""));
    EXPECT_EQ(RecordingCallbacks::take(svcbind_AppTrack_Params_appId_get(params)), std::optional<std::string>(""));
    EXPECT_EQ(svcbind_AppTrack_Params_debugMode_get(params), 0);
    svcbind_AppTrack_Params_debugMode_set(params, 1);
    EXPECT_EQ(svcbind_AppTrack_Params_debugMode_get(params), 1);
    svcbind_AppTrack_Params_sdkName_set(params, "Recorder");
    // Reading the field through a cast shows that the handle is the address of the native record
    // itself, and that the setter wrote into that record.
    EXPECT_EQ(static_cast<svc::AppTrack::Params*>(params)->sdkName, "Recorder");
    EXPECT_TRUE(callbacks.reports().empty());

    svcbind_AppTrack_Params_appId_set(params, nullptr);
    EXPECT_EQ(callbacks.single().message, std::optional<std::string>("null string"));
    // A null record with a valid text only has to return here; no report is looked at after this
    // call.
    svcbind_AppTrack_Params_appId_set(nullptr, "ignored");
    // The record came from the new wrapper, so the test owns it and has to give it back through
    // the matching delete wrapper.
    svcbind_delete_AppTrack_Params(params);
    svcbind_delete_AppTrack_Params(nullptr);
}

// Writes down every message as "load app publisher 1", "event t", "sale t 0.99 EUR".
class RecordingTrackerPackage : public classregistry::Object, public svc::AppTrackSdkInterface {
public:
    // The list is shared with the fixture, so the messages stay readable however long the package
    // itself lives.
    explicit RecordingTrackerPackage(std::shared_ptr<std::vector<std::string>> calls) : m_Calls(std::move(calls)) {}
    void load(const std::string& appId, const std::string& publisherId, bool debugMode) override {
        // The application comes before the publisher and the debug flag becomes a final 1 or 0.
        // The fixture's values with the flag off give "load app publisher 0".
        m_Calls->push_back("load " + appId + " " + publisherId + (debugMode ? " 1" : " 0"));
    }
    void event(const std::string& token) override { m_Calls->push_back("event " + token); }
    void sale(const std::string& token, const std::string& amount, const std::string& currency) override {
        m_Calls->push_back("sale " + token + " " + amount + " " + currency);
    }

private:
    std::shared_ptr<std::vector<std::string>> m_Calls;
};

// Gives each test a tracker whose package writes to a list instead of calling a real SDK. The
// tests take the length of that list first and then compare only what was added after it.
class AppTrackWrappers : public ManagerFixture {
protected:
    AppTrackWrappers() {
        // The factory captures this copy of the shared pointer and not the fixture, so it stays
        // valid on its own for as long as it is registered.
        const auto recorded = calls;
        // The class has to be registered before the tracker is asked for. Its name is the sdkName
        // set below with "Sdk" added at the end.
        classregistry::registerClass("BindRecorderSdk",
                                     [recorded]() { return std::make_shared<RecordingTrackerPackage>(recorded); },
                                     {svc::AppTrackSdkInterfaceProtocol});
        svc::AppTrack::Params p;
        p.sdkName = "BindRecorder";
        p.appId = "app";
        p.publisherId = "publisher";
        // The svcbind_AppTrack_ functions take the base class pointer, so the service pointer goes
        // through the upcast wrapper before it is kept as an untyped handle.
        tracker = svcbind_ServiceAppTrack_upcast(manager->getAppTrack(p));
    }
    ~AppTrackWrappers() override { classregistry::unregisterClass("BindRecorderSdk"); }

    // Copies the messages from position first to the end. With three messages and first 1 it gives
    // the last two; first equal to the size gives an empty list, and it must not be larger.
    std::vector<std::string> after(size_t first) const {
        return std::vector<std::string>(calls->begin() + static_cast<long>(first), calls->end());
    }

    // This initializer runs before the constructor body, so the list exists by the time the
    // factory captures it.
    std::shared_ptr<std::vector<std::string>> calls = std::make_shared<std::vector<std::string>>();
    void* tracker = nullptr;
};

TEST_F(AppTrackWrappers, EventsWithoutTokensSendNothingAndTokensWithoutKindZeroKeepTheSaleToken) {
    ASSERT_NE(tracker, nullptr);
    // Marks where the test's own messages begin, so anything recorded while the tracker was set up
    // is left out.
    const size_t loaded = calls->size();
    svcbind_AppTrack_trackEvent(tracker, 3);
    EXPECT_EQ(after(loaded), std::vector<std::string>{});

    svc::AppTrack::EventTokens first{{svc::AppTrack::Sale, "sale-token"}, {static_cast<svc::AppTrack::Event>(3), "three"}};
    svcbind_AppTrack_setEventTokens(tracker, &first);
    // This map has neither a Sale entry nor kind 3. Setting it drops the token of kind 3 but
    // leaves the earlier sale token in use.
    svc::AppTrack::EventTokens second{{static_cast<svc::AppTrack::Event>(4), "four"}};
    svcbind_AppTrack_setEventTokens(tracker, &second);
    svcbind_AppTrack_trackEvent(tracker, 3);
    svcbind_AppTrack_trackEvent(tracker, 4);
    svcbind_AppTrack_trackSale(tracker, "0.99", "EUR");
    svcbind_AppTrack_trackToken(tracker, "raw");
    // Four calls leave three messages: kind 3 no longer has a token and sends nothing. A raw token
    // needs no map entry and goes out as an event.
    EXPECT_EQ(after(loaded), (std::vector<std::string>{"event four", "sale sale-token 0.99 EUR", "event raw"}));
    EXPECT_TRUE(callbacks.reports().empty());
}

TEST_F(AppTrackWrappers, NullArgumentsAreRefusedInOrderAndSendNothing) {
    const size_t loaded = calls->size();
    // Amount and currency are both null, yet a single report is expected, so checking stops at the
    // first null text.
    svcbind_AppTrack_trackSale(tracker, nullptr, nullptr);
    EXPECT_EQ(callbacks.single().message, std::optional<std::string>("null string"));
    callbacks.clear();
    svcbind_AppTrack_trackToken(tracker, nullptr);
    EXPECT_EQ(callbacks.single().message, std::optional<std::string>("null string"));
    callbacks.clear();
    svcbind_AppTrack_setEventTokens(tracker, nullptr);
    EXPECT_EQ(callbacks.single().message, std::optional<std::string>("svc::AppTrack::EventTokens const & type is null"));
    EXPECT_EQ(after(loaded), std::vector<std::string>{});
}

TEST_F(AppTrackWrappers, TheTokenMapTakesEventsAsKeys) {
    void* tokens = svcbind_new_AppTrack_EventTokens();
    // Keys cross the boundary as plain integers. Key 0 is the Sale kind, which is why trackSale
    // below finds "sale-token" without a call that names the kind.
    svcbind_AppTrack_EventTokens_setitem(tokens, 0, "sale-token");
    svcbind_AppTrack_EventTokens_setitem(tokens, 7, "seven");
    EXPECT_EQ(svcbind_AppTrack_EventTokens_size(tokens), 2u);
    EXPECT_EQ(RecordingCallbacks::take(svcbind_AppTrack_EventTokens_getitem(tokens, 7)), std::optional<std::string>("seven"));
    // An absent key gives a null result and an out-of-range report, not an empty text.
    EXPECT_EQ(svcbind_AppTrack_EventTokens_getitem(tokens, 8), nullptr);
    EXPECT_EQ(callbacks.single().code, svc::bind::kArgumentOutOfRangeException);
    const size_t loaded = calls->size();
    svcbind_AppTrack_setEventTokens(tracker, tokens);
    svcbind_AppTrack_trackEvent(tracker, 7);
    svcbind_AppTrack_trackSale(tracker, "1", "USD");
    EXPECT_EQ(after(loaded), (std::vector<std::string>{"event seven", "sale sale-token 1 USD"}));
    // The map stays the property of the test after setEventTokens, so it is deleted here.
    svcbind_delete_AppTrack_EventTokens(tokens);
}

}  // namespace
