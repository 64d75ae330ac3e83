#include <gtest/gtest.h>

#include "Client/ads/AdRequester.h"
#include "Client/ads/Config.h"
#include "Client/ads/InstallTracker.h"
#include "Client/ads/Tests/AdsFixture.h"
#include "Client/core/DeviceIdentifier.h"
#include "Quillon/source/util/JSON.h"

using testsupport::FakeAdsService;
using testsupport::formValue;

class InstallTrackerTest : public adstest::AdsFixture
{
protected:
    InstallTrackerTest()
    {
        svc::ads::InstallTracker::setAppProbeEnabled(true);
        uikit::URLOpener::SetScriptedSchemes({"appa", "appc"});
        changed = lang::event::listen(svc::ads::InstallTracker::trackedAppsChanged, [this]() { ++changes; });
    }

    static const char* threeGames() { return "\"game_0\":{\"name\":\"A\",\"scheme\":\"appa\"},"
                                             "\"game_1\":{\"name\":\"B\",\"scheme\":\"appb\"},"
                                             "\"game_2\":{\"name\":\"C\",\"scheme\":\"appc\"}"; }

    // Stores a tracked-apps record made `hoursAgo` ago.
    void storeRecord(double hoursAgo, const std::string& members)
    {
        util::JSON record;
        record.parse("{\"ts\":" + std::to_string(wallNow() / 1000 - static_cast<int64_t>(hoursAgo * 3600)) + "," +
                     members + "}");
        util::RegistryAccessor registry;
        util::RegistryAccessor::getRegistry()["ads"]["installTracker"] = record;
    }

    // "ia" as the next ad request of a new placement sends it.
    std::string sentApps(svc::ads::Config& config)
    {
        svc::ads::AdRequester requester("probe", &config);
        requester.fetch(0, 0, false, false);
        return formValue(ads.formsTo(FakeAdsService::AdPath).back(), "ia");
    }

    lang::Ptr<lang::event::Link> changed;
    int changes = 0;
};

TEST_F(InstallTrackerTest, AFreshStoredListIsUsedWithoutAsking)
{
    storeRecord(10, std::string("\"ttl\":24,\"gameCount\":3,") + threeGames());
    svc::ads::Config config(identity.get());
    EXPECT_EQ(sentApps(config), "A,C");
    EXPECT_EQ(fake.requestCount(FakeAdsService::GameListPath), 0u);
    EXPECT_EQ(uikit::URLOpener::GetRecordedQueries(),
              (std::vector<std::string>{"appa://open", "appb://open", "appc://open"}));
}

TEST_F(InstallTrackerTest, AStaleListIsFetchedAgainAndLaterRequestsSendTheNewOne)
{
    storeRecord(25, "\"ttl\":24,\"gameCount\":1,\"game_0\":{\"name\":\"A\",\"scheme\":\"appa\"}");
    ads.setGameList(std::string("{\"ttl\":48,\"gameCount\":3,") + threeGames() + ",\"extra\":[1]}");
    svc::ads::Config config(identity.get());
    ASSERT_TRUE(pumpUntil([this]() { return changes == 1; }));
    const std::vector<testsupport::FormFields> asked = ads.formsTo(FakeAdsService::GameListPath);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], (testsupport::FormFields{{"did", svc::getDeviceId()}}));
    EXPECT_EQ(sentApps(config), "A,C");

    util::RegistryAccessor registry;
    const util::JSON& stored = util::RegistryAccessor::getRegistry()["ads"]["installTracker"];
    EXPECT_EQ(stored.getLong("ts"), wallNow() / 1000);
    EXPECT_EQ(stored.getInt("ttl"), 48);
    EXPECT_TRUE(stored.hasArray("extra"));
}

TEST_F(InstallTrackerTest, AnUnreadableStoredListIsLoggedAndFetchedAgain)
{
    // The second of three entries is missing.
    storeRecord(1, "\"ttl\":24,\"gameCount\":3,\"game_0\":{\"name\":\"A\",\"scheme\":\"appa\"},"
                   "\"game_2\":{\"name\":\"C\",\"scheme\":\"appc\"}");
    ads.setGameList("{\"ttl\":24,\"gameCount\":1,\"game_0\":{\"name\":\"C\",\"scheme\":\"appc\"}}");
    svc::ads::Config config(identity.get());
    EXPECT_EQ(sentApps(config), "");
    EXPECT_TRUE(log.contains("Failed to read tracked apps: "));
    ASSERT_TRUE(pumpUntil([this]() { return changes == 1; }));
    EXPECT_EQ(sentApps(config), "C");
}

TEST_F(InstallTrackerTest, BadListsFromTheServerChangeNothing)
{
    for (const char* answer : {"[1,2]", "not json", "{\"gameCount\":2,\"game_0\":{\"name\":\"A\",\"scheme\":\"appa\"}}",
                               "{\"gameCount\":1,\"game_0\":{\"name\":7,\"scheme\":\"appa\"}}"})
    {
        svc::ads::Config::resetProcessState();
        log.clear();
        ads.setGameList(answer);
        const size_t before = fake.requestCount(FakeAdsService::GameListPath);
        svc::ads::Config config(identity.get());
        ASSERT_TRUE(pumpUntil([this]() { return log.contains("Failed to fetch tracked apps: "); })) << answer;
        EXPECT_EQ(fake.requestCount(FakeAdsService::GameListPath), before + 1);
        EXPECT_EQ(sentApps(config), "") << answer;
    }
    EXPECT_EQ(changes, 0);
}

TEST_F(InstallTrackerTest, WithoutTheProbeNothingIsAskedOrSent)
{
    svc::ads::InstallTracker::setAppProbeEnabled(false);
    storeRecord(1, std::string("\"ttl\":24,\"gameCount\":3,") + threeGames());
    svc::ads::Config config(identity.get());
    EXPECT_EQ(sentApps(config), "");
    EXPECT_EQ(fake.requestCount(FakeAdsService::GameListPath), 0u);
    EXPECT_TRUE(uikit::URLOpener::GetRecordedQueries().empty());
}

TEST_F(InstallTrackerTest, ARegistryEntryOfTheWrongKindIsLoggedAndNothingSent)
{
    {
        util::RegistryAccessor registry;
        util::RegistryAccessor::getRegistry()["ads"] = std::string("not an object");
    }
    svc::ads::Config config(identity.get());
    EXPECT_TRUE(log.contains("Failed to read tracked apps: "));
    ASSERT_TRUE(pumpUntil([this]() { return log.contains("Failed to fetch tracked apps: "); }));
    EXPECT_EQ(sentApps(config), "");
}
