// Our own video network's adapter against its fake: one start per process,
// later adapters ready at once while an ad can be shown, the show's reports
// to the presenting adapter, refusals, and what the others hear after it.

#include <gtest/gtest.h>

#include "Client/ads/Networks/Tests/AdapterFixture.h"
#include "Client/ads/ZelvoAds/ZelvoAdsSdk.h"
#include "Platform/AdNetworks/ZelvoAds/ZelvoAds.h"

namespace {

using adaptertest::AdapterFixture;

class ZelvoAdsAdapterTest : public AdapterFixture
{
protected:
    // Returns an adapter whose first readiness report is still waiting in its delegate. A test
    // that cares only about later reports has to take that one first.
    std::unique_ptr<adaptertest::Adapter> loaded(const std::string& zone)
    {
        auto adapter = make("ZelvoAds", false);
        adapter->load({{"appId", "game-1"}, {"zoneId", zone}});
        advance(0.1);
        return adapter;
    }
};

TEST_F(ZelvoAdsAdapterTest, TheFirstAdapterStartsTheNetworkAndALaterOneIsReadyAtOnceWhileItCanShow)
{
    zelvoads::control::SetFill(true);
    auto first = loaded("rewarded");
    EXPECT_EQ(first->delegate.take(), std::vector<std::string>{"ready 1"});
    EXPECT_EQ(zelvoads::control::GetRecord().gameId, "game-1");

    auto second = make("ZelvoAds", false);
    second->load({{"appId", "game-2"}, {"zoneId", "video"}});
    EXPECT_EQ(second->delegate.take(), std::vector<std::string>{"ready 1"});
    // The second adapter's "game-2" is ignored: the network was started once, with the first
    // adapter's id.
    EXPECT_EQ(zelvoads::control::GetRecord().startCount, 1);
    EXPECT_EQ(zelvoads::control::GetRecord().gameId, "game-1");

    // The advance lets the withdrawal reach the adapters that already exist before the third is
    // made.
    zelvoads::control::SetFill(false);
    advance(0.1);
    auto third = make("ZelvoAds", true);
    third->load({{"appId", "game-2"}, {"zoneId", "video"}});
    // On a started network with nothing to show, load sends no report. Only the poke below asks
    // for the state and gets "ready 0".
    EXPECT_TRUE(third->delegate.take().empty());
    third->sdk->poke();
    EXPECT_EQ(third->delegate.take(), std::vector<std::string>{"ready 0"});
    // The first adapter heard of the withdrawal once. Neither the second's load nor the third's
    // poke added a report to its list.
    EXPECT_EQ(first->delegate.take(), std::vector<std::string>{"ready 0"});
}

TEST_F(ZelvoAdsAdapterTest, MissingSettingsAreNotReadyAndAPresentThatCannotShowSendsNothing)
{
    // Each entry lacks one of the two required settings: first appId, then zoneId.
    for (const svc::ads::AdsSdkSettings& settings :
         {svc::ads::AdsSdkSettings{{"zoneId", "z"}}, svc::ads::AdsSdkSettings{{"appId", "g"}}})
    {
        auto adapter = make("ZelvoAds", false);
        adapter->load(settings);
        EXPECT_EQ(adapter->delegate.take(), std::vector<std::string>{"ready 0"});
    }
    auto adapter = loaded("z");
    EXPECT_EQ(adapter->delegate.take(), std::vector<std::string>{"ready 0"});
    adapter->sdk->present();
    advance(1.0);
    // Having nothing to show is silent, unlike a show that the network refuses, which is reported
    // as "hidden 0" in the last test.
    EXPECT_TRUE(adapter->delegate.take().empty());
    EXPECT_EQ(zelvoads::control::GetRecord().showCount, 0);
}

TEST_F(ZelvoAdsAdapterTest, ASeenAdIsCompletedASkippedOneIsNotAndTheOthersHearWhenNoneIsLeft)
{
    zelvoads::control::SetFill(true);
    auto shown = loaded("rewarded");
    auto other = loaded("video");
    shown->delegate.take();
    other->delegate.take();

    shown->sdk->present();
    advance(0.1);
    EXPECT_EQ(zelvoads::control::GetRecord().zone, "rewarded");
    // The ad must be presented from the application's root controller, which the fixture's driver
    // supplies.
    EXPECT_EQ(zelvoads::control::GetRecord().viewController, &driver.GetRootController());
    // The argument tells whether the ad was skipped: false gives "hidden 1" here, and true gives
    // "hidden 0" further down.
    zelvoads::control::FinishAd(false);
    EXPECT_EQ(shown->delegate.take(), (std::vector<std::string>{"shown", "hidden 1"}));
    // Fill is still on, so the other adapter's earlier "ready 1" still holds and it is told
    // nothing.
    EXPECT_TRUE(other->delegate.take().empty());

    // The last ad: skipped, and nothing is left for the others.
    other->sdk->present();
    advance(0.1);
    // The fill has to go before the ad finishes, since the end of a show is when the other
    // adapters learn that none is left. The presenting adapter gets no extra "ready 0" in its own
    // list.
    zelvoads::control::SetFill(false);
    zelvoads::control::FinishAd(true);
    EXPECT_EQ(other->delegate.take(), (std::vector<std::string>{"shown", "hidden 0"}));
    EXPECT_EQ(shown->delegate.take(), std::vector<std::string>{"ready 0"});
}

TEST_F(ZelvoAdsAdapterTest, ARefusedShowIsHiddenUnseenAndDismissEndsThePlayingAd)
{
    zelvoads::control::SetFill(true);
    auto adapter = loaded("z");
    adapter->delegate.take();
    zelvoads::control::SetRefuseShows(true);
    adapter->sdk->present();
    // The refusal is answered within present, with no "shown" before it.
    EXPECT_EQ(adapter->delegate.take(), std::vector<std::string>{"hidden 0"});

    zelvoads::control::SetRefuseShows(false);
    adapter->sdk->present();
    advance(0.1);
    adapter->sdk->dismiss();
    // A dismissed ad counts as not seen, and both the report and the end of playback come without
    // a further advance.
    EXPECT_EQ(adapter->delegate.take(), (std::vector<std::string>{"shown", "hidden 0"}));
    EXPECT_FALSE(zelvoads::control::IsPlaying());
}

}
