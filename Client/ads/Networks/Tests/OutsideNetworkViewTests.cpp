// The outside networks' view over the real adapters, found by name: a
// rewarded video of the zone network from load to reward, and a later ad of
// another network that replaces the first network's adapter.

#include <gtest/gtest.h>

#include "Client/ads/AdsSdkView.h"
#include "Client/ads/Networks/Tests/AdapterFixture.h"
#include "Client/ads/Tests/RecordingViewListener.h"
#include "Platform/AdNetworks/Corvel/Corvel.h"
#include "Platform/AdNetworks/Vireo/Vireo.h"

namespace {

using svc::Ads;

// Holds the view under test and the listener it reports to. The listener is declared first, so it
// is built before the view that takes its address and destroyed after the view's pointer.
class OutsideNetworkViewTest : public adaptertest::AdapterFixture
{
protected:
    OutsideNetworkViewTest() : view(new svc::ads::AdsSdkView(&listener, "placement", nullptr)) {}

    adstest::RecordingViewListener listener;
    lang::Ptr<svc::ads::AdsSdkView> view;
};

TEST_F(OutsideNetworkViewTest, ARewardedVideoGoesFromLoadToItsReward)
{
    // Set before the load, so that the zone has an ad to offer when the view asks.
    vireo::control::SetFill("z1", true);
    view->load({{"type", "otherSDK"},
                {"adType", "interstitial"},
                {"rewardable", "true"},
                {"sdkConfig", "[{\"sdk\":\"Vireo\",\"config\":{\"appId\":\"app\",\"zoneId\":\"z1\"},\"adId\":\"ad-7\"}]"}});
    // The view stays in loading until time moves and the network answers.
    EXPECT_TRUE(view->isLoading());
    advance(0.1);
    EXPECT_EQ(listener.states(), std::vector<Ads::State>{Ads::Ready});
    EXPECT_FALSE(view->isTimerActive());

    EXPECT_TRUE(view->show());
    advance(0.1);
    vireo::control::FinishAd();
    EXPECT_EQ(listener.states(), (std::vector<Ads::State>{Ads::Ready, Ads::Shown, Ads::Hidden}));
    // There are three states but four reports: the extra one is "VideoCompleted", at index 2
    // between Shown and Hidden, so the reward comes before the end. ASSERT guards the indexing
    // that follows.
    ASSERT_EQ(listener.reports.size(), 4u);
    EXPECT_EQ(listener.reports[2].kind, "VideoCompleted");
    // The adId of the configuration comes back with the reward.
    EXPECT_EQ(listener.reports[2].text, "ad-7");
    EXPECT_EQ(listener.reports[2].number, 100);
}

TEST_F(OutsideNetworkViewTest, ALaterAdOfAnotherNetworkReplacesTheFirstAdapter)
{
    view->load({{"type", "otherSDK"},
                {"adType", "interstitial"},
                {"sdkConfig", "[{\"sdk\":\"Vireo\",\"config\":{\"appId\":\"app\",\"zoneId\":\"z1\"}}]"}});
    // Five seconds keep the second network's answer well away from the first one's fill. A Ready
    // after 0.1 seconds could then come only from the replaced adapter.
    corvel::control::SetLatency(5.0);
    view->load({{"type", "otherSDK"},
                {"adType", "interstitial"},
                {"sdkConfig", "[{\"sdk\":\"Corvel\",\"config\":{\"appId\":\"unit\",\"zoneId\":\"demo-interstitials\"}}]"}});
    // Shows that the second load did reach its network, so the silence checked next is not that of
    // a load that never began.
    ASSERT_EQ(corvel::control::GetRequests().size(), 1u);
    // The dropped adapter no longer hears its zone.
    vireo::control::SetFill("z1", true);
    advance(0.1);
    EXPECT_TRUE(listener.states().empty());
    advance(5.0);
    // Exactly one Ready, from the second network.
    EXPECT_EQ(listener.states(), std::vector<Ads::State>{Ads::Ready});
}

TEST_F(OutsideNetworkViewTest, AnUnregisteredNetworkIsUnavailableAtOnce)
{
    // Undoes what the fixture's constructor registered, so the name in the configuration finds no
    // class.
    svc::ads::unregisterAdNetworkClasses();
    view->load({{"type", "otherSDK"},
                {"adType", "banner"},
                {"sdkConfig", "[{\"sdk\":\"Corvel\",\"config\":{\"appId\":\"unit\"}}]"}});
    // Reported inside load, without time moving and without a request to the network.
    EXPECT_EQ(listener.states(), std::vector<Ads::State>{Ads::Unavailable});
    EXPECT_TRUE(corvel::control::GetRequests().empty());
}

}
