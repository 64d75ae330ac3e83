#include <gtest/gtest.h>

#include "Client/ads/Config.h"
#include "Client/ads/ConversionTracker.h"
#include "Client/ads/Tests/AdsFixture.h"
#include "Client/core/DeviceIdentifier.h"
#include "Client/core/Exception.h"

using svc::ads::ConversionTracker;
using testsupport::FakeAdsService;
using testsupport::FakeAnswer;

class ConversionTrackerTest : public adstest::AdsFixture
{
protected:
    ConversionTrackerTest()
    {
        util::RegistryAccessor registry;
        util::RegistryAccessor::getRegistry()["ads"].getObject().erase("conversionTracked");
    }

    void trackAndSettle()
    {
        ConversionTracker::track(identity.get());
        ASSERT_TRUE(pumpUntil([]() { return ConversionTracker::getState() != ConversionTracker::Reporting; }));
    }

    static bool storedFlag(bool& value)
    {
        util::RegistryAccessor registry;
        const util::JSON& stored = util::RegistryAccessor::getRegistry()["ads"];
        if (!stored.hasKey("conversionTracked"))
            return false;
        value = stored.at("conversionTracked").getBool();
        return true;
    }

    size_t reports() const { return fake.requestCount(FakeAdsService::DownloadPath); }
};

TEST_F(ConversionTrackerTest, TheInstallationIsReportedOncePerInstallation)
{
    trackAndSettle();
    ASSERT_EQ(reports(), 1u);
    EXPECT_EQ(ads.formsTo(FakeAdsService::DownloadPath)[0],
              (testsupport::FormFields{{"did", svc::getDeviceId()}, {"cs", "{\"ppi\":\"160\"}"}}));
    EXPECT_EQ(ConversionTracker::getState(), ConversionTracker::Reported);
    bool flag = false;
    ASSERT_TRUE(storedFlag(flag));
    EXPECT_TRUE(flag);

    ConversionTracker::track(identity.get());
    ConversionTracker::forget();  // a new process with this registry
    trackAndSettle();
    EXPECT_EQ(reports(), 1u);
    EXPECT_EQ(ConversionTracker::getState(), ConversionTracker::Reported);
}

TEST_F(ConversionTrackerTest, AStoredFlagOfAnyValueCountsAsReported)
{
    {
        util::RegistryAccessor registry;
        util::RegistryAccessor::getRegistry()["ads"]["conversionTracked"] = false;
    }
    ConversionTracker::track(identity.get());
    EXPECT_EQ(ConversionTracker::getState(), ConversionTracker::Reported);
    drainEvents();
    EXPECT_EQ(reports(), 0u);
}

TEST_F(ConversionTrackerTest, TrackingTwiceWhileOneReportRunsSendsOne)
{
    fake.queueAnswer("POST", FakeAdsService::DownloadPath, FakeAnswer::delayed(300, 200, ""));
    ConversionTracker::track(identity.get());
    ConversionTracker::track(identity.get());
    EXPECT_EQ(ConversionTracker::getState(), ConversionTracker::Reporting);
    ASSERT_TRUE(pumpUntil([]() { return ConversionTracker::getState() == ConversionTracker::Reported; }));
    EXPECT_EQ(reports(), 1u);
}

TEST_F(ConversionTrackerTest, AFailedReportIsSentAgainAtTheNextTrack)
{
    fake.queueAnswer("POST", FakeAdsService::DownloadPath, FakeAnswer::withStatus(500, "down"));
    trackAndSettle();
    EXPECT_EQ(ConversionTracker::getState(), ConversionTracker::NotReported);
    EXPECT_TRUE(log.contains("Failed: down"));
    bool flag = false;
    EXPECT_FALSE(storedFlag(flag));
    trackAndSettle();
    EXPECT_EQ(reports(), 2u);
    EXPECT_EQ(ConversionTracker::getState(), ConversionTracker::Reported);
}

TEST_F(ConversionTrackerTest, ANullIdentityThrowsAndLeavesTheStateAlone)
{
    EXPECT_THROW(ConversionTracker::track(nullptr), svc::Exception);
    EXPECT_EQ(ConversionTracker::getState(), ConversionTracker::NotReported);
    EXPECT_TRUE(log.contains("Identity parameter cannot be null"));
}

TEST_F(ConversionTrackerTest, TheReportOutlivesTheIdentityThatLentIt)
{
    fake.queueAnswer("POST", FakeAdsService::DownloadPath, FakeAnswer::delayed(200, 200, ""));
    ConversionTracker::track(identity.get());
    identity.reset();
    ASSERT_TRUE(pumpUntil([]() { return ConversionTracker::getState() == ConversionTracker::Reported; }));
    EXPECT_EQ(reports(), 1u);
}

TEST_F(ConversionTrackerTest, ARegistryEntryOfTheWrongKindIsLoggedAndTheReportTriedAgainLater)
{
    {
        util::RegistryAccessor registry;
        util::RegistryAccessor::getRegistry()["ads"] = std::string("not an object");
    }
    // No flag can be read there, so the report goes; it cannot be recorded there either.
    trackAndSettle();
    EXPECT_TRUE(log.contains("Failed: "));
    EXPECT_EQ(reports(), 1u);
    EXPECT_EQ(ConversionTracker::getState(), ConversionTracker::NotReported);
}

// The end of a program waits for a running report without pumping: the request was answered and
// the registry written when it returns; the state follows once the completion is pumped.
TEST_F(ConversionTrackerTest, FinishingWaitsForTheRunningReportAndKeepsItsOutcome)
{
    fake.queueAnswer("POST", FakeAdsService::DownloadPath, FakeAnswer::delayed(300, 200, ""));
    ConversionTracker::track(identity.get());
    ConversionTracker::finishReport();
    EXPECT_EQ(reports(), 1u);
    bool flag = false;
    EXPECT_TRUE(storedFlag(flag));
    EXPECT_EQ(ConversionTracker::getState(), ConversionTracker::Reporting) << "the completion is still queued";
    ASSERT_TRUE(pumpUntil([]() { return ConversionTracker::getState() == ConversionTracker::Reported; }));
    ConversionTracker::finishReport();  // nothing running: returns at once
}
