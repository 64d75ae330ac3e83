// The mediation network's adapters against its fake: one start per process,
// banner positions and sizes from the zone list, the shared interstitial of
// a position and what its adapters hear when its one ad is used.

#include <gtest/gtest.h>

#include "Client/ads/Meshgate/MeshgateGlobalDelegate.h"
#include "Client/ads/Meshgate/MeshgateSdkBanner.h"
#include "Client/ads/Meshgate/MeshgateSdkInterstitial.h"
#include "Client/ads/Networks/Tests/AdapterFixture.h"
#include "Platform/AdNetworks/Meshgate/Meshgate.h"
#include "Platform/UIKit/View.h"

namespace {

using adaptertest::AdapterFixture;

using MeshgateAdapterTest = AdapterFixture;

// The cast is unchecked, so it may be used only on adapters made with banner true.
svc::ads::MeshgateSdkBanner& bannerOf(const adaptertest::Adapter& adapter)
{
    return *static_cast<svc::ads::MeshgateSdkBanner*>(adapter.sdk.get());
}

// The second load brings another DCN, another kind of adapter and no child-directed flag, and none
// of it may reach the network: the start keeps the values of the first load.
TEST_F(MeshgateAdapterTest, TheNetworkStartsOnceWithTheFirstDcnAndFillsThePartnersDictionaries)
{
    auto first = make("Meshgate", true);
    first->load({{"appId", "dcn-1"}, {"zoneId", "top"}, {"coppaEnabled", "true"}});
    auto second = make("Meshgate", false);
    second->load({{"appId", "dcn-2"}, {"zoneId", "full"}});
    const meshgate::control::StartCall& start = meshgate::control::GetStart();
    EXPECT_EQ(start.count, 1);
    EXPECT_EQ(start.dcn, "dcn-1");
    EXPECT_EQ(start.mediationURL, meshgate::kMediationServerURL);
    EXPECT_FALSE(start.attributesGiven);
    // The child-directed feature is in the list because the first load said "true"; the order of
    // the list is compared too.
    EXPECT_EQ(start.features,
              (std::vector<std::string>{meshgate::kFeatureSmsActionsOff, meshgate::kFeaturePhoneDiallingOff,
                                        meshgate::kFeatureCalendarActionsOff,
                                        meshgate::kFeatureAutomaticBannerRedirectsOn, meshgate::kFeatureCoppa}));
    EXPECT_EQ(start.brindle.size(), 12u);
    EXPECT_EQ(start.brindle.at(meshgate::kBrindleAdWasTapped), meshgate::kBrindleAdWasTapped);
    EXPECT_EQ(start.tallowLocation, (meshgate::Dictionary{{"tallow_ios", "Game Screen"}}));
}

TEST_F(MeshgateAdapterTest, TheBannerTakesItsPositionAndSizeFromTheFirstTwoZones)
{
    struct Case
    {
        const char* zoneId;
        const char* position;
        double width;
        double height;
    };
    // In "top x HD" the blanks separate items as commas do, so "HD" is third and does not count.
    // The position "top" comes up with both sizes, which shows that each load sets the frame anew
    // on the position's ad view.
    for (const Case& c : {Case{"top, HD", "top", 728, 90}, Case{"HD,top", "HD", 320, 50}, Case{"top", "top", 320, 50},
                          Case{"top x HD", "top", 320, 50}})
    {
        SCOPED_TRACE(c.zoneId);
        auto adapter = make("Meshgate", true);
        adapter->load({{"appId", "dcn"}, {"zoneId", c.zoneId}});
        const meshgate::AdView* view = bannerOf(*adapter).getBanner();
        EXPECT_EQ(view->GetPosition(), c.position);
        EXPECT_EQ(view->GetFrame().width, c.width);
        EXPECT_EQ(view->GetFrame().height, c.height);
        EXPECT_EQ(view->GetRefreshInterval(), 36000);
        advance(0.1);
        EXPECT_EQ(adapter->delegate.take(), std::vector<std::string>{"ready 1"});
        // Ends the registration under the position, which later cases use again.
        adapter->drop();
    }
    auto empty = make("Meshgate", true);
    // A list of separators alone holds no item, so there is no position and the load fails at
    // once.
    empty->load({{"appId", "dcn"}, {"zoneId", " ,"}});
    EXPECT_EQ(empty->delegate.take(), std::vector<std::string>{"ready 0"});
}

TEST_F(MeshgateAdapterTest, TheBannerReportsItsSizeSlidesInAndOutAndADroppedOneHearsNothing)
{
    auto adapter = make("Meshgate", true);
    adapter->load({{"appId", "dcn"}, {"zoneId", "top"}});
    advance(0.1);
    // The first report is the ad's arrival, the second the answer to the poke, which is no even
    // with an ad there.
    adapter->sdk->poke();
    EXPECT_EQ(adapter->delegate.take(), (std::vector<std::string>{"ready 1", "ready 0"}));
    adapter->sdk->present();
    EXPECT_EQ(adapter->delegate.take(), (std::vector<std::string>{"size 320x50", "shown"}));
    EXPECT_EQ(bannerOf(*adapter).getBanner()->GetSuperview(), &driver.GetRootView());
    // The network learns the root controller when the banner is presented.
    EXPECT_EQ(meshgate::Manager::GetCurrentViewController(), &driver.GetRootController());
    adapter->sdk->dismiss();
    advance(1.0);
    EXPECT_EQ(adapter->delegate.take(), std::vector<std::string>{"hidden 1"});

    // The second load would end in a failure. Clearing the delegate before time moves takes the
    // adapter out of the receiver, so that failure is reported to nobody.
    meshgate::control::SetFill(false);
    adapter->load({{"appId", "dcn"}, {"zoneId", "top"}});
    adapter->sdk->setDelegate(nullptr);
    advance(0.1);
    EXPECT_TRUE(adapter->delegate.take().empty());
}

TEST_F(MeshgateAdapterTest, WhenOneAdapterOfAPositionShowsItsAdTheOthersLoseIt)
{
    auto shown = make("Meshgate", false);
    auto other = make("Meshgate", false);
    shown->load({{"appId", "dcn"}, {"zoneId", "full, screen"}});
    other->load({{"appId", "dcn"}, {"zoneId", "full, screen"}});
    // Both adapters hold the same object because the whole text "full, screen" names one position.
    EXPECT_EQ(static_cast<svc::ads::MeshgateSdkInterstitial*>(shown->sdk.get())->getInterstitial(),
              static_cast<svc::ads::MeshgateSdkInterstitial*>(other->sdk.get())->getInterstitial());
    advance(0.1);
    // Neither load found an ad, so each sent its own request, and each of the two answers goes to
    // both adapters: two reports apiece.
    EXPECT_EQ(shown->delegate.take(), (std::vector<std::string>{"ready 1", "ready 1"}));
    EXPECT_EQ(other->delegate.take(), (std::vector<std::string>{"ready 1", "ready 1"}));

    // A third adapter of the position finds the ad loaded.
    auto third = make("Meshgate", false);
    third->load({{"appId", "dcn"}, {"zoneId", "full, screen"}});
    // Reported inside load, before time moves, and only once: no further request was made.
    EXPECT_EQ(third->delegate.take(), std::vector<std::string>{"ready 1"});
    // Leaves the position to the two adapters whose reports are compared next.
    third->drop();

    shown->sdk->present();
    EXPECT_EQ(shown->delegate.take(), std::vector<std::string>{"shown"});
    static_cast<svc::ads::MeshgateSdkInterstitial*>(shown->sdk.get())->getInterstitial()->SimulateClose();
    advance(1.0);
    // The adapter that presented hears the end of the showing, while the other hears only that the
    // shared ad is gone.
    EXPECT_EQ(shown->delegate.take(), std::vector<std::string>{"hidden 1"});
    EXPECT_EQ(other->delegate.take(), std::vector<std::string>{"ready 0"});
    // The poke asks the shared interstitial itself and so agrees with the report before it.
    other->sdk->poke();
    EXPECT_EQ(other->delegate.take(), std::vector<std::string>{"ready 0"});

    // Nothing loaded: a display error, and again the other loses out.
    other->sdk->present();
    EXPECT_EQ(other->delegate.take(), std::vector<std::string>{"hidden 0"});
    // The roles have changed: present made the other adapter current, so the one that showed first
    // now gets the "ready 0".
    EXPECT_EQ(shown->delegate.take(), std::vector<std::string>{"ready 0"});
}

TEST_F(MeshgateAdapterTest, AnInterstitialWithoutAZoneIsNotReadyAndStartsNothing)
{
    auto adapter = make("Meshgate", false);
    adapter->load({{"appId", "dcn"}});
    // The missing zone is found before the start, which is why there is no shared receiver and the
    // start count stays 0.
    EXPECT_EQ(adapter->delegate.take(), std::vector<std::string>{"ready 0"});
    EXPECT_EQ(svc::ads::MeshgateGlobalDelegate::sharedInstance(), nullptr);
    EXPECT_EQ(meshgate::control::GetStart().count, 0);
}

}
