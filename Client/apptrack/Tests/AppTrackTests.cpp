// App tracking over an adapter class of the tests' own: the session
// configuration's switch, a package without a class, the token map and the
// sale token, and a sale before any sale token.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Client/apptrack/AppTrackSdkInterface.h"
#include "Client/apptrack/Tests/AppTrackFixture.h"
#include "Client/core/Exception.h"
#include "Platform/ClassRegistry/ClassRegistry.h"

namespace {

using svc::AppTrack;

// Writes down every message as "load app publisher 1", "event t", "sale t 0.99 EUR".
class RecordingPackage : public classregistry::Object, public svc::AppTrackSdkInterface
{
public:
    // The list is shared with the test, which has no access to the adapter itself because the
    // service makes and holds it.
    explicit RecordingPackage(std::shared_ptr<std::vector<std::string>> calls) : m_calls(std::move(calls)) {}

    void load(const std::string& appId, const std::string& publisherId, bool debugMode) override
    {
        m_calls->push_back("load " + appId + " " + publisherId + (debugMode ? " 1" : " 0"));
    }
    void event(const std::string& token) override { m_calls->push_back("event " + token); }
    void sale(const std::string& token, const std::string& amount, const std::string& currency) override
    {
        m_calls->push_back("sale " + token + " " + amount + " " + currency);
    }

private:
    std::shared_ptr<std::vector<std::string>> m_calls;
};

// Registers RecordingPackage as RecorderSdk, the class that the package name Recorder leads to,
// and collects its calls in one list for the test to compare.
class AppTrackTest : public apptracktest::AppTrackFixture
{
protected:
    AppTrackTest() : calls(std::make_shared<std::vector<std::string>>())
    {
        // The factory captures its own reference to the list instead of the fixture, so it holds
        // no pointer to the test object.
        const auto recorded = calls;
        // The protocol must be listed here: AppTrackSdk's load skips a class that does not conform
        // to it, and no call would be recorded.
        classregistry::registerClass("RecorderSdk", [recorded]() { return std::make_shared<RecordingPackage>(recorded); },
                                     {svc::AppTrackSdkInterfaceProtocol});
    }
    // The registry outlives the test, so the name is taken out before the next test registers it
    // again.
    ~AppTrackTest() override { classregistry::unregisterClass("RecorderSdk"); }

    std::shared_ptr<std::vector<std::string>> calls;
};

// FALSE in capitals, 0, a missing entry and another package's entry all leave the package on. Only
// the first case expects no calls and the message that the package is ignored.
TEST_F(AppTrackTest, OnlyTheExactTextFalseSwitchesThePackageOff)
{
    struct Case
    {
        const char* configuration;
        bool loaded;
    };
    for (const Case& c : {Case{"{\"RecorderEnabled\":\"false\"}", false}, Case{"{\"RecorderEnabled\":\"FALSE\"}", true},
                          Case{"{\"RecorderEnabled\":\"0\"}", true}, Case{"{}", true},
                          Case{"{\"OtherEnabled\":\"false\"}", true}})
    {
        SCOPED_TRACE(c.configuration);
        // The list and the log are shared by all cases, so the calls of the case before would
        // otherwise be compared too.
        calls->clear();
        log.clear();
        setSessionConfiguration(c.configuration);
        auto tracking = make("Recorder", "token-1", "pub", true);
        tracking->event("launch");
        EXPECT_EQ(*calls, c.loaded ? (std::vector<std::string>{"load token-1 pub 1", "event launch"})
                                   : std::vector<std::string>{});
        EXPECT_EQ(log.contains("Ignoring Recorder SDK as configured by session configuration"), !c.loaded);
    }
}

// The registry has no MissingSdk, so the adapter stays null and each call returns early. The sale
// is silent as well, since the adapter is tested before the sale token.
TEST_F(AppTrackTest, APackageWithoutAClassDoesNothingAndSaysNothing)
{
    // Drops whatever the fixture's set-up logged, because the test expects no records at all.
    log.clear();
    auto tracking = make("Missing");
    tracking->setEventTokens({{AppTrack::Sale, "abc"}});
    tracking->event(AppTrack::Sale);
    tracking->event("token");
    tracking->sale("1", "EUR");
    EXPECT_TRUE(calls->empty());
    EXPECT_TRUE(log.records().empty());
    // A service without an identity is refused with an exception, unlike a package without a
    // class.
    EXPECT_THROW(AppTrack(nullptr, AppTrack::Params()), svc::Exception);
}

TEST_F(AppTrackTest, EventsGoByTheirTokensAndSalesUnderKindZerosToken)
{
    auto tracking = make("Recorder");
    // Making the service has already recorded a load, which this test does not compare.
    calls->clear();
    tracking->setEventTokens({{AppTrack::Sale, "abc"}, {static_cast<AppTrack::Event>(3), "def"}});
    tracking->event(static_cast<AppTrack::Event>(3));
    // Kind 5 has no token in the map yet, so nothing is recorded for it.
    tracking->event(static_cast<AppTrack::Event>(5));
    tracking->sale("0.99", "EUR");
    EXPECT_EQ(*calls, (std::vector<std::string>{"event def", "sale abc 0.99 EUR"}));

    // Tokens without kind 0 keep the sale token; the old kinds are gone.
    calls->clear();
    // The new map replaces the old one instead of being merged into it: kind 3 now gives nothing
    // and kind 5 gives ghi. The sale token is held apart from the map, so the sale still goes out
    // under abc.
    tracking->setEventTokens({{static_cast<AppTrack::Event>(5), "ghi"}});
    tracking->event(static_cast<AppTrack::Event>(3));
    tracking->event(static_cast<AppTrack::Event>(5));
    tracking->sale("2", "USD");
    EXPECT_EQ(*calls, (std::vector<std::string>{"event ghi", "sale abc 2 USD"}));
}

// A token map without the sale kind does not set the sale token, so the first sale is dropped with
// a message. Once the sale kind is in the map, the same sale is passed on.
TEST_F(AppTrackTest, ASaleBeforeAnySaleTokenIsLoggedAndNotReported)
{
    auto tracking = make("Recorder");
    calls->clear();
    tracking->setEventTokens({{static_cast<AppTrack::Event>(3), "def"}});
    tracking->sale("0.99", "EUR");
    EXPECT_TRUE(calls->empty());
    EXPECT_TRUE(log.contains("no token is set for the sale event"));
    tracking->setEventTokens({{AppTrack::Sale, ""}});
    tracking->sale("0.99", "EUR");
    EXPECT_EQ(*calls, std::vector<std::string>{"sale  0.99 EUR"});
}

}
