#include <gtest/gtest.h>

#include "Client/ads/Tests/AdsServiceFixture.h"

using svc::Ads;
using testsupport::FakeAdsService;
using testsupport::FakeAnswer;
using testsupport::formValue;
using testsupport::LoopbackReply;

class AdsTracking : public adstest::AdsServiceFixture
{
protected:
    void loadWith(const std::string& placement, const svc::ads::AdParameters& members)
    {
        ads.setAd(placement, adOf(members));
        loadAndSettle(placement);
    }

    std::vector<Ads::RewardResult> results() const
    {
        std::vector<Ads::RewardResult> found;
        for (const Reward& reward : rewards)
            found.push_back(reward.result);
        return found;
    }

    std::string pixel(const std::string& name)
    {
        fake.server().route("GET", "/pixel/" + name, std::vector<LoopbackReply>{LoopbackReply::text(204, "")});
        return fake.url("/pixel/" + name);
    }

    static svc::ads::AdParameters rewardableVideo(const std::string& percentage)
    {
        svc::ads::AdParameters members{{"contentType", "video"}, {"kind", "video"}, {"rewardable", "true"}, {"adId", "vid-1"}};
        if (!percentage.empty())
            members["videoCompletePercentage"] = percentage;
        return members;
    }
};

TEST_F(AdsTracking, ARewardableVideoCompletesByItsThreshold)
{
    struct Case
    {
        std::string percentage;
        int percent;
        Ads::RewardResult result;
    };
    const std::vector<Case> cases = {
        {"", -1, Ads::Completed}, {"", 95, Ads::NotCompleted}, {"", 96, Ads::Completed},
        {"50", 50, Ads::Completed}, {"50", 49, Ads::NotCompleted}, {"x", 0, Ads::Completed},
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const std::string placement = "video-" + std::to_string(i);
        loadWith(placement, rewardableVideo(cases[i].percentage));
        rewards.clear();
        viewOf(placement)->listener->onVideoCompleted(viewOf(placement), cases[i].percent, "");
        ASSERT_EQ(rewards.size(), 1u) << i;
        EXPECT_EQ(rewards[0].result, cases[i].result) << i;
        EXPECT_EQ(ad(placement).awaitingRewardVerification, cases[i].result == Ads::Completed) << i;
        awaitTracking(placement, 1);
    }
    const std::vector<testsupport::FormFields> videos = ads.formsTo(FakeAdsService::TrackVideoPath);
    ASSERT_EQ(videos.size(), cases.size());
    EXPECT_EQ(formValue(videos[1], "adId"), "vid-1");
    EXPECT_EQ(formValue(videos[1], "percentComplete"), "95");
}

TEST_F(AdsTracking, OnlyAVoucherFromTheLatestAnswerVerifiesTheReward)
{
    loadWith("voucher", rewardableVideo(""));
    fake.queueAnswer("POST", FakeAdsService::TrackVideoPath, FakeAnswer::withStatus(200, "{\"voucher\":{\"id\":\"v-1\"}}"));
    viewOf("voucher")->listener->onVideoCompleted(viewOf("voucher"), 100, "");
    awaitTracking("voucher", 1);
    ASSERT_EQ(rewards.size(), 2u);
    EXPECT_EQ(rewards[1].result, Ads::Verified);
    EXPECT_EQ(rewards[1].voucher, "v-1");
    EXPECT_FALSE(ad("voucher").awaitingRewardVerification);

    // An answer without a voucher, and a failed request, verify nothing.
    for (const FakeAnswer& answer : {FakeAnswer::withStatus(200, "OK"), FakeAnswer::withStatus(200, "not json"),
                                     FakeAnswer::withStatus(500, "")})
    {
        rewards.clear();
        fake.queueAnswer("POST", FakeAdsService::TrackVideoPath, answer);
        viewOf("voucher")->listener->onVideoCompleted(viewOf("voucher"), 100, "");
        awaitTracking("voucher", trackingAnswers["voucher"] + 1);
        EXPECT_EQ(results(), (std::vector<Ads::RewardResult>{Ads::Completed, Ads::VerificationFailed})) << answer.body;
    }

    // Two completions in flight: the older answer's voucher does not count.
    rewards.clear();
    fake.queueAnswer("POST", FakeAdsService::TrackVideoPath, FakeAnswer::withStatus(200, "{\"voucher\":{\"id\":\"old\"}}"));
    fake.queueAnswer("POST", FakeAdsService::TrackVideoPath, FakeAnswer::withStatus(200, "{\"voucher\":{\"id\":\"new\"}}"));
    viewOf("voucher")->listener->onVideoCompleted(viewOf("voucher"), 100, "");
    viewOf("voucher")->listener->onVideoCompleted(viewOf("voucher"), 100, "");
    awaitTracking("voucher", trackingAnswers["voucher"] + 2);
    ASSERT_EQ(rewards.size(), 3u);
    EXPECT_EQ(rewards[2].result, Ads::Verified);
    EXPECT_EQ(rewards[2].voucher, "new");
}

TEST_F(AdsTracking, ARewardableAdsImpressionWaitsForItsClose)
{
    const std::string impression = pixel("impression");
    loadWith("reward", {{"rewardable", "true"}, {"adId", "ad-9"},
                        {"trackingLinks", "{\"impression\":[\"" + impression + "\"]}"}});
    ASSERT_TRUE(service->show("reward"));
    settle();
    viewOf("reward")->listener->onViewImpression(viewOf("reward"), "");
    settle();
    ASSERT_TRUE(fake.waitForRequests("/pixel/impression", 1, 10000));
    EXPECT_EQ(fake.requestCount(FakeAdsService::TrackImagePath), 0u);
    EXPECT_TRUE(rewards.empty());

    fake.queueAnswer("POST", FakeAdsService::TrackImagePath, FakeAnswer::withStatus(200, "{\"voucher\":{\"id\":\"v\"}}"));
    viewOf("reward")->close();
    EXPECT_EQ(results(), (std::vector<Ads::RewardResult>{Ads::Completed}));
    awaitTracking("reward", 1);
    EXPECT_EQ(results(), (std::vector<Ads::RewardResult>{Ads::Completed, Ads::Verified}));
    EXPECT_EQ(formValue(ads.formsTo(FakeAdsService::TrackImagePath)[0], "adId"), "ad-9");
}

TEST_F(AdsTracking, ImpressionsAndClicksOfViewsAreTrackedWithTheirLinks)
{
    const std::string impression = pixel("i");
    const std::string click = pixel("c");
    loadWith("p", {{"adId", "ad-1"}, {"linkId", "link-1"},
                   {"trackingLinks", "{\"impression\":[\"" + impression + "\"],\"click\":[\"" + click + "\"]}"}});
    svc::ads::ViewListener* listener = viewOf("p")->listener;
    listener->onViewImpression(viewOf("p"), "own-ad");
    listener->onViewClicked(viewOf("p"), "");
    listener->onVideoClicked(viewOf("p"), 40, "own-link");
    listener->onThirdPartyTracking(nullptr, pixel("free"));
    awaitTracking("p", 3);
    EXPECT_EQ(formValue(ads.formsTo(FakeAdsService::TrackImagePath)[0], "adId"), "own-ad");
    const std::vector<testsupport::FormFields> links = ads.formsTo(FakeAdsService::TrackLinkPath);
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(formValue(links[0], "linkId"), "link-1");
    EXPECT_EQ(formValue(links[1], "linkId"), "own-link");
    EXPECT_EQ(formValue(links[1], "percentComplete"), "40");
    for (const char* path : {"/pixel/i", "/pixel/c", "/pixel/free"})
        EXPECT_TRUE(fake.waitForRequests(path, 1, 10000)) << path;
}

TEST_F(AdsTracking, ActionLinksGoToTheHandlersAndOtherwiseToTheirAddress)
{
    std::vector<std::string> asked;
    bool accept = true;
    service->addLinkHandler([&](const std::string& placement, const std::string& action) {
        asked.push_back(placement + ":" + action);
        return false;
    });
    service->addLinkHandler([&](const std::string&, const std::string&) { return accept; });
    loadWith("p", {});
    ASSERT_TRUE(service->show("p"));
    settle();
    svc::ads::ViewListener* listener = viewOf("p")->listener;

    listener->onOpenUrl(viewOf("p"), "tamber://store;https://example.test/store", true);
    settle();
    EXPECT_EQ(asked, (std::vector<std::string>{"p:store"}));
    EXPECT_FALSE(viewOf("p")->isVisible());
    EXPECT_TRUE(svc::ads::RecordingBrowserController::loads().empty());
    EXPECT_TRUE(uikit::URLOpener::GetRecordedURLs().empty());

    accept = false;
    listener->onOpenUrl(viewOf("p"), "tamber://store;https://example.test/store", true);
    listener->onOpenUrl(viewOf("p"), "tamber://store;https://example.test/outside", false);
    listener->onOpenUrl(viewOf("p"), "tamber://store", true);
    listener->onOpenUrl(viewOf("p"), "TAMBER://store;https://example.test/case", false);
    listener->onOpenUrl(viewOf("p"), "http://example.test/page", true);
    EXPECT_EQ(svc::ads::RecordingBrowserController::loads(),
              (std::vector<std::string>{"https://example.test/store", "http://example.test/page"}));
    EXPECT_EQ(svc::ads::RecordingBrowserController::presentations(), 2);
    // The system opens web addresses only.
    EXPECT_EQ(uikit::URLOpener::GetRecordedURLs(), (std::vector<std::string>{"https://example.test/outside"}));

    // A view no placement holds may still open links, but asks no handler.
    asked.clear();
    adstest::ScriptedView stray(service.get(), "stray");
    listener->onOpenUrl(&stray, "tamber://x;http://example.test/stray", false);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(uikit::URLOpener::GetRecordedURLs().back(), "http://example.test/stray");
}

TEST_F(AdsTracking, OneBrowserServesAllPlacementsUntilItLeavesTheScreen)
{
    int made = 0;
    svc::ads::EmbeddedBrowser::setControllerMaker([&made](const std::function<void()>& onHidden) {
        ++made;
        return new svc::ads::RecordingBrowserController(onHidden);
    });
    loadWith("a", {});
    loadWith("b", {});
    viewOf("a")->listener->onOpenUrl(viewOf("a"), "https://example.test/a", true);
    viewOf("b")->listener->onOpenUrl(viewOf("b"), "https://example.test/b", true);
    EXPECT_EQ(made, 1);
    svc::ads::RecordingBrowserController::leaveScreen();
    settle();
    viewOf("a")->listener->onOpenUrl(viewOf("a"), "https://example.test/c", true);
    EXPECT_EQ(made, 2);
    svc::ads::EmbeddedBrowser::setControllerMaker(nullptr);
}

TEST_F(AdsTracking, RenderedAdsAreClickedAndTrackedByTheApplication)
{
    const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G'};
    fake.server().route("GET", "/creative.png",
                        std::vector<LoopbackReply>{LoopbackReply::text(200, std::string(png.begin(), png.end()))});
    const std::string impression = pixel("ri");
    ads.setAds("drawn", {FakeAnswer::withStatus(200, adOf({{"adType", "banner"}, {"contentType", "image"},
                                                           {"content", fake.url("/creative.png")}, {"adId", "ad-r"},
                                                           {"linkId", "link-r"}, {"nextAvailableSeconds", "30"},
                                                           {"trackingLinks", "{\"impression\":[\"" + impression + "\"]}"}}))});
    service->load("drawn", [](const std::string&, const std::string&, const std::vector<unsigned char>&) { return true; });
    awaitAnswers("drawn", 1);
    ASSERT_TRUE(pumpUntil([&]() { return !states["drawn"].empty(); }));
    EXPECT_EQ(states["drawn"], (std::vector<Ads::State>{Ads::Ready}));

    service->handleClick("drawn");  // no "link": nothing at all
    service->trackEvent("drawn", 0, "");
    EXPECT_TRUE(ad("drawn").refreshTimer.isActive());
    service->trackEvent("drawn", 0, "given");
    service->trackEvent("drawn", 1, "");
    service->trackEvent("drawn", 7, "");
    awaitTracking("drawn", 3);
    const std::vector<testsupport::FormFields> images = ads.formsTo(FakeAdsService::TrackImagePath);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(formValue(images[0], "adId"), "ad-r");
    EXPECT_EQ(formValue(images[1], "adId"), "given");
    EXPECT_EQ(formValue(ads.formsTo(FakeAdsService::TrackLinkPath)[0], "linkId"), "link-r");
    EXPECT_TRUE(fake.waitForRequests("/pixel/ri", 2, 10000));

    loadWith("plain", {});
    service->handleClick("plain");
    service->trackEvent("plain", 0, "");
    EXPECT_TRUE(log.contains("handleClick() called for a placement w/o a renderer"));
    EXPECT_TRUE(log.contains("trackEvent() called for a placement w/o a renderer"));
}

TEST_F(AdsTracking, ARenderedAdsLinkOpensAndCountsAsAClick)
{
    fake.server().route("GET", "/creative.png", std::vector<LoopbackReply>{LoopbackReply::text(200, "bytes")});
    ads.setAd("drawn", adOf({{"adType", "banner"}, {"contentType", "image"}, {"content", fake.url("/creative.png")},
                             {"link", "https://example.test/land"}, {"linkEmbeddable", "true"}, {"linkId", "l"}}));
    service->load("drawn", [](const std::string&, const std::string&, const std::vector<unsigned char>&) { return true; });
    awaitAnswers("drawn", 1);
    service->handleClick("drawn");
    awaitTracking("drawn", 1);
    EXPECT_EQ(svc::ads::RecordingBrowserController::loads(), (std::vector<std::string>{"https://example.test/land"}));
    EXPECT_EQ(formValue(ads.formsTo(FakeAdsService::TrackLinkPath)[0], "linkId"), "l");
}
