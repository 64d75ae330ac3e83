// The video interstitial network's adapter against its fake: the test key
// of the demonstration zone, the shared-instance registry, readiness and
// expiry, and whether the video reached its end when the ad goes.

#include <gtest/gtest.h>

#include "Client/ads/Networks/Tests/AdapterFixture.h"
#include "Client/ads/Ringlet/RingletSdk.h"
#include "Platform/AdNetworks/Ringlet/Ringlet.h"
#include "TestSupport/QuillonLog/LogCollector.h"

namespace {

using adaptertest::AdapterFixture;

using RingletAdapterTest = AdapterFixture;

// The cast fits only adapters made for "Ringlet". The pointer belongs to the adapter, and each
// load that gets past the key check replaces it, so fetch it after the load under test.
ringlet::Interstitial* interstitialOf(const adaptertest::Adapter& adapter)
{
    return static_cast<svc::ads::RingletSdk*>(adapter.sdk.get())->getInterstitial();
}

TEST_F(RingletAdapterTest, TheDemonstrationZoneLoadsWithTheTestKeyOverAnyNetwork)
{
    auto adapter = make("Ringlet", false);
    // The empty appId would be refused by itself. The zone "demo-interstitials" makes load use the
    // network's test key in its place.
    adapter->load({{"appId", ""}, {"zoneId", "demo-interstitials"}});
    EXPECT_EQ(ringlet::control::GetRequestedAppKeys(), std::vector<std::string>{ringlet::kTestAppKeyInterstitial});
    EXPECT_EQ(std::string(ringlet::kTestAppKeyInterstitial).size(), 19u);
    EXPECT_FALSE(ringlet::GetDoNotLoadVideoWithoutWiFi());
    // load takes the instance out of the shared registry as soon as it has it, so the count is 0
    // although the adapter still holds the ad.
    EXPECT_EQ(ringlet::control::GetSharedInstanceCount(), 0u);
    advance(0.1);
    EXPECT_EQ(adapter->delegate.take(), std::vector<std::string>{"ready 1"});
}

TEST_F(RingletAdapterTest, NoKeyARefusedInstanceAFailedLoadAndExpiryAreNotReady)
{
    testsupport::LogCollector log;
    auto adapter = make("Ringlet", true);
    // "demo-banners" gets no test key, so load fails on the missing appId and answers at once,
    // with no advance.
    adapter->load({{"zoneId", "demo-banners"}});
    EXPECT_EQ(adapter->delegate.take(), std::vector<std::string>{"ready 0"});
    EXPECT_TRUE(log.contains("invalid appid"));

    ringlet::control::SetRefuseInstances(true);
    // The key is good here, but the network hands out no instance, and that also ends in an
    // immediate "ready 0".
    adapter->load({{"appId", "key"}});
    EXPECT_EQ(adapter->delegate.take(), std::vector<std::string>{"ready 0"});

    ringlet::control::SetRefuseInstances(false);
    ringlet::control::SetFill(false);
    ringlet::control::SetFailureDescription("no fill");
    adapter->load({{"appId", "key"}});
    advance(0.1);
    EXPECT_EQ(adapter->delegate.take(), std::vector<std::string>{"ready 0"});
    EXPECT_TRUE(log.contains("no fill"));
    // Presenting with no ready ad gives "hidden 0" without a "shown" before it.
    adapter->sdk->present();
    EXPECT_EQ(adapter->delegate.take(), std::vector<std::string>{"hidden 0"});

    ringlet::control::SetFill(true);
    adapter->load({{"appId", "key"}});
    advance(0.1);
    interstitialOf(*adapter)->SimulateExpire();
    // Both reports have gathered since the last take: "ready 1" from the load, then "ready 0" from
    // the expiry.
    EXPECT_EQ(adapter->delegate.take(), (std::vector<std::string>{"ready 1", "ready 0"}));
}

TEST_F(RingletAdapterTest, HiddenTellsWhetherTheVideoReachedItsEnd)
{
    for (const bool reachEnd : {false, true})
    {
        SCOPED_TRACE(reachEnd);
        auto adapter = make("Ringlet", false);
        adapter->load({{"appId", "key"}});
        advance(0.1);
        // poke repeats the current readiness, hence the second "ready 1" below.
        adapter->sdk->poke();
        EXPECT_EQ(adapter->delegate.take(), (std::vector<std::string>{"ready 1", "ready 1"}));
        adapter->sdk->present();
        advance(1.0);
        ringlet::Interstitial* ad = interstitialOf(*adapter);
        ASSERT_TRUE(ad->IsOnScreen());
        ad->SimulateTap();
        // The end of the video has to come before the dismissal, because the adapter reads its
        // flag when the ad disappears.
        if (reachEnd)
            ad->SimulateVideoEnd();
        adapter->sdk->dismiss();
        advance(1.0);
        EXPECT_EQ(adapter->delegate.take(),
                  (std::vector<std::string>{"shown", "click", reachEnd ? "hidden 1" : "hidden 0"}));
        adapter->drop();
    }
}

}
