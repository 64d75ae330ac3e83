#include <gtest/gtest.h>

#include "Client/ads/Tests/AdsServiceFixture.h"

using svc::Ads;
using testsupport::FakeAdsService;
using testsupport::FakeAnswer;
using testsupport::formValue;

class AdsDisplay : public adstest::AdsServiceFixture
{
protected:
    void loadWith(const std::string& placement, const svc::ads::AdParameters& members)
    {
        ads.setAd(placement, adOf(members));
        loadAndSettle(placement);
    }

    // The view's Shown and Hidden reports are posted; they are delivered here.
    bool showNow(const std::string& placement)
    {
        const bool shown = service->show(placement);
        settle();
        return shown;
    }

    bool visible(const std::string& placement) { return viewOf(placement)->isVisible(); }
};

TEST_F(AdsDisplay, AHigherPriorityTakesTheScreenAndAnEqualOneDoesNot)
{
    loadWith("high", {{"priority", "5"}});
    loadWith("low", {{"priority", "3"}});
    loadWith("same", {{"priority", "3"}});

    EXPECT_TRUE(showNow("low"));
    EXPECT_TRUE(showNow("high"));
    EXPECT_TRUE(visible("high"));
    EXPECT_FALSE(visible("low"));
    EXPECT_EQ(states["low"], (std::vector<Ads::State>{Ads::Ready, Ads::Shown, Ads::Hidden}));

    EXPECT_FALSE(showNow("low"));
    EXPECT_FALSE(showNow("high"));  // already visible
    service->hide("high");
    settle();
    EXPECT_TRUE(showNow("low"));
    EXPECT_FALSE(showNow("same"));

    // A view that refuses to go keeps the screen.
    viewOf("low")->refuseHide = true;
    EXPECT_FALSE(showNow("high"));
    EXPECT_TRUE(visible("low"));
}

TEST_F(AdsDisplay, ABannerIsShownForItsDisplayTimeThenRotatesAfterItsInterval)
{
    loadWith("banner", {{"adType", "banner"}, {"adDisplaySeconds", "10"}, {"adDisplayIntervalSeconds", "30"}});
    ASSERT_TRUE(showNow("banner"));
    EXPECT_TRUE(ad("banner").rotating);
    pumpFor(9.5);
    EXPECT_TRUE(visible("banner"));
    pumpFor(1);
    settle();
    EXPECT_FALSE(visible("banner"));  // 10.5 s
    pumpFor(29);
    EXPECT_FALSE(visible("banner"));  // 39.5 s
    pumpFor(1);
    settle();
    EXPECT_TRUE(visible("banner"));  // 40.5 s
    pumpFor(9);
    EXPECT_TRUE(visible("banner"));
    pumpFor(1);
    settle();
    EXPECT_FALSE(visible("banner"));  // 50.5 s

    // Without an interval the banner goes after its display time and stays away.
    service->hide("banner");
    loadWith("once", {{"adType", "banner"}, {"adDisplaySeconds", "10"}});
    ASSERT_TRUE(showNow("once"));
    EXPECT_FALSE(ad("once").rotating);
    pumpFor(9.5);
    EXPECT_TRUE(visible("once"));
    pumpFor(1);
    settle();
    EXPECT_FALSE(visible("once"));
    pumpFor(60);
    EXPECT_FALSE(visible("once"));
}

TEST_F(AdsDisplay, ABannerShownSoonAfterAHideWaitsOutTheRestOfItsInterval)
{
    loadWith("other", {});
    loadWith("banner", {{"adType", "banner"}, {"adDisplaySeconds", "10"}, {"adDisplayIntervalSeconds", "30"}});
    ASSERT_TRUE(showNow("other"));
    viewOf("other")->close();
    advanceClocks(12000);
    EXPECT_FALSE(showNow("banner"));
    EXPECT_TRUE(ad("banner").displayTimer.isActive());
    pumpFor(17.5);
    EXPECT_FALSE(visible("banner"));
    pumpFor(1);
    settle();
    EXPECT_TRUE(visible("banner"));
}

TEST_F(AdsDisplay, VideoAdsGetNoDisplayTimerAndExpandedStopsIt)
{
    loadWith("video", {{"contentType", "video"}, {"kind", "video"}, {"adDisplaySeconds", "5"}});
    ASSERT_TRUE(showNow("video"));
    EXPECT_FALSE(ad("video").displayTimer.isActive());

    loadWith("banner", {{"adType", "banner"}, {"adDisplaySeconds", "10"}, {"adDisplayIntervalSeconds", "30"}});
    service->hide("video");
    settle();
    advanceClocks(30000);  // the rotation interval counts from the last close of any placement
    ASSERT_TRUE(showNow("banner"));
    viewOf("banner")->report(Ads::Expanded);
    EXPECT_FALSE(ad("banner").displayTimer.isActive());
    pumpFor(40);
    EXPECT_TRUE(visible("banner"));
    EXPECT_EQ(states["banner"].back(), Ads::Expanded);
}

TEST_F(AdsDisplay, AShowBeforeTheViewIsCarriedOutForRotatingBannersOnly)
{
    ads.setAds("banner", {FakeAnswer::delayed(200, 200, adOf({{"adType", "banner"}, {"adDisplaySeconds", "10"},
                                                               {"adDisplayIntervalSeconds", "30"}}))});
    ads.setAds("interstitial", {FakeAnswer::delayed(200, 200, adOf({}))});
    service->load("banner");
    service->load("interstitial");
    EXPECT_FALSE(service->show("banner"));
    EXPECT_TRUE(ad("banner").showPending);
    awaitAnswers("banner", 1);
    settle();
    EXPECT_TRUE(visible("banner"));

    service->hide("banner");
    settle();
    EXPECT_FALSE(service->show("interstitial"));
    awaitAnswers("interstitial", 1);
    settle();
    EXPECT_FALSE(visible("interstitial"));
    EXPECT_FALSE(ad("interstitial").showPending);
    EXPECT_TRUE(showNow("interstitial"));
}

TEST_F(AdsDisplay, ACountdownOfTwoConsumesOnTheFirstCloseAndReloadsWithThePassbackOnTheSecond)
{
    ads.setAds("p", {FakeAnswer::withStatus(200, adOf({{"configCounter", "2"}, {"nextAvailableSeconds", "100"},
                                                       {"passback", "pb-1"}})),
                     FakeAnswer::withStatus(200, adOf({}))});
    loadAndSettle("p");
    ASSERT_TRUE(showNow("p"));
    viewOf("p")->close();
    EXPECT_TRUE(ad("p").consumed);
    EXPECT_TRUE(ad("p").refreshTimer.isActive());
    EXPECT_EQ(fetches("p"), 1u);

    ASSERT_TRUE(showNow("p"));
    viewOf("p")->close();
    EXPECT_FALSE(ad("p").usePassback);
    awaitAnswers("p", 2);
    const testsupport::FormFields second = ads.adRequestsOf("p")[1];
    EXPECT_EQ(formValue(second, "pi"), "pb-1");
    EXPECT_EQ(formValue(second, "ps"), "true");
}

TEST_F(AdsDisplay, AnUnavailableViewWithAPassbackIsFetchedAgainAtOnce)
{
    ads.setAds("p", {FakeAnswer::withStatus(200, adOf({{"passback", "pb"}})), FakeAnswer::withStatus(200, adOf({}))});
    loadAndSettle("p");
    viewOf("p")->report(Ads::Unavailable);
    EXPECT_FALSE(ad("p").usePassback);
    awaitAnswers("p", 2);
    const testsupport::FormFields second = ads.adRequestsOf("p")[1];
    EXPECT_EQ(formValue(second, "pi"), "pb");
    EXPECT_EQ(formValue(second, "ps"), "false");
}

TEST_F(AdsDisplay, SizesAndReportsOfViewsNoPlacementHoldsAreIgnored)
{
    std::vector<std::string> sizes;
    service->setSizeChangedCallback([&sizes](const std::string& placement, int width, int height) {
        sizes.push_back(placement + ":" + std::to_string(width) + "x" + std::to_string(height));
    });
    loadWith("p", {});
    viewOf("p")->listener->onViewSizeChanged(viewOf("p"), 320, 50);
    adstest::ScriptedView stray(service.get(), "stray");
    stray.listener->onViewSizeChanged(&stray, 1, 1);
    stray.report(Ads::Shown);
    stray.listener->onViewImpression(&stray, "x");
    EXPECT_EQ(sizes, (std::vector<std::string>{"p:320x50"}));
    EXPECT_EQ(states.count("stray"), 0u);
    settle();
    EXPECT_EQ(fake.requestCount(FakeAdsService::TrackImagePath), 0u);
}
