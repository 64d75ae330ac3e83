/*
 * Takes placements from load through fetch, view, show, close and refresh, and checks what each
 * step leaves in the placement's record, in the reported states and in the fake's request log. A
 * test queues its answers first, then loads, then pumps until the requester has reported a given
 * number of answers; that number is a total since the placement was first watched, not an
 * increment. pumpFor is used where a timer has to fire, advanceClocks where the age of an ad or
 * the length of a suspension matters. Limits are mostly tried from both sides, just before and
 * just after they are due.
 */
#include <gtest/gtest.h>

#include "Client/ads/Ads.h"
#include "Client/ads/Tests/AdsServiceFixture.h"
#include "Client/core/Cloud.h"
#include "Client/core/Exception.h"

using svc::Ads;
using testsupport::FakeAdsService;
using testsupport::FakeAnswer;
using testsupport::formValue;

class AdsPlacements : public adstest::AdsServiceFixture
{
};

// The two numeric forms of load differ by argument type: floats are fractions of the screen, ints
// are taken as they are.
TEST_F(AdsPlacements, LoadFormsKeepTheirValuesAndAKnownPlacementIsNotFetchedAgain)
{
    setScreen(640, 1136, 1.0, uikit::kInterfaceOrientationPortrait);
    // Made again after setScreen so that the service starts with this screen. The new service has
    // no state callback, so `states` stays empty and the test reads the placement's record
    // instead.
    service = std::make_unique<Ads::Impl>(identity.get());
    // On the 640 by 1136 screen 0.5 gives x = 320 and 0.25 gives y = 284; a size of 0.0 stays 0.
    service->load("fractions", 0.5f, 0.25f, 0.0f, 0.0f);
    service->load("pixels", 10, 20, 300, 50);
    service->load("");
    EXPECT_EQ(ad("fractions").x, 320);
    EXPECT_EQ(ad("fractions").y, 284);
    EXPECT_EQ(ad("fractions").width, 0);
    EXPECT_EQ(ad("fractions").height, 0);
    EXPECT_EQ(ad("pixels").width, 300);
    EXPECT_EQ(ad("fractions").state, Ads::Unavailable);
    EXPECT_EQ(service->findAd(""), nullptr);
    // The product is far beyond the range of an int, and the result is 0 rather than an
    // overflowing conversion.
    EXPECT_EQ(Ads::Impl::screenPixels(640, 1e30f), 0);

    awaitAnswers("pixels", 1);
    // Neither form may touch a placement that exists: x stays 10 and the request count stays 1.
    service->load("pixels", 1, 2, 3, 4);
    service->load("pixels");
    settle();
    EXPECT_EQ(ad("pixels").x, 10);
    EXPECT_EQ(fetches("pixels"), 1u);
    EXPECT_EQ(formValue(ads.adRequestsOf("pixels")[0], "vw"), "300");
    EXPECT_EQ(formValue(ads.adRequestsOf("pixels")[0], "vh"), "50");
}

TEST_F(AdsPlacements, TheFrontForwardsAndOnlyANullIdentityThrows)
{
    EXPECT_THROW(Ads(nullptr), svc::Exception);
    Ads front(identity.get());
    front.load("front", 0.5f, 0.5f);
    front.load("front", 1, 1);
    EXPECT_EQ(front.getState("front"), Ads::Unavailable);
    EXPECT_FALSE(front.show("front"));
    // Calls for an unknown placement must neither throw nor create it. Three of them are also
    // expected to leave a log message.
    front.hide("unknown");
    front.refresh("unknown");
    front.setTrackingParameters("unknown", {{"a", "1"}});
    front.handleClick("unknown");
    front.trackEvent("unknown", 0);
    EXPECT_EQ(front.getState("unknown"), Ads::Unavailable);
    for (const char* message : {"getState() called for an unknown placement", "handleClick() called for an unknown placement",
                                "trackEvent() called for an unknown placement"})
        EXPECT_TRUE(log.contains(message)) << message;
    // The front has a service of its own, which the fixture's awaitAnswers doesn't watch, so the
    // test waits for the request at the fake.
    ASSERT_TRUE(fake.waitForRequests(FakeAdsService::AdPath, 1, 10000));
    settle();
    EXPECT_EQ(fetches("front"), 1u);
}

TEST_F(AdsPlacements, AFailedFetchIsRetriedAfterItsNextAvailableSeconds)
{
    // Four answers without an ad: no delay given, a delay of zero, one that is not a number, and
    // five seconds.
    ads.setAd("default", "{}");
    ads.setAd("zero", "{\"nextAvailableSeconds\":0}");
    ads.setAd("text", "{\"nextAvailableSeconds\":\"soon\"}");
    ads.setAd("five", "{\"nextAvailableSeconds\":5}");
    for (const char* placement : {"default", "zero", "text", "five"})
        loadAndSettle(placement);
    EXPECT_TRUE(states["default"].empty());  // it was Unavailable already
    pumpFor(4.8);
    EXPECT_EQ(fetches("five"), 1u);
    pumpFor(0.4);
    awaitAnswers("five", 2);
    // 4.8 + 0.4 + 54.4 makes 59.6 seconds, just short of the 60 that apply when the answer names
    // no delay; the next 0.4 reaches them.
    pumpFor(54.4);
    EXPECT_EQ(fetches("default"), 1u);
    pumpFor(0.4);
    awaitAnswers("default", 2);
    // Zero and unreadable delays mean no retry at all, so two more minutes bring no second
    // request.
    pumpFor(120);
    EXPECT_EQ(fetches("zero"), 1u);
    EXPECT_EQ(fetches("text"), 1u);
}

TEST_F(AdsPlacements, AReadyAdLoadsItsViewAndAFailureDropsIt)
{
    // The links are a JSON text inside the ad's JSON, hence the escaped quotes. The second answer
    // is the failure that the refresh meets.
    ads.setAds("p", {FakeAnswer::withStatus(200, adOf({{"trackingLinks", "{\"impression\":[\"http://a/1\",\"http://a/2\"]}"}})),
                     FakeAnswer::withStatus(500, "")});
    loadAndSettle("p");
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0]->loads.size(), 1u);
    EXPECT_EQ(ad("p").impressionLinks, (std::vector<std::string>{"http://a/1", "http://a/2"}));
    EXPECT_TRUE(ad("p").clickLinks.empty());
    EXPECT_EQ(ad("p").loadedAt, monotonicNow());
    EXPECT_EQ(states["p"], (std::vector<Ads::State>{Ads::Ready}));
    EXPECT_EQ(service->getState("p"), Ads::Ready);

    service->refresh("p");
    awaitAnswers("p", 2);
    // The placement lets go of its view, while the fixture's `views` still holds the scripted one.
    EXPECT_EQ(ad("p").view, nullptr);
    EXPECT_EQ(states["p"], (std::vector<Ads::State>{Ads::Ready, Ads::Unavailable}));
    EXPECT_TRUE(ad("p").impressionLinks.empty());
}

TEST_F(AdsPlacements, TrackingLinksOfVideosAreLeftToTheirViewsAndBadOnesAreLogged)
{
    ads.setAd("video", adOf({{"adType", "interstitial"}, {"contentType", "video"}, {"kind", "video"},
                             {"trackingLinks", "{\"impression\":[\"http://a/1\"]}"}}));
    // The 7 is no text. The link read before it is kept, and the click list gives nothing.
    ads.setAd("bad", adOf({{"trackingLinks", "{\"impression\":[\"http://a/1\",7],\"click\":[\"http://c\"]}"}}));
    ads.setAd("broken", adOf({{"trackingLinks", "[oops"}}));
    for (const char* placement : {"video", "bad", "broken"})
        loadAndSettle(placement);
    EXPECT_TRUE(ad("video").impressionLinks.empty());
    EXPECT_EQ(ad("bad").impressionLinks, (std::vector<std::string>{"http://a/1"}));
    EXPECT_TRUE(ad("bad").clickLinks.empty());
    EXPECT_TRUE(ad("broken").impressionLinks.empty());
    size_t errors = 0;
    // rfind with position 0 tests for a prefix. "bad" and "broken" give one error each; the
    // video's links are not parsed here and give none.
    for (const auto& record : log.records())
        errors += record.tag == "Ads/Manager" && record.message.rfind("Error parsing tracking links: ", 0) == 0;
    EXPECT_EQ(errors, 2u);
    // Unreadable links cost the ad its tracking but not its readiness.
    EXPECT_EQ(states["bad"], (std::vector<Ads::State>{Ads::Ready}));
}

TEST_F(AdsPlacements, TheCountdownOfClosesIsNeverRaised)
{
    // The first answer sets the count to 3 and a close takes it to 2. After that each new ad can
    // lower it but not raise it, until a different view is made.
    ads.setAds("p", {FakeAnswer::withStatus(200, adOf({{"configCounter", "3"}})),
                     FakeAnswer::withStatus(200, adOf({{"configCounter", "3"}})),
                     FakeAnswer::withStatus(200, adOf({{"configCounter", "1"}})),
                     FakeAnswer::withStatus(200, adOf({})),
                     FakeAnswer::withStatus(200, adOf({{"configCounter", "2"}, {"kind", "other"}}))});
    loadAndSettle("p");
    EXPECT_EQ(ad("p").remainingShows, 3);
    ASSERT_TRUE(service->show("p"));
    settle();
    viewOf("p")->close();
    EXPECT_EQ(ad("p").remainingShows, 2);

    // From 2 left, an ad with 3 leaves 2, one with 1 gives 1, and one without a counter gives 0.
    const std::vector<int> expected = {2, 1, 0};
    for (size_t i = 0; i < expected.size(); ++i)
    {
        service->refresh("p");
        // The first load used answer 1, so the rounds wait for totals of 2, 3 and 4.
        awaitAnswers("p", static_cast<int>(i) + 2);
        EXPECT_EQ(views.size(), 1u);  // the view took the new ad
        EXPECT_EQ(ad("p").remainingShows, expected[i]);
    }
    EXPECT_EQ(ad("p").configCounter, 0);

    // A new view: the counters start again from the new ad.
    service->refresh("p");
    awaitAnswers("p", 5);
    // The scripted view accepts ads of its own kind, "rich-media", so "other" makes the service
    // ask for a new one.
    EXPECT_EQ(views.size(), 2u);
    EXPECT_EQ(ad("p").configCounter, 2);
    EXPECT_EQ(ad("p").remainingShows, 2);
}

TEST_F(AdsPlacements, RefreshesWaitForTheNextPumpAndAreDroppedWhileLoading)
{
    ads.setAd("p", adOf({}));
    loadAndSettle("p");
    service->refresh("p");
    // refresh only posts its work; nothing has been pumped yet, so the count is unchanged.
    EXPECT_EQ(fetches("p"), 1u);
    // The view's loading flag is looked at when the posted refresh runs, not when it was asked
    // for.
    viewOf("p")->loading = true;
    settle();
    EXPECT_EQ(fetches("p"), 1u);
    viewOf("p")->loading = false;

    ads.setAds("p", {FakeAnswer::delayed(300, 200, adOf({}))});
    service->refresh("p");
    settle();
    // Waiting for the request itself, not its answer, puts the next refresh in the middle of the
    // fetch; the delayed answer keeps that window open.
    ASSERT_TRUE(fake.waitForRequests(FakeAdsService::AdPath, 2, 10000));
    service->refresh("p");  // while fetching
    awaitAnswers("p", 2);
    EXPECT_EQ(fetches("p"), 2u);
    // One unload for the one refresh that went through; the two dropped ones left the view alone.
    EXPECT_EQ(viewOf("p")->unloads, 1);
}

TEST_F(AdsPlacements, ARefreshPostedBeforeTheServiceWentDoesNothing)
{
    ads.setAd("p", "{}");
    loadAndSettle("p");
    service->refresh("p");
    // The posted call outlives the service and must find that out before it touches anything. The
    // count comes from the fake, so it can still be read.
    service.reset();
    settle();
    EXPECT_EQ(fetches("p"), 1u);
}

TEST_F(AdsPlacements, AnExpiredAdIsNotReplacedWhileVisible)
{
    ads.setAd("p", adOf({{"nextAvailableSeconds", "5"}}));
    loadAndSettle("p");
    ASSERT_TRUE(service->show("p"));
    settle();
    service->trackEvent("p", 0, "");  // not a renderer placement: only logged
    // The five seconds pass while the ad is on screen, and no request may follow until it is
    // closed.
    pumpFor(5.2);
    EXPECT_EQ(fetches("p"), 1u);
    viewOf("p")->close();
    EXPECT_TRUE(ad("p").consumed);
    // After the close the ad is consumed, and the fetch comes within another five seconds.
    pumpFor(5.2);
    awaitAnswers("p", 2);
    EXPECT_EQ(fetches("p"), 2u);
}

TEST_F(AdsPlacements, ASessionRefreshesFailedAndHourOldPlacements)
{
    ads.setAd("failed", "{\"nextAvailableSeconds\":0}");
    ads.setAd("old", adOf({}));
    ads.setAd("young", adOf({}));
    loadAndSettle("failed");
    loadAndSettle("old");
    // This one millisecond makes "old" 3600001 ms old at the session start and "young" exactly
    // 3600000, which is not yet old enough.
    advanceClocks(1);
    loadAndSettle("young");
    advanceClocks(3600000);
    service->startSession();
    settle();
    awaitAnswers("failed", 2);
    awaitAnswers("old", 2);
    EXPECT_EQ(fetches("young"), 1u);
    EXPECT_EQ(formValue(ads.adRequestsOf("old")[1], "sd"), "0");
}

TEST_F(AdsPlacements, OnlyAResumeMoreThanTenMinutesAfterTheSuspendStartsASession)
{
    // Zero turns off the placement's own retry, so each further request must come from a session.
    ads.setAd("p", "{\"nextAvailableSeconds\":0}");
    loadAndSettle("p");
    svc::Cloud::onPause();
    advanceClocks(700000);
    svc::Cloud::onResume();
    settle();
    EXPECT_EQ(fetches("p"), 1u);  // no session yet: nothing listens

    service->startSession();
    awaitAnswers("p", 2);
    svc::Cloud::onPause();
    // Exactly ten minutes is not enough; 600001 ms is.
    advanceClocks(600000);
    svc::Cloud::onResume();
    settle();
    EXPECT_EQ(fetches("p"), 2u);
    svc::Cloud::onPause();
    advanceClocks(600001);
    svc::Cloud::onResume();
    awaitAnswers("p", 3);
    EXPECT_EQ(fetches("p"), 3u);
}

TEST_F(AdsPlacements, AnAdThatNoViewCanShowIsReportedAndTriedAgain)
{
    // Replaces the fixture's maker with one that gives no view; the fixture's destructor clears it
    // again.
    svc::ads::ViewFactory::setVideoViewMaker([](svc::ads::ViewListener*, svc::ContentCache*) { return nullptr; });
    ads.setAd("video", adOf({{"contentType", "video"}, {"trackingLinks", "{\"click\":[\"http://c\"]}"}}));
    loadAndSettle("video");
    EXPECT_EQ(states["video"], (std::vector<Ads::State>{Ads::Unavailable}));
    EXPECT_TRUE(log.contains("Failed to create view for video"));
    EXPECT_EQ(ad("video").params.at("contentType"), "video");
    pumpFor(60.2);
    awaitAnswers("video", 2);
    // Reported each time, even though the state did not change, unlike a failed fetch of a
    // placement that is already Unavailable.
    EXPECT_EQ(states["video"], (std::vector<Ads::State>{Ads::Unavailable, Ads::Unavailable}));
}

TEST_F(AdsPlacements, AViewThatCannotLoadItsAdIsReportedAndTriedAgain)
{
    ads.setAd("p", adOf({{"nextAvailableSeconds", "30"}}));
    ads.setAd("q", adOf({}));
    loadAndSettle("p");
    loadAndSettle("q");
    // report calls the listener directly, so the state is there without a pump.
    viewOf("p")->report(Ads::Unavailable);
    viewOf("q")->report(Ads::Unavailable);
    EXPECT_EQ(states["p"], (std::vector<Ads::State>{Ads::Ready, Ads::Unavailable}));
    EXPECT_TRUE(ad("p").consumed);
    pumpFor(30.2);
    awaitAnswers("p", 2);
    // "p" asked for 30 seconds and is fetched again, while "q" has the default of 60 and needs the
    // second 30.2.
    EXPECT_EQ(fetches("q"), 1u);
    pumpFor(30.2);
    awaitAnswers("q", 2);
}

TEST_F(AdsPlacements, ARendererThatRefusesTheCreativeLeavesThePlacementUnavailable)
{
    fake.server().route("GET", "/creative.png",
                        std::vector<testsupport::LoopbackReply>{testsupport::LoopbackReply::text(200, "png bytes")});
    ads.setAd("drawn", adOf({{"adType", "banner"}, {"contentType", "image"}, {"content", fake.url("/creative.png")}}));
    int offered = 0;
    service->load("drawn", [&offered](const std::string&, const std::string& mime, const std::vector<unsigned char>&) {
        ++offered;
        EXPECT_EQ(mime, "image/png");
        return false;
    });
    awaitAnswers("drawn", 1);
    // The ad's answer is followed by the creative's own download, so awaitAnswers alone would be
    // too early; the first reported state marks the end.
    ASSERT_TRUE(pumpUntil([&]() { return !states["drawn"].empty(); }));
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(states["drawn"], (std::vector<Ads::State>{Ads::Unavailable}));
    // With a renderer given, no view is made, not even after it refuses.
    EXPECT_TRUE(views.empty());
}
