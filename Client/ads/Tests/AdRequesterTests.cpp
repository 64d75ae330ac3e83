#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "Client/ads/AdRequester.h"
#include "Client/ads/AdsRequest.h"
#include "Client/ads/Config.h"
#include "Client/ads/Tests/AdsFixture.h"
#include "Client/core/DeviceIdentifier.h"
#include "Quillon/source/util/JSON.h"

using svc::ads::AdRequester;
using testsupport::FakeAdsService;
using testsupport::FakeAnswer;
using testsupport::FormFields;
using testsupport::formValue;

namespace adstest {

// What one requester posted.
struct Reports
{
    struct StateReport
    {
        AdRequester::State state;
        AdRequester::Parameters response;
    };
    struct TrackingReport
    {
        std::string path;
        bool success;
        std::string voucher;
    };

    explicit Reports(AdRequester& requester)
    {
        stateLink = lang::event::listen(requester.stateChanged, [this](const std::string&, AdRequester::State state,
                                                                       const AdRequester::Parameters& response) {
            states.push_back({state, response});
        });
        trackingLink = lang::event::listen(
            requester.trackingEventSent, [this](const std::string&, const std::string& path, bool success,
                                                std::string voucher) { tracking.push_back({path, success, voucher}); });
    }

    std::vector<StateReport> states;
    std::vector<TrackingReport> tracking;
    lang::Ptr<lang::event::Link> stateLink;
    lang::Ptr<lang::event::Link> trackingLink;
};

}

using adstest::Reports;

class AdRequesterTest : public adstest::AdsFixture
{
protected:
    AdRequesterTest() : config(identity.get()), requester(new AdRequester("banner", &config)), reports(*requester) {}

    // One fetch on this thread; the events it posted are delivered.
    void fetch(int width = 0, int height = 0, bool usePassback = false, bool wasShown = false)
    {
        requester->fetch(width, height, usePassback, wasShown);
        drainEvents();
    }

    FormFields lastAdRequest() const { return ads.formsTo(FakeAdsService::AdPath).back(); }

    static util::JSON jsonOf(const std::string& text)
    {
        util::JSON value;
        value.parse(text);
        return value;
    }

    svc::ads::Config config;
    lang::Ptr<AdRequester> requester;
    Reports reports;
};

TEST_F(AdRequesterTest, AnAdRequestCarriesItsParametersInOrder)
{
    fetch(320, 0);
    const FormFields first = lastAdRequest();
    EXPECT_EQ(keysOf(first), (std::vector<std::string>{"did", "mn", "sw", "sh", "nt", "sdk", "ia", "cs", "si", "ctx"}));
    EXPECT_EQ(formValue(first, "did"), svc::getDeviceId());
    EXPECT_EQ(formValue(first, "mn"), "Apple");
    EXPECT_EQ(formValue(first, "sw"), "960");
    EXPECT_EQ(formValue(first, "sh"), "640");
    EXPECT_EQ(formValue(first, "nt"), "wifi");
    EXPECT_EQ(formValue(first, "sdk"), "2.4.1");
    EXPECT_EQ(formValue(first, "ia"), "");
    EXPECT_EQ(formValue(first, "cs"), "{\"ppi\":\"160\"}");
    EXPECT_EQ(formValue(first, "si"), "1");
    EXPECT_EQ(formValue(first, "ctx"), "banner");

    config.startSession();
    advanceClocks(2999);
    fetch(320, 50);
    const FormFields second = lastAdRequest();
    EXPECT_EQ(keysOf(second),
              (std::vector<std::string>{"did", "mn", "sw", "sh", "nt", "sdk", "ia", "cs", "sd", "si", "ctx", "vw", "vh"}));
    EXPECT_EQ(formValue(second, "sd"), "2");
    EXPECT_EQ(formValue(second, "vw"), "320");
    EXPECT_EQ(formValue(second, "vh"), "50");
}

TEST_F(AdRequesterTest, AnUnknownNetworkTypeSendsNoNt)
{
    reachability::SetScriptedNetworkType(reachability::NetworkType::Unknown);
    svc::ads::Config unknown(identity.get());
    AdRequester other("other", &unknown);
    other.fetch(0, 0, false, false);
    EXPECT_FALSE(hasField(lastAdRequest(), "nt"));
    reachability::SetScriptedNetworkType(reachability::NetworkType::Cellular);
    svc::ads::Config cellular(identity.get());
    AdRequester third("third", &cellular);
    third.fetch(0, 0, false, false);
    EXPECT_EQ(formValue(lastAdRequest(), "nt"), "cellular");
}

TEST_F(AdRequesterTest, AnswersGiveTheStateAndTheMap)
{
    struct Case
    {
        FakeAnswer answer;
        AdRequester::State state;
        AdRequester::Parameters response;
        bool logged;
    };
    const std::vector<Case> cases = {
        {FakeAnswer::withStatus(200, "{\"type\":\"ad\",\"nextAvailableSeconds\":60,\"flag\":true,\"list\":[1,\"a\"]}"),
         AdRequester::Ready,
         {{"type", "ad"}, {"nextAvailableSeconds", "60"}, {"flag", "true"}, {"list", "[1,\"a\"]"}},
         false},
        {FakeAnswer::withStatus(200, "{\"nextAvailableSeconds\":60}"), AdRequester::Failed, {{"nextAvailableSeconds", "60"}},
         false},
        {FakeAnswer::withStatus(200, "[{\"type\":\"ad\"}]"), AdRequester::Failed, {}, true},
        {FakeAnswer::withStatus(200, "not json"), AdRequester::Failed, {}, true},
        {FakeAnswer::withStatus(500, "{\"type\":\"ad\"}"), AdRequester::Failed, {}, true},
    };
    for (const Case& c : cases)
    {
        ads.setAds("banner", {c.answer});
        lang::Ptr<AdRequester> fresh = new AdRequester("banner", &config);
        Reports freshReports(*fresh);
        log.clear();
        fresh->fetch(0, 0, false, false);
        drainEvents();
        ASSERT_EQ(freshReports.states.size(), 2u) << c.answer.body;
        EXPECT_EQ(freshReports.states[0].state, AdRequester::Fetching);
        EXPECT_TRUE(freshReports.states[0].response.empty());
        EXPECT_EQ(freshReports.states[1].state, c.state) << c.answer.body;
        EXPECT_EQ(freshReports.states[1].response, c.response) << c.answer.body;
        EXPECT_EQ(fresh->getState(), c.state);
        size_t errors = 0;
        for (const auto& record : log.records())
            errors += record.tag == "Ads/Ad" && record.level == lang::log::Error &&
                      record.message.rfind("banner failed: ", 0) == 0;
        EXPECT_EQ(errors, c.logged ? 1u : 0u) << c.answer.body;
    }
}

// An answer is read whole: one past its bound fails before it is held, one at the bound is read.
TEST_F(AdRequesterTest, AnAnswerPastItsBoundFailsTheFetchSayingSo)
{
    const std::string start = "{\"type\":\"ad\",\"pad\":\"", end = "\"}";
    const size_t atBound = size_t(svc::ads::AdsRequest::kAnswerBytes);
    for (const size_t size : {atBound, atBound + 1})
    {
        ads.setAds("banner", {FakeAnswer::withStatus(200, start + std::string(size - start.size() - end.size(), 'x') + end)});
        lang::Ptr<AdRequester> fresh = new AdRequester("banner", &config);
        log.clear();
        fresh->fetch(0, 0, false, false);
        drainEvents();
        const bool past = size > atBound;
        EXPECT_EQ(fresh->getState(), past ? AdRequester::Failed : AdRequester::Ready) << size;
        EXPECT_EQ(log.contains("HTTP response body larger than 1048576 bytes"), past) << size;
    }
}

TEST_F(AdRequesterTest, OnlyAnExactDirectAdCategoryWithATypeCounts)
{
    ads.setAds("banner", {FakeAnswer::withStatus(200, "{\"category\":\"direct-ad\"}"),
                          FakeAnswer::withStatus(200, "{\"type\":\"ad\",\"category\":\"Direct-Ad\"}"),
                          FakeAnswer::withStatus(200, "{\"type\":\"ad\",\"category\":\"direct-ad\"}"),
                          FakeAnswer::withStatus(200, "{}")});
    std::vector<std::string> counters;
    for (int i = 0; i < 4; ++i)
    {
        fetch();
        counters.push_back(formValue(lastAdRequest(), "si"));
    }
    EXPECT_EQ(counters, (std::vector<std::string>{"1", "1", "1", "2"}));
}

TEST_F(AdRequesterTest, ASecondFetchWhileOneRunsSendsAndPostsNothing)
{
    ads.setAds("banner", {FakeAnswer::delayed(500, 200, "{\"type\":\"ad\"}")});
    std::thread first([this]() { requester->fetch(0, 0, false, false); });
    ASSERT_TRUE(fake.waitForRequests(FakeAdsService::AdPath, 1, 10000));
    requester->fetch(0, 0, false, false);
    EXPECT_EQ(requester->getState(), AdRequester::Fetching);
    first.join();
    drainEvents();
    EXPECT_EQ(fake.requestCount(FakeAdsService::AdPath), 1u);
    ASSERT_EQ(reports.states.size(), 2u);
    EXPECT_EQ(reports.states[1].state, AdRequester::Ready);
}

TEST_F(AdRequesterTest, ThePassbackTokenIsKeptAcrossFetches)
{
    // Nothing stored: usePassback empties the info and sends neither field.
    fetch(0, 0, true, true);
    EXPECT_FALSE(hasField(lastAdRequest(), "pi"));
    EXPECT_FALSE(hasField(lastAdRequest(), "ps"));

    ads.setAds("banner", {FakeAnswer::withStatus(200, "{\"type\":\"ad\",\"passback\":\"tok-1\"}"),
                          FakeAnswer::withStatus(200, "{\"type\":\"ad\"}")});
    fetch();
    // A stored passback alone sends "ps" without "pi".
    fetch(0, 0, false, true);
    EXPECT_FALSE(hasField(lastAdRequest(), "pi"));
    EXPECT_EQ(formValue(lastAdRequest(), "ps"), "true");

    ads.setAds("banner", {FakeAnswer::withStatus(200, "{\"type\":\"ad\",\"passback\":\"tok-2\"}"),
                          FakeAnswer::withStatus(200, "{\"type\":\"ad\"}")});
    fetch();
    fetch(0, 0, true, true);
    EXPECT_EQ(formValue(lastAdRequest(), "pi"), "tok-2");
    EXPECT_EQ(formValue(lastAdRequest(), "ps"), "true");
    fetch(0, 0, false, false);
    EXPECT_EQ(formValue(lastAdRequest(), "pi"), "tok-2");
    EXPECT_EQ(formValue(lastAdRequest(), "ps"), "false");
    const std::vector<std::string> keys = keysOf(lastAdRequest());
    EXPECT_EQ(std::vector<std::string>(keys.end() - 3, keys.end()), (std::vector<std::string>{"ctx", "pi", "ps"}));
}

TEST_F(AdRequesterTest, CustomValuesMergeByTheirRules)
{
    svc::ads::Config other(identity.get());
    other.setCustomParameters({{"a", "1"}, {"ppi", "999"}});
    other.setCustomParameters({{"a", "2"}, {"b", "3"}});
    other.setCustomParameters({});
    other.setPlacementParameters("own", {{"x", "1"}, {"a", "placement"}});
    AdRequester shared("shared", &other);
    AdRequester own("own", &other);
    shared.fetch(0, 0, false, false);
    EXPECT_EQ(jsonOf(formValue(lastAdRequest(), "cs")).toString(false), "{\"a\":\"1\",\"b\":\"3\",\"ppi\":\"160\"}");
    own.fetch(0, 0, false, false);
    EXPECT_EQ(jsonOf(formValue(lastAdRequest(), "cs")).toString(false),
              "{\"a\":\"placement\",\"b\":\"3\",\"ppi\":\"160\",\"x\":\"1\"}");

    // After the first request a call replaces the earlier custom values.
    other.setCustomParameters({{"a", "2"}, {"ppi", "999"}});
    shared.fetch(0, 0, false, false);
    EXPECT_EQ(formValue(lastAdRequest(), "cs"), "{\"a\":\"2\",\"ppi\":\"160\"}");
    other.setPlacementParameters("own", {});
    own.fetch(0, 0, false, false);
    EXPECT_EQ(formValue(lastAdRequest(), "cs"), "{\"a\":\"2\",\"ppi\":\"160\"}");
}

TEST_F(AdRequesterTest, AdvertisingValuesFollowThePlayersSettingForEveryRequest)
{
    uikit::Bundle::Main().SetInfoValue("CFBundleIdentifier", std::string("com.example.game"));
    svc::ads::Config::resetProcessState();
    svc::ads::Config other(identity.get());
    other.setCustomParameters({{"advertisingId", "planted"}});
    AdRequester placement("p", &other);
    placement.setTrackingParameters({{"advertisingId", "planted"}});

    setAdvertising(true, "AD-ID-1");
    placement.fetch(0, 0, false, false);
    EXPECT_EQ(formValue(lastAdRequest(), "cs"),
              "{\"advertisingId\":\"AD-ID-1\",\"advertisingTracking\":\"true\",\"bundleId\":\"com.example.game\","
              "\"ppi\":\"160\"}");
    placement.trackImage("ad-1");
    EXPECT_EQ(jsonOf(formValue(ads.formsTo(FakeAdsService::TrackImagePath).back(), "cs")).getString("advertisingId"),
              "AD-ID-1");

    setAdvertising(false, "AD-ID-1");
    placement.fetch(0, 0, false, false);
    EXPECT_EQ(formValue(lastAdRequest(), "cs"),
              "{\"advertisingTracking\":\"false\",\"bundleId\":\"com.example.game\",\"ppi\":\"160\"}");
    placement.trackImage("ad-1");
    const util::JSON tracked = jsonOf(formValue(ads.formsTo(FakeAdsService::TrackImagePath).back(), "cs"));
    EXPECT_FALSE(tracked.hasKey("advertisingId"));
    EXPECT_EQ(tracked.getString("advertisingTracking"), "false");
}

// Every request that can carry the device's identifiers leaves them out while the player has ad
// tracking off, and only then: each request reads the setting anew.
TEST_F(AdRequesterTest, NoRequestCarriesTheDeviceIdentifiersWhileAdTrackingIsOff)
{
    struct Case
    {
        const char* name;
        bool service;
        bool tracking;
        bool identified;
    };
    const Case cases[] = {{"no identifier service", false, false, true},
                          {"tracking allowed", true, true, true},
                          {"tracking off", true, false, false}};
    int appListChanges = 0;
    const lang::Ptr<lang::event::Link> appsLink =
        lang::event::listen(svc::ads::InstallTracker::trackedAppsChanged, [&appListChanges]() { ++appListChanges; });
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.service)
            setAdvertising(c.tracking, "AD-ID-1");
        else
            advertising::SetAdvertisingState(advertising::AdvertisingState());

        fetch();
        requester->trackLink("link-1");
        drainEvents();

        svc::ads::ConversionTracker::forget();
        {
            util::RegistryAccessor registry;
            util::RegistryAccessor::getRegistry()["ads"].getObject().erase("conversionTracked");
        }
        svc::ads::ConversionTracker::track(identity.get());
        ASSERT_TRUE(pumpUntil([] { return svc::ads::ConversionTracker::getState() != svc::ads::ConversionTracker::Reporting; }));

        // A service started with no stored app list asks for one.
        svc::ads::Config::resetProcessState();
        svc::ads::InstallTracker::setAppProbeEnabled(true);
        {
            util::RegistryAccessor registry;
            util::RegistryAccessor::getRegistry()["ads"].getObject().erase("installTracker");
        }
        const int changesBefore = appListChanges;
        {
            svc::ads::Config asking(identity.get());
            ASSERT_TRUE(pumpUntil([&] { return appListChanges > changesBefore; }));
        }
        svc::ads::InstallTracker::setAppProbeEnabled(false);

        const std::pair<const char*, FormFields> sent[] = {
            {"ad", lastAdRequest()},
            {"tracking", ads.formsTo(FakeAdsService::TrackLinkPath).back()},
            {"installation", ads.formsTo(FakeAdsService::DownloadPath).back()},
            {"app list", ads.formsTo(FakeAdsService::GameListPath).back()},
        };
        for (const auto& [request, form] : sent)
        {
            const std::vector<std::string> keys = keysOf(form);
            EXPECT_EQ(std::count(keys.begin(), keys.end(), "did"), c.identified ? 1 : 0) << request;
            if (c.identified)
            {
                EXPECT_EQ(formValue(form, "did"), svc::getDeviceId()) << request;
            }
            if (!c.tracking)
            {
                EXPECT_EQ(formValue(form, "cs").find("AD-ID-1"), std::string::npos) << request;
            }
        }
    }
}

TEST_F(AdRequesterTest, ALandscapeAppOnPortraitBoundsSwapsTheSides)
{
    for (const auto& bounds : {std::make_pair(320.0, 480.0), std::make_pair(480.0, 320.0)})
    {
        setScreen(bounds.first, bounds.second, 2.0, uikit::kInterfaceOrientationLandscapeLeft);
        svc::ads::Config landscape(identity.get());
        EXPECT_EQ(landscape.getScreenWidth(), 960);
        EXPECT_EQ(landscape.getScreenHeight(), 640);
        AdRequester placement("p", &landscape);
        placement.fetch(0, 0, false, false);
        EXPECT_EQ(formValue(lastAdRequest(), "sw"), "960");
        EXPECT_EQ(formValue(lastAdRequest(), "sh"), "640");
    }
    setScreen(320, 480, 2.0, uikit::kInterfaceOrientationPortrait);
    svc::ads::Config portrait(identity.get());
    EXPECT_EQ(portrait.getScreenWidth(), 640);
    EXPECT_EQ(portrait.getScreenHeight(), 960);
}

TEST_F(AdRequesterTest, TrackingRequestsCarryTheDeviceValuesAndTheScreen)
{
    requester->setTrackingParameters({{"ppi", "1"}, {"width", "5"}, {"level", "3"}});
    requester->trackVideo("ad-7", 50);
    requester->trackLink("link-2");
    requester->trackLink("link-3", 25);
    drainEvents();
    const std::vector<FormFields> videos = ads.formsTo(FakeAdsService::TrackVideoPath);
    ASSERT_EQ(videos.size(), 1u);
    EXPECT_EQ(keysOf(videos[0]), (std::vector<std::string>{"ctx", "did", "adId", "percentComplete", "cs", "sdk"}));
    EXPECT_EQ(formValue(videos[0], "ctx"), "banner");
    EXPECT_EQ(formValue(videos[0], "did"), svc::getDeviceId());
    EXPECT_EQ(formValue(videos[0], "adId"), "ad-7");
    EXPECT_EQ(formValue(videos[0], "percentComplete"), "50");
    EXPECT_EQ(formValue(videos[0], "cs"), "{\"height\":\"640\",\"level\":\"3\",\"ppi\":\"160\",\"width\":\"960\"}");
    EXPECT_EQ(formValue(videos[0], "sdk"), "2.4.1");
    const std::vector<FormFields> links = ads.formsTo(FakeAdsService::TrackLinkPath);
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(keysOf(links[0]), (std::vector<std::string>{"ctx", "did", "linkId", "cs", "sdk"}));
    EXPECT_EQ(formValue(links[1], "percentComplete"), "25");
    EXPECT_EQ(reports.tracking.size(), 3u);
}

TEST_F(AdRequesterTest, TrackingAnswersGiveTheVoucherAndFailuresAreReported)
{
    struct Case
    {
        FakeAnswer answer;
        bool success;
        std::string voucher;
    };
    const std::vector<Case> cases = {
        {FakeAnswer::withStatus(200, "OK"), true, ""},
        {FakeAnswer::withStatus(200, "{\"voucher\":{\"id\":\"v-9\"}}"), true, "v-9"},
        {FakeAnswer::withStatus(200, "{\"voucher\":{\"id\":9}}"), true, ""},
        {FakeAnswer::withStatus(200, "{\"voucher\":\"v\"}"), true, ""},
        {FakeAnswer::withStatus(200, "not json"), true, ""},
        {FakeAnswer::withStatus(500, "{\"voucher\":{\"id\":\"v\"}}"), false, ""},
    };
    for (const Case& c : cases)
        fake.queueAnswer("POST", FakeAdsService::TrackImagePath, c.answer);
    for (size_t i = 0; i < cases.size(); ++i)
        requester->trackImage("ad-1");
    drainEvents();
    ASSERT_EQ(reports.tracking.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
    {
        EXPECT_EQ(reports.tracking[i].path, "track/image");
        EXPECT_EQ(reports.tracking[i].success, cases[i].success) << cases[i].answer.body;
        EXPECT_EQ(reports.tracking[i].voucher, cases[i].voucher) << cases[i].answer.body;
    }
    EXPECT_TRUE(log.contains("track/image for banner failed: "));

    log.clear();
    requester->trackImage("");
    drainEvents();
    EXPECT_EQ(reports.tracking.size(), cases.size());
    EXPECT_EQ(fake.requestCount(FakeAdsService::TrackImagePath), cases.size());
    EXPECT_TRUE(log.contains("track/image called with an empty id"));
}

TEST_F(AdRequesterTest, WithoutAUserAgentReaderTheBarePrefixStands)
{
    EXPECT_EQ(AdRequester::userAgentHeader(), "User-Agent: ");
    fetch();
    EXPECT_EQ(fake.requestsTo(FakeAdsService::AdPath).back().header("User-Agent"), "");
}
