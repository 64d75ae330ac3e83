// The two app-tracking packages' adapters through the service, against the
// packages' fakes: the attribution package's set-up, events and revenue
// amounts, and the audience-measurement package's one set-up per process
// with its foreground reports.

#include <gtest/gtest.h>

#include <optional>

#include "Client/apptrack/Packages/AppTrackPackageClasses.h"
#include "Client/apptrack/Tests/AppTrackFixture.h"
#include "Client/apptrack/Tracelet/DecimalAmount.h"
#include "Client/apptrack/Viewtally/ViewtallySdk.h"
#include "Platform/AppTrackPackages/Tracelet/Tracelet.h"
#include "Platform/AppTrackPackages/Viewtally/Viewtally.h"
#include "Platform/UIKit/NotificationCenter.h"
#include "TestSupport/UIDriver/UIDriver.h"

namespace {

using svc::AppTrack;

// Registers both adapter classes around each test, and resets the fakes and ViewtallySdk's process
// state before and after it.
class AppTrackPackageTest : public apptracktest::AppTrackFixture
{
protected:
    AppTrackPackageTest()
    {
        // An earlier test in the same process may have left ViewtallySdk marked as loaded, and its
        // load would then return without any set-up.
        forget();
        svc::registerAppTrackPackageClasses();
    }
    ~AppTrackPackageTest() override
    {
        svc::unregisterAppTrackPackageClasses();
        forget();
    }
    static void forget()
    {
        tracelet::control::Reset();
        viewtally::control::Reset();
        svc::ViewtallySdk::forgetProcessState();
    }
};

// Each Tracelet load launches the package, unlike Viewtally's, so two services give two launches
// in the order they were made. The debug flag picks the environment and the log level together.
TEST_F(AppTrackPackageTest, TheAttributionPackageStartsInTheSetUpOfTheModeAndTracksEvents)
{
    auto debug = make("Tracelet", "app-token", "unused", true);
    auto production = make("Tracelet", "other-token", "unused", false);
    const std::vector<tracelet::Config>& launches = tracelet::control::GetLaunches();
    ASSERT_EQ(launches.size(), 2u);
    EXPECT_EQ(launches[0].appToken, "app-token");
    EXPECT_EQ(launches[0].environment, tracelet::kEnvironmentSandbox);
    EXPECT_EQ(launches[0].logLevel, tracelet::LogLevelVerbose);
    EXPECT_EQ(launches[1].environment, tracelet::kEnvironmentProduction);
    EXPECT_EQ(launches[1].logLevel, tracelet::LogLevelWarn);

    debug->event("tok");
    ASSERT_EQ(tracelet::control::GetTrackedEvents().size(), 1u);
    EXPECT_EQ(tracelet::control::GetTrackedEvents()[0].token, "tok");
    EXPECT_FALSE(tracelet::control::GetTrackedEvents()[0].hasRevenue);
}

TEST_F(AppTrackPackageTest, TheAttributionPackageTracksOnlyAmountsThatAreOneNumber)
{
    // Only the exact text false switches a package off, so FALSE leaves Tracelet running for this
    // test.
    setSessionConfiguration("{\"TraceletEnabled\":\"FALSE\"}");
    auto tracking = make("Tracelet");
    tracking->setEventTokens({{AppTrack::Sale, "sale-token"}});
    // The texts fail in three ways: no digits where the number should start, as in abc or a lone
    // point; something left over after the number, as the x in 0x10; or a value too large for a
    // double, as 1e999.
    for (const char* amount : {"1,5", "", " ", "abc", "2.5x", "1 2", "1e999", "nan", "0x10", "."})
        tracking->sale(amount, "EUR");
    EXPECT_TRUE(tracelet::control::GetTrackedEvents().empty());
    EXPECT_TRUE(log.contains("the amount is not a number"));

    tracking->sale(" 2.5 ", "EUR");
    ASSERT_EQ(tracelet::control::GetTrackedEvents().size(), 1u);
    const tracelet::Event& sale = tracelet::control::GetTrackedEvents()[0];
    EXPECT_EQ(sale.token, "sale-token");
    EXPECT_TRUE(sale.hasRevenue);
    EXPECT_EQ(sale.revenue, 2.5);
    EXPECT_EQ(sale.currency, "EUR");
}

// Calls the reader directly, without a service. 1e gives none because an e without digits after it
// is not taken into the number and is then left over.
TEST(DecimalAmount, ReadsSignsFractionsAndExponents)
{
    struct Case
    {
        const char* text;
        std::optional<double> value;
    };
    for (const Case& c : {Case{"-3", -3.0}, Case{"+.5", 0.5}, Case{"5.", 5.0}, Case{"1e3", 1000.0},
                          Case{"\t7E-1\n", 0.7}, Case{"1e", std::nullopt}, Case{"-", std::nullopt},
                          Case{"1..2", std::nullopt}})
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(svc::readDecimalAmount(c.text), c.value);
    }
}

// The switch acts before the adapter is loaded, so neither the launch nor the later event reaches
// the package.
TEST_F(AppTrackPackageTest, SwitchedOffTheAttributionPackageIsNeverStarted)
{
    setSessionConfiguration("{\"TraceletEnabled\":\"false\"}");
    auto tracking = make("Tracelet");
    tracking->event("tok");
    EXPECT_TRUE(tracelet::control::GetLaunches().empty());
    EXPECT_TRUE(tracelet::control::GetTrackedEvents().empty());
    EXPECT_TRUE(log.contains("Ignoring Tracelet SDK"));
}

TEST_F(AppTrackPackageTest, OnlyTheFirstAudienceServiceSetsThePackageUpOnTheMainRunLoop)
{
    // Must exist before the services are made: load asks for the main run loop, and without one it
    // would set the package up at once and the check for no calls would fail.
    testsupport::UIDriver driver;
    auto first = make("Viewtally", "c2-id", "publisher-secret", true);
    auto second = make("Viewtally", "other", "other-secret", false);
    EXPECT_TRUE(viewtally::control::GetCalls().empty());
    // The set-up was queued with a delay of zero, so it runs when the loop is advanced.
    driver.Advance(0.1);
    // Only the first service's id and debug flag appear, because the second load returned early.
    EXPECT_EQ(viewtally::control::GetCalls(),
              (std::vector<std::string>{"appContext", "debug 1", "c2 c2-id", "secret", "enter"}));
    EXPECT_EQ(viewtally::control::GetPublisherSecret(), "publisher-secret");
    EXPECT_FALSE(log.contains("publisher-secret"));

    first->event("ignored");
    first->setEventTokens({{AppTrack::Sale, "s"}});
    first->sale("1", "EUR");
    // Resigning adds leave and becoming active adds enter. The event and sale above add nothing,
    // since this adapter's versions of them are empty.
    uikit::NotificationCenter::Default().Post(uikit::kApplicationWillResignActiveNotification, nullptr);
    uikit::NotificationCenter::Default().Post(uikit::kApplicationDidBecomeActiveNotification, nullptr);
    EXPECT_EQ(viewtally::control::GetCalls(),
              (std::vector<std::string>{"appContext", "debug 1", "c2 c2-id", "secret", "enter", "leave", "enter"}));
}

}
