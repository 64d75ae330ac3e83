// Svc.Analytics, Svc.AppTrack/Params and Svc.AppTrack at the script level: the log's two forms,
// the parameter record, and the tracker over the manager's service with a recording package.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Bindings/generated/script/ServiceAnalytics.h"
#include "Bindings/generated/script/ServiceAppTrack.h"
#include "Bindings/generated/script/StringDict.h"
#include "Bindings/script/Tests/AccountGameFixture.h"
#include "Bindings/script/Tests/ContainerTestSupport.h"
#include "Client/apptrack/AppTrackSdkInterface.h"
#include "Platform/ClassRegistry/ClassRegistry.h"
#include "Quillon/source/lang/Analytics.h"

namespace {

using accounttest::Text;
using containertest::Thrown;
using managed::New;
using managed::Ref;

// Listens to the process's analytics for as long as it lives. The listener list holds a bare
// pointer to it, so it has to remove itself on destruction.
class ScriptEventRecorder final : public lang::analytics::Listener {
public:
    ScriptEventRecorder() { lang::analytics::addListener(this); }
    ~ScriptEventRecorder() override { lang::analytics::removeListener(this); }
    // The lock guards the list against events logged on other threads. Finding "script_" at
    // position 0 is a prefix test, which keeps the game's other events out of the counts.
    void onEvent(const lang::analytics::Event& event) override {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (event.name.rfind("script_", 0) == 0) m_Events.push_back({event.name, event.parameters});
    }
    // Returns a copy made under the lock, so a test can go through it while further events come
    // in.
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> events() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Events;
    }

private:
    std::mutex m_Mutex;
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> m_Events;
};

class AnalyticsProxy : public containertest::ContainerTest {};

TEST_F(AnalyticsProxy, ANameAloneLogsTheEventOfAnEmptyMapAndANullNameRaises) {
    ScriptEventRecorder recorder;
    Svc::Analytics::log(Text("script_alone"));
    Svc::Analytics::log(Text("script_alone"), New<Svc::StringDict>());
    Ref<Svc::StringDict> parameters = New<Svc::StringDict>();
    parameters->set_Item(Text("level"), Text("4"));
    Svc::Analytics::log(Text("script_params"), parameters);
    const auto events = recorder.events();
    ASSERT_EQ(events.size(), 3u);
    // Logging a name alone gives the same event, name and parameters, as logging it with an empty
    // map.
    EXPECT_EQ(events[0], events[1]);
    EXPECT_TRUE(events[0].second.empty());
    EXPECT_EQ(events[2].second, (std::map<std::string, std::string>{{"level", "4"}}));

    EXPECT_TRUE(containertest::IsNullArgument(Thrown([] { Svc::Analytics::log({}); }), "null string"));
    // An empty map is fine but a null one raises, even with a valid name. It raises before
    // anything is logged, so the count below stays at 3.
    EXPECT_TRUE(containertest::IsNullArgument(Thrown([] { Svc::Analytics::log(Text("script_null"), {}); }),
                                              "std::map< std::string,std::string,std::less< std::string > > const & type is null"));
    EXPECT_EQ(recorder.events().size(), 3u);
}

TEST_F(AnalyticsProxy, ANewTrackerRecordReadsEmptyAndKeepsWhatIsSet) {
    Ref<Svc::AppTrack_Params> params = New<Svc::AppTrack_Params>();
    EXPECT_FALSE(params->get_debugMode());
    // The texts of a new record are empty strings and not null, so they can be read without a
    // check.
    for (const Ref<managed::String>& text : {params->get_sdkName(), params->get_publisherId(), params->get_appId()})
        EXPECT_EQ(accounttest::Utf8(text), "");
    params->set_debugMode(true);
    EXPECT_TRUE(params->get_debugMode());
    params->set_sdkName(Text("Recorder"));
    EXPECT_EQ(accounttest::Utf8(params->get_sdkName()), "Recorder");
    EXPECT_TRUE(containertest::IsNullArgument(Thrown([&] { params->set_appId({}); }), "null string"));
    params->Dispose();
}

// Writes down every message as "load app publisher 0", "event t", "sale t 0.99 EUR".
class ScriptTrackerPackage : public classregistry::Object, public svc::AppTrackSdkInterface {
public:
    explicit ScriptTrackerPackage(std::shared_ptr<std::vector<std::string>> calls) : m_Calls(std::move(calls)) {}
    void load(const std::string& appId, const std::string& publisherId, bool debugMode) override {
        m_Calls->push_back("load " + appId + " " + publisherId + (debugMode ? " 1" : " 0"));
    }
    void event(const std::string& token) override { m_Calls->push_back("event " + token); }
    void sale(const std::string& token, const std::string& amount, const std::string& currency) override {
        m_Calls->push_back("sale " + token + " " + amount + " " + currency);
    }

private:
    std::shared_ptr<std::vector<std::string>> m_Calls;
};

// Starts a game whose tracker service runs on the recording package. By the time a test begins,
// the package has been loaded and its first entry written.
class AppTrackProxy : public accounttest::AccountGame {
protected:
    AppTrackProxy() {
        // A local copy of the shared pointer for the lambda, which then holds the list itself and
        // not the fixture.
        const auto recorded = calls;
        // Has to be registered before the service is asked for below. The parameters name the
        // package "ScriptRecorder", and the registry knows it by that name with "Sdk" added.
        classregistry::registerClass("ScriptRecorderSdk",
                                     [recorded]() { return std::make_shared<ScriptTrackerPackage>(recorded); },
                                     {svc::AppTrackSdkInterfaceProtocol});
        Start();
        Ref<Svc::AppTrack_Params> params = New<Svc::AppTrack_Params>();
        params->set_sdkName(accounttest::Text("ScriptRecorder"));
        params->set_appId(accounttest::Text("app"));
        params->set_publisherId(accounttest::Text("publisher"));
        void* service = SvcNative::ServiceManager_getAppTrack(NativeManager(), Svc::AppTrack_Params::getNativePtr(params));
        // The record is needed just for the call above: the service has taken its values by then,
        // so it can be released at once.
        params->Dispose();
        tracker = New<Svc::ServiceAppTrack>(service, false);
    }
    // The tracker goes before its package's class is unregistered; the registry is global, so the
    // entry must not stay behind for other tests.
    ~AppTrackProxy() override {
        tracker->Dispose();
        classregistry::unregisterClass("ScriptRecorderSdk");
    }

    std::shared_ptr<std::vector<std::string>> calls = std::make_shared<std::vector<std::string>>();
    Ref<Svc::ServiceAppTrack> tracker;
};

TEST_F(AppTrackProxy, TheServiceClassesStandForTheManagersServicesWithoutOwningThem) {
    void* analyticsService = SvcNative::ServiceManager_getAnalytics(NativeManager());
    Ref<Svc::ServiceAnalytics> analytics = New<Svc::ServiceAnalytics>(analyticsService, false);
    EXPECT_EQ(Svc::ServiceAnalytics::getNativePtr(analytics), analyticsService);
    // The base class part has a pointer of its own, reached through the native upcast and not by
    // reusing the service pointer.
    EXPECT_EQ(Svc::Analytics::getNativePtr(analytics), SvcNative::ServiceAnalytics_upcast(analyticsService));
    analytics->Dispose();
    // Disposing clears the wrapper's pointer, while the manager goes on answering with the same
    // service.
    EXPECT_EQ(Svc::ServiceAnalytics::getNativePtr(analytics), nullptr);
    EXPECT_EQ(SvcNative::ServiceManager_getAnalytics(NativeManager()), analyticsService) << "disposing deletes nothing";
    // With two native bases, the tracker part lies at another address than the whole service, so
    // one pointer cannot stand in for the other.
    EXPECT_NE(Svc::ServiceAppTrack::getNativePtr(tracker), Svc::AppTrack::getNativePtr(tracker))
        << "the tracker is the service's second part";
}

TEST_F(AppTrackProxy, AnEventWithoutATokenSendsNothingAndTokensWithoutTheSaleKeepTheSaleToken) {
    ASSERT_EQ(*calls, std::vector<std::string>{"load app publisher 0"});
    // No token has been set for event 5 yet, so nothing reaches the package and the list keeps its
    // single load entry.
    tracker->trackEvent(5);
    EXPECT_EQ(calls->size(), 1u);

    Ref<Svc::AppTrack_EventTokens> tokens = New<Svc::AppTrack_EventTokens>();
    tokens->set_Item(Svc::AppTrack_Event::Sale, accounttest::Text("sale-token"));
    tracker->setEventTokens(tokens);
    Ref<Svc::AppTrack_EventTokens> later = New<Svc::AppTrack_EventTokens>();
    later->set_Item(static_cast<Svc::AppTrack_Event>(5), accounttest::Text("five"));
    // This map has a token for event 5 but none for the sale. Setting it does not forget
    // "sale-token", which the sale below still uses.
    tracker->setEventTokens(later);
    tracker->trackEvent(5);
    tracker->trackSale(accounttest::Text("0.99"), accounttest::Text("EUR"));
    // The text form sends its argument as the token itself, without looking it up in the map.
    tracker->trackEvent(accounttest::Text("raw"));
    EXPECT_EQ(*calls, (std::vector<std::string>{"load app publisher 0", "event five", "sale sale-token 0.99 EUR",
                                                "event raw"}));

    EXPECT_TRUE(containertest::IsNullArgument(Thrown([&] { tracker->trackSale({}, accounttest::Text("EUR")); }),
                                              "null string"));
    EXPECT_TRUE(containertest::IsNullArgument(Thrown([&] { tracker->setEventTokens({}); }),
                                              "svc::AppTrack::EventTokens const & type is null"));
    // Neither failing call reached the package: the list still has the load, two events and one
    // sale.
    EXPECT_EQ(calls->size(), 4u);
    tokens->Dispose();
    later->Dispose();
}

}  // namespace
