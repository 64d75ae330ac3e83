// The display network's banner and interstitial adapters against its fake:
// sizes and test devices from the zones, the child-directed flag, readiness,
// the banner's slide in and out, and a banner on screen when its adapter goes.

#include <gtest/gtest.h>

#include "Client/ads/Corvel/CorvelSdk.h"
#include "Client/ads/Corvel/CorvelSdkBanner.h"
#include "Client/ads/Corvel/CorvelSdkInterstitial.h"
#include "Client/ads/Networks/Tests/AdapterFixture.h"
#include "Platform/AdNetworks/Corvel/Corvel.h"
#include "Platform/AdvertisingId/AdvertisingId.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/View.h"
#include "TestSupport/QuillonLog/LogCollector.h"

namespace {

using adaptertest::AdapterFixture;

const char* const Identifier = "6D92078A-8246-4BA4-AE5B-76104861E7DC";
// The tests expect this as the hash of Identifier, so the two must change together.
const char* const IdentifierMd5 = "f2d1311ca5c1ecb214c19a26e9ddbad0";

// Turns tracking on with a known identifier before each test, because the expected test device is
// that identifier's hash. The destructor puts the default state back, as the fixture's own
// clearing does not name the advertising state.
class CorvelAdapterTest : public AdapterFixture
{
protected:
    CorvelAdapterTest() { advertising::SetAdvertisingState({true, Identifier, true}); }
    ~CorvelAdapterTest() override { advertising::SetAdvertisingState({}); }

    // A request must have been sent before this is called, since back() on an empty list is
    // undefined.
    static const corvel::control::SentRequest& lastRequest() { return corvel::control::GetRequests().back(); }
};

// Loads a new banner for each zone list and reads the request it sent. "HD" alone is enough for
// 728 x 90, whereas "x,demo-banners" carries no test device: the demonstration zone counts in
// first place, not in second.
TEST_F(CorvelAdapterTest, BannerZonesChooseTheSizeAndOnlyTheDemonstrationZoneCarriesTheTestDevice)
{
    struct Case
    {
        const char* zoneId;
        double width;
        double height;
        bool testDevice;
    };
    for (const Case& c : {Case{"demo-banners, HD", 728, 90, true}, Case{"HD", 728, 90, false},
                          Case{"demo-banners", 320, 50, true}, Case{"", 320, 50, false}, Case{"x,demo-banners", 320, 50, false}})
    {
        // The cases run through the same expectations, so a failure has to name its zone list.
        SCOPED_TRACE(c.zoneId);
        auto adapter = make("Corvel", true);
        adapter->load({{"appId", "unit-1"}, {"zoneId", c.zoneId}});
        const corvel::control::SentRequest& sent = lastRequest();
        EXPECT_EQ(sent.kind, "banner");
        EXPECT_EQ(sent.adUnitID, "unit-1");
        EXPECT_EQ(sent.size.width, c.width);
        EXPECT_EQ(sent.size.height, c.height);
        EXPECT_EQ(sent.size.flags, 0);
        // No coppaEnabled was given, and the request still carries a tag that says "not
        // child-directed"; being tagged and being directed are two separate answers.
        EXPECT_TRUE(sent.request.IsChildDirectedTagged());
        EXPECT_FALSE(sent.request.IsChildDirected());
        EXPECT_EQ(sent.request.GetTestDevices(),
                  c.testDevice ? std::vector<std::string>{IdentifierMd5} : std::vector<std::string>{});
        adapter->drop();
    }
}

TEST_F(CorvelAdapterTest, TheInterstitialComparesTheWholeZoneAndTagsChildDirectedRequests)
{
    auto adapter = make("Corvel", false);
    adapter->load({{"appId", "unit-2"}, {"zoneId", "demo-interstitials,z2"}, {"coppaEnabled", "true"}});
    EXPECT_EQ(lastRequest().kind, "interstitial");
    // The text "demo-interstitials,z2" is compared as a whole and so is not the demonstration
    // zone, although its first item would be.
    EXPECT_TRUE(lastRequest().request.GetTestDevices().empty());
    EXPECT_TRUE(lastRequest().request.IsChildDirected());

    // A second load on the same adapter sends a new request. The flag has to be exactly "true", so
    // "TRUE" leaves the request not directed.
    adapter->load({{"appId", "unit-2"}, {"zoneId", "demo-interstitials"}, {"coppaEnabled", "TRUE"}});
    EXPECT_EQ(lastRequest().request.GetTestDevices(), std::vector<std::string>{IdentifierMd5});
    EXPECT_FALSE(lastRequest().request.IsChildDirected());
}

TEST_F(CorvelAdapterTest, TheAdvertisingIdentifierLeavesOnlyWhileTrackingIsOn)
{
    EXPECT_EQ(svc::ads::CorvelSdk::md5HashedAdId(), IdentifierMd5);
    // With tracking off, empty text is hashed in place of the identifier, so the result no longer
    // depends on the identifier.
    advertising::SetAdvertisingState({true, Identifier, false});
    // The MD5 of the empty text.
    EXPECT_EQ(svc::ads::CorvelSdk::md5HashedAdId(), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST_F(CorvelAdapterTest, MissingUnitsAndUnfilledLoadsAreNotReadyAndLogged)
{
    // Made before the loads whose log lines it has to hold.
    testsupport::LogCollector log;
    auto banner = make("Corvel", true);
    banner->load({{"zoneId", "z"}});
    // Reported inside load: time has not been advanced, so a missing unit never waits for the
    // network.
    EXPECT_EQ(banner->delegate.take(), std::vector<std::string>{"ready 0"});
    EXPECT_TRUE(log.contains("invalid appId"));

    auto interstitial = make("Corvel", false);
    // An empty appId is refused just like a missing one.
    interstitial->load({{"appId", ""}});
    EXPECT_EQ(interstitial->delegate.take(), std::vector<std::string>{"ready 0"});
    EXPECT_TRUE(log.contains("invalid appid"));
    // Neither refused load reached the network.
    EXPECT_TRUE(corvel::control::GetRequests().empty());

    // From here the unit is valid and the network itself has no ad, so the failure arrives only
    // once time moves, with the error code in the log.
    corvel::control::SetFill(false);
    corvel::control::SetErrorCode(7);
    interstitial->load({{"appId", "unit"}});
    advance(0.1);
    EXPECT_EQ(interstitial->delegate.take(), std::vector<std::string>{"ready 0"});
    EXPECT_TRUE(log.contains("failed to receive an interstitial. code: 7"));
    // Presenting after a failed load must still answer, with "hidden 0", so that the caller is not
    // left waiting for an end.
    interstitial->sdk->present();
    EXPECT_EQ(interstitial->delegate.take(), std::vector<std::string>{"hidden 0"});
}

TEST_F(CorvelAdapterTest, TheBannerSlidesInOnceIsNeverReadyToAPokeAndSlidesOut)
{
    // At scale 2 the reported size shows its unit: the 728 x 90 banner is reported in pixels, as
    // 1456x180, while its frame stays in points.
    uikit::Screen::Main().SetScale(2.0);
    corvel::control::SetLatency(1.0);
    auto adapter = make("Corvel", true);
    adapter->load({{"appId", "unit"}, {"zoneId", "HD"}});
    EXPECT_TRUE(adapter->delegate.take().empty());
    advance(1.0);
    EXPECT_EQ(adapter->delegate.take(), std::vector<std::string>{"ready 1"});
    // The ad has just arrived, yet a poke answers no.
    adapter->sdk->poke();
    EXPECT_EQ(adapter->delegate.take(), std::vector<std::string>{"ready 0"});

    adapter->sdk->present();
    EXPECT_EQ(adapter->delegate.take(), (std::vector<std::string>{"size 1456x180", "shown"}));
    const auto* banner = static_cast<svc::ads::CorvelSdkBanner*>(adapter->sdk.get())->getBanner();
    EXPECT_EQ(banner->GetSuperview(), &driver.GetRootView());
    // The banner stands in the top right corner: its left edge is the root's width less 728.
    EXPECT_EQ(banner->GetFrame().x, driver.GetRootView().GetBounds().width - 728);
    EXPECT_EQ(banner->GetFrame().y, 0.0);
    // Presenting a banner that is already on screen reports neither a size nor a second "shown".
    adapter->sdk->present();
    EXPECT_TRUE(adapter->delegate.take().empty());

    adapter->sdk->dismiss();
    // The frame takes its final value at once, one banner height above the top, while the slide
    // still has to run. "hidden 1" is not there after 0.6 seconds and is there after 0.8.
    EXPECT_EQ(banner->GetFrame().y, -90.0);
    advance(0.6);
    EXPECT_TRUE(adapter->delegate.take().empty());
    advance(0.2);
    EXPECT_EQ(adapter->delegate.take(), std::vector<std::string>{"hidden 1"});
    // Once the slide is over the view has left the root and its frame is back at the top edge.
    EXPECT_EQ(banner->GetSuperview(), nullptr);
    EXPECT_EQ(banner->GetFrame().y, 0.0);
    // The scale belongs to the one main screen, so it must be put back for later tests. EXPECT
    // does not end a test on failure, so this line is still reached.
    uikit::Screen::Main().SetScale(1.0);
}

TEST_F(CorvelAdapterTest, ABannerOnScreenLeavesWithItsAdapterAndClicksAreReported)
{
    auto adapter = make("Corvel", true);
    adapter->load({{"appId", "unit"}});
    advance(0.1);
    adapter->sdk->present();
    auto* banner = static_cast<svc::ads::CorvelSdkBanner*>(adapter->sdk.get())->getBanner();
    banner->SimulateClick();
    EXPECT_EQ(adapter->delegate.reports.back(), "click");
    // Makes sure that the banner is on screen, without which the empty list after drop would prove
    // nothing.
    ASSERT_EQ(driver.GetRootView().GetSubviews().size(), 1u);
    adapter->drop();
    EXPECT_TRUE(driver.GetRootView().GetSubviews().empty());
}

TEST_F(CorvelAdapterTest, TheInterstitialReportsItsShowAndStopsReportingOnceDropped)
{
    auto adapter = make("Corvel", false);
    adapter->load({{"appId", "unit"}});
    advance(0.1);
    EXPECT_EQ(adapter->delegate.take(), std::vector<std::string>{"ready 1"});
    // Unlike the banner, a loaded interstitial answers yes to a poke, and the poke does not use
    // the ad up.
    adapter->sdk->poke();
    EXPECT_EQ(adapter->delegate.take(), std::vector<std::string>{"ready 1"});
    adapter->sdk->present();
    auto* ad = static_cast<svc::ads::CorvelSdkInterstitial*>(adapter->sdk.get())->getInterstitial();
    ASSERT_TRUE(ad->IsOnScreen());
    ad->SimulateClick();
    ad->SimulateClose();
    advance(1.0);
    EXPECT_EQ(adapter->delegate.take(), (std::vector<std::string>{"shown", "click", "hidden 1"}));
    // One load serves one showing: after the close the adapter is no longer ready.
    adapter->sdk->poke();
    EXPECT_EQ(adapter->delegate.take(), std::vector<std::string>{"ready 0"});

    // The latency leaves room to clear the delegate between the request and its answer. The
    // adapter itself stays alive here, so the silence comes from the cleared delegate and not from
    // a destroyed adapter.
    corvel::control::SetLatency(1.0);
    adapter->load({{"appId", "unit"}});
    adapter->sdk->setDelegate(nullptr);
    advance(1.0);
    EXPECT_TRUE(adapter->delegate.take().empty());
}

}
