/*
 * Checks when the ads manager asks for an ad, when it refuses to show one and which state reports
 * reach the listener as a finish. The first two tests pass no identity, so no ads service is
 * behind the manager and state reports are made by hand. The last logs in as a guest and counts
 * the requests that reach the fake ads service.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Client/ads/Config.h"
#include "Client/ads/ConversionTracker.h"
#include "Client/channel/ChannelAdsManager.h"
#include "Client/identity/Tests/GuestFixture.h"
#include "TestSupport/CloudFake/FakeAdsService.h"

using channel::ChannelAdsManager;
using testsupport::FakeAdsService;

namespace channeladsmanagertest {

struct FinishedAds : channel::ChannelAdsManagerListener
{
    void onAdFinished(const std::string& placement) override { finished.push_back(placement); }
    std::vector<std::string> finished;
};

// The manager with its state reports made by the test.
class ReportedManager : public ChannelAdsManager
{
public:
    using ChannelAdsManager::ChannelAdsManager;
    using ChannelAdsManager::onAdsStateChanged;
};

}

using namespace channeladsmanagertest;

// Without an identity every call must be harmless: nothing is created, show() returns false for a
// known as well as an empty placement, and no finish is reported.
TEST(ChannelAdsManagerWithoutIdentity, DoesNothingAndShowsNothing)
{
    FinishedAds listener;
    ChannelAdsManager manager(nullptr, &listener);
    EXPECT_FALSE(manager.hasAdsService());
    manager.createAd("preroll");
    manager.setTargetingParameters("preroll", {{"k", "v"}});
    manager.setAdParameters("preroll", {{"k", "v"}});
    manager.refresh("preroll");
    EXPECT_FALSE(manager.show("preroll"));
    EXPECT_FALSE(manager.show(""));
    EXPECT_TRUE(listener.finished.empty());
}

TEST(ChannelAdsManagerReports, OnlyAHiddenAdFinishes)
{
    FinishedAds listener;
    ReportedManager manager(nullptr, &listener);
    // States 1 to 4 leave the listener alone; only state 0 below is passed on, with its placement.
    for (int32_t state : {1, 2, 3, 4})
        manager.onAdsStateChanged("preroll", state);
    EXPECT_TRUE(listener.finished.empty());
    manager.onAdsStateChanged("midroll", 0);
    EXPECT_EQ(listener.finished, (std::vector<std::string>{"midroll"}));

    ReportedManager unheard(nullptr, nullptr);
    unheard.onAdsStateChanged("preroll", 0);  // no listener: nothing to call
}

class ChannelAdsManagerTest : public identitytest::GuestFixture
{
protected:
    ChannelAdsManagerTest() : ads(fake) { logInAsGuest(); }
    ~ChannelAdsManagerTest() override
    {
        // The ads service's process-wide reports run on threads of their own: wait for them.
        identity.reset();
        svc::ads::ConversionTracker::forget();
        svc::ads::Config::resetProcessState();
    }

    FakeAdsService ads;
    FinishedAds listener;
};

TEST_F(ChannelAdsManagerTest, APlacementIsCreatedOnceAndItsFailureIsNoFinish)
{
    {
        // The block ends the manager's life before the last pump(), so whatever is still queued
        // then runs without it.
        ChannelAdsManager manager(identity.get(), &listener);
        ASSERT_TRUE(manager.hasAdsService());
        manager.setTargetingParameters("preroll", {{"channel", "c1"}});
        manager.createAd("preroll");
        manager.createAd("preroll");
        EXPECT_TRUE(fake.waitForRequests(FakeAdsService::AdPath, 1, 10000));
        // The first request has already arrived. Another second of pumping gives a second one time
        // to show up, without which the count of 1 would prove little.
        pumpFor(1.0);
        EXPECT_EQ(ads.adRequestsOf("preroll").size(), 1u);
        // No ad: the placement reports it has none, which is not a finish, and cannot be shown.
        EXPECT_FALSE(manager.show("preroll"));
        EXPECT_FALSE(manager.show("unknown"));
        EXPECT_TRUE(listener.finished.empty());
    }
    pump();
}
