// The outside networks' view over adapter classes of the tests' own: which
// ads it takes, how "sdkConfig" becomes the adapter's settings, the states,
// impressions and rewards it reports, downloads for adapters, the load
// time-out on the event pump's clock, and what malformed settings do.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Client/ads/AdsSdkView.h"
#include "Client/ads/Tests/AdsFixture.h"
#include "Client/ads/Tests/RecordingViewListener.h"
#include "Client/ads/Tests/ScriptedAdsSdk.h"
#include "Client/ads/ios/AdsSdkImpl.h"
#include "Client/core/ContentCache.h"
#include "TestSupport/LoopbackServer/LoopbackServer.h"

namespace {

using svc::Ads;
using svc::ads::AdsSdkView;
using adstest::ScriptedAdsSdk;
using adstest::ScriptedAdsSdkClass;
using testsupport::LoopbackReply;

// Gives each test a listener, a small cache and a list that keeps the views alive. Tests call
// load, show and hide on a view and play the network's part through the scripted adapter's
// delegate.
class AdsSdkViewTest : public adstest::AdsFixture
{
protected:
    AdsSdkViewTest() : cache(new svc::ContentCache("sdk", 1 << 20)) {}
    ~AdsSdkViewTest() override { views.clear(); }

    // Each call adds a view, and the earlier ones stay alive until the test ends or clears the
    // list. The reference stays good when the vector grows, as the vector holds pointers.
    AdsSdkView& make()
    {
        views.push_back(new AdsSdkView(&listener, "placement", cache.get()));
        return *views.back();
    }
    static svc::ads::View::Parameters ad(const std::string& sdkConfig, const std::string& adType = "interstitial")
    {
        return {{"type", "otherSDK"}, {"adType", adType}, {"sdkConfig", sdkConfig}};
    }
    // `members` goes in unquoted, so it must be a JSON value by itself. config("X") gives
    // [{"sdk":"X","config":{"appId":"a"},"adId":"ad-1","linkId":"link-1"}].
    static std::string config(const std::string& sdk, const std::string& members = "{\"appId\":\"a\"}")
    {
        return "[{\"sdk\":\"" + sdk + "\",\"config\":" + members + ",\"adId\":\"ad-1\",\"linkId\":\"link-1\"}]";
    }
    // Reports other than state changes, as "kind text number".
    std::vector<std::string> others() const
    {
        std::vector<std::string> found;
        for (const auto& report : listener.reports)
            if (report.kind != "ViewStateChanged")
                found.push_back(report.kind + " " + report.text + " " + std::to_string(report.number));
        return found;
    }

    // Declared before the views, and so destroyed after them: each view is given plain pointers to
    // the listener and to the cache.
    adstest::RecordingViewListener listener;
    lang::Ptr<svc::ContentCache> cache;
    std::vector<lang::Ptr<AdsSdkView>> views;
};

TEST_F(AdsSdkViewTest, AnEmptyListIsUnavailableWithoutAnAdapterOrTimerAndOtherAdTypesAreRefused)
{
    ScriptedAdsSdkClass scripted("Scripted", {true, true});
    AdsSdkView& view = make();
    // An empty list is accepted here and turned into Unavailable by load. An ad without
    // "sdkConfig", or of another type, is refused outright.
    EXPECT_TRUE(view.canLoad(ad("[]", "banner")));
    EXPECT_FALSE(view.canLoad(ad("[]", "video")));
    EXPECT_FALSE(view.canLoad({{"type", "otherSDK"}, {"adType", "banner"}}));
    EXPECT_FALSE(view.canLoad({{"type", "ad"}, {"adType", "banner"}, {"sdkConfig", "[]"}}));

    view.load(ad("[]", "banner"));
    EXPECT_EQ(listener.states(), (std::vector<Ads::State>{Ads::Unavailable}));
    EXPECT_FALSE(view.isTimerActive());
    EXPECT_FALSE(view.isLoading());
    EXPECT_TRUE(scripted.calls->empty());

    listener.reports.clear();
    AdsSdkView& other = make();
    // Loading an ad type that canLoad refuses, or none, makes no sdk object and reports nothing,
    // unlike the empty list above.
    other.load(ad(config("Scripted"), "video"));
    EXPECT_EQ(other.getSdk(), nullptr);
    other.load({{"type", "otherSDK"}, {"sdkConfig", config("Scripted")}});
    EXPECT_EQ(other.getSdk(), nullptr);
    EXPECT_TRUE(listener.reports.empty());
    EXPECT_TRUE(scripted.calls->empty());
}

TEST_F(AdsSdkViewTest, TheConfigMembersReachTheAdapterAsTextsWithRewardableAndUiProperties)
{
    ScriptedAdsSdkClass scripted("Scripted", {true, true});
    AdsSdkView& view = make();
    svc::ads::View::Parameters params = ad(
        config("Scripted", "{\"appId\":\"app\",\"n\":1.5,\"flag\":false,\"none\":null,\"list\":[1,\"x\"],"
                           "\"inner\":{\"k\":\"v\"}}"),
        "banner");
    // These two belong to the ad and not to its "config", yet they are expected among the
    // adapter's settings.
    params["rewardable"] = "true";
    params["uiProperties"] = "{\"close\":1}";
    view.load(params);
    ASSERT_NE(scripted.latest(), nullptr);
    EXPECT_TRUE(scripted.latest()->banner);
    // Texts arrive without their quotes, numbers and literals as written, and lists and objects as
    // compact JSON text.
    const svc::ads::AdsSdkSettings expected = {{"appId", "app"},          {"n", "1.5"},
                                               {"flag", "false"},         {"none", "null"},
                                               {"list", "[1,\"x\"]"},     {"inner", "{\"k\":\"v\"}"},
                                               {"rewardable", "true"},    {"uiProperties", "{\"close\":1}"}};
    EXPECT_EQ(scripted.latest()->settings, expected);
    EXPECT_EQ(listener.states(), (std::vector<Ads::State>{Ads::Ready}));

    // "TRUE" is not rewardable, and an ad without "config" gives the adapter nothing.
    AdsSdkView& plain = make();
    params = ad("[{\"sdk\":\"Scripted\",\"adId\":\"ad-2\"}]");
    params["rewardable"] = "TRUE";
    plain.load(params);
    // latest() now gives the adapter made for `plain`, as both views use the same class.
    EXPECT_TRUE(scripted.latest()->settings.empty());
    EXPECT_FALSE(scripted.latest()->banner);
    listener.reports.clear();
    ASSERT_TRUE(plain.show());
    EXPECT_EQ(others(), (std::vector<std::string>{"ViewImpression ad-2 0"}));
}

// The third case never shows the ad: the adapter's hidden report then means Unavailable, with no
// completion.
TEST_F(AdsSdkViewTest, ARewardableAdReportsItsCompletionBeforeHiddenAndNoImpression)
{
    ScriptedAdsSdkClass scripted("Scripted", {true, true});
    struct Case
    {
        bool shown;
        bool completed;
        std::vector<std::string> reports;
        Ads::State last;
    };
    // The number in the report is 100 for a completed video and 0 for one that was left early.
    const std::vector<Case> cases = {
        {true, true, {"VideoCompleted ad-1 100"}, Ads::Hidden},
        {true, false, {"VideoCompleted ad-1 0"}, Ads::Hidden},
        {false, true, {}, Ads::Unavailable},
    };
    for (const Case& c : cases)
    {
        listener.reports.clear();
        AdsSdkView& view = make();
        svc::ads::View::Parameters params = ad(config("Scripted"));
        params["rewardable"] = "true";
        view.load(params);
        // The adapter that this round's load made; those of earlier rounds live on in their views.
        ScriptedAdsSdk& adapter = *scripted.latest();
        EXPECT_EQ(adapter.settings.at("rewardable"), "true");
        if (c.shown)
        {
            ASSERT_TRUE(view.show());
            EXPECT_TRUE(view.isVisible());
        }
        // Called as the network would when its ad goes away; the argument says whether the video
        // was completed.
        adapter.delegate->onAdHidden(c.completed);
        EXPECT_EQ(others(), c.reports);
        EXPECT_EQ(listener.states().back(), c.last);
        EXPECT_FALSE(view.isVisible());
        // Hidden clears the readiness: nothing shows until the next load.
        EXPECT_FALSE(view.show());
    }
}

// The class looked up is the network's name with "Sdk" added, as "Plain" and "PlainSdk" below
// show. Nothing is pumped, so the report has to come from within load.
TEST_F(AdsSdkViewTest, ANetworkWithoutAnAdapterClassIsUnavailableFromWithinLoad)
{
    AdsSdkView& view = make();
    view.load(ad(config("Missing")));
    EXPECT_EQ(listener.states(), (std::vector<Ads::State>{Ads::Unavailable}));
    EXPECT_FALSE(view.isLoading());
    EXPECT_FALSE(view.isTimerActive());
    // The sdk object exists without an adapter, so code that uses it must check the adapter on its
    // own.
    EXPECT_EQ(view.getSdk()->getAdapter(), nullptr);
    EXPECT_FALSE(view.show());

    // A class of that name that makes no adapters is no better.
    classregistry::registerClass("PlainSdk", []() { return std::make_shared<classregistry::Object>(); },
                                 {svc::ads::AdsSdkFactoryProtocol});
    // The first class claims the factory protocol but its objects don't implement it; the second
    // doesn't claim it. Both must fail like a missing class.
    classregistry::registerClass("NoFactorySdk", []() { return std::make_shared<classregistry::Object>(); }, {});
    view.load(ad(config("Plain")));
    view.load(ad(config("NoFactory")));
    // The registry is not part of the fixture, so the names are taken out by hand to keep them
    // from other tests.
    classregistry::unregisterClass("PlainSdk");
    classregistry::unregisterClass("NoFactorySdk");
    EXPECT_EQ(listener.states(), (std::vector<Ads::State>{Ads::Unavailable, Ads::Unavailable, Ads::Unavailable}));
}

TEST_F(AdsSdkViewTest, ShowHideAndTheReportsOfAShownAd)
{
    ScriptedAdsSdkClass scripted("Scripted", {true, true});
    AdsSdkView& interstitial = make();
    // Before the first load there is nothing to hide.
    EXPECT_FALSE(interstitial.hide());
    interstitial.load(ad(config("Scripted")));
    ASSERT_TRUE(interstitial.show());
    EXPECT_FALSE(interstitial.show());
    // An interstitial on screen can't be hidden from the service's side; it goes when the adapter
    // reports onAdHidden.
    EXPECT_FALSE(interstitial.hide());
    ScriptedAdsSdk& adapter = *scripted.latest();
    // Readiness while the ad is on screen is logged and changes nothing.
    adapter.delegate->onAdReady(true);
    EXPECT_TRUE(log.contains("onAdReady while ad is visible"));
    EXPECT_TRUE(interstitial.isVisible());
    adapter.delegate->onClick();
    adapter.delegate->onAdSizeChanged(640, 100);
    adapter.delegate->onUrlOpenRequest("http://land.test/");
    adapter.delegate->onAdHidden(true);
    // The impression carries the ad's id and the click the link's id. The size report has 100 as
    // its text and 640 as its number, the second argument first.
    EXPECT_EQ(others(), (std::vector<std::string>{"ViewImpression ad-1 0", "ViewClicked link-1 0",
                                                  "ViewSizeChanged 100 640", "OpenUrl http://land.test/ 0"}));
    EXPECT_EQ(listener.states(), (std::vector<Ads::State>{Ads::Ready, Ads::Shown, Ads::Hidden}));

    AdsSdkView& banner = make();
    banner.load(ad(config("Scripted"), "banner"));
    // Hiding a banner that isn't shown succeeds without reaching the adapter, whose last call is
    // still load. Once shown, the same call ends in dismiss.
    EXPECT_TRUE(banner.hide());
    EXPECT_EQ(scripted.calls->back(), "Scripted load");
    ASSERT_TRUE(banner.show());
    EXPECT_TRUE(banner.hide());
    EXPECT_FALSE(banner.isVisible());
    EXPECT_EQ(scripted.calls->back(), "Scripted dismiss");
}

TEST_F(AdsSdkViewTest, ASecondLoadDetachesThenReleasesTheFirstAdapter)
{
    ScriptedAdsSdkClass first("First", {true, true});
    ScriptedAdsSdkClass second("Second", {true, true});
    AdsSdkView& view = make();
    view.load(ad(config("First"), "banner"));
    view.load(ad(config("Second")));
    // The delegate is cleared before the adapter is released, so a late report from the old
    // network can't arrive at the view while the new ad loads.
    EXPECT_EQ(*first.calls, (std::vector<std::string>{"First made banner", "First setDelegate", "First load",
                                                      "First setDelegate nil", "First released"}));
    // The sdk keeps the ad type it was made with.
    EXPECT_TRUE(second.latest()->banner);
    // The view held the last reference to its adapter, which goes with it.
    views.clear();
    EXPECT_EQ(second.calls->back(), "Second released");
}

TEST_F(AdsSdkViewTest, AnAdapterSilentForSixtySecondsIsPokedAndThenUnavailable)
{
    // The first value is the adapter's answer to load and the second its answer to a poke; nullopt
    // means it stays silent.
    ScriptedAdsSdkClass answering("Answering", {std::nullopt, true});
    ScriptedAdsSdkClass silent("Silent", {std::nullopt, std::nullopt});
    AdsSdkView& view = make();
    view.load(ad(config("Answering")));
    EXPECT_TRUE(view.isLoading());
    // 59.8 seconds are still within the limit; 0.4 more pass the 60, and the poke gets its chance
    // before the view gives up.
    pumpFor(59.8);
    EXPECT_TRUE(listener.states().empty());
    pumpFor(0.4);
    EXPECT_EQ(answering.calls->back(), "Answering poke");
    EXPECT_EQ(listener.states(), (std::vector<Ads::State>{Ads::Ready}));
    EXPECT_FALSE(view.isLoading());

    view.load(ad(config("Silent")));
    pumpFor(60.2);
    EXPECT_EQ(silent.calls->back(), "Silent poke");
    EXPECT_EQ(listener.states(), (std::vector<Ads::State>{Ads::Ready, Ads::Unavailable}));
    EXPECT_FALSE(view.isLoading());
    // Once Unavailable has been reported the timer is done, and no second report follows.
    pumpFor(120);
    EXPECT_EQ(listener.states().size(), 2u);

    // An answer stops the time-out.
    ScriptedAdsSdkClass quick("Quick", {false, true});
    view.load(ad(config("Quick")));
    // The adapter answered false from load, so the minute passes without a poke and its last call
    // stays load.
    pumpFor(61);
    EXPECT_EQ(quick.calls->back(), "Quick load");
    EXPECT_EQ(listener.states().back(), Ads::Unavailable);
}

TEST_F(AdsSdkViewTest, SettingsThatCannotBeReadAreLoggedAndUnavailableWithNothingOfTheEarlierAd)
{
    ScriptedAdsSdkClass scripted("Scripted", {true, true});
    // Besides broken JSON, these are valid texts of the wrong shape: an object in place of the
    // list, an entry that is no object, and members of the wrong type. The last nests 100000 deep
    // and must come back as a parse error rather than exhaust the stack.
    const std::vector<std::string> unreadable = {
        "not json",
        "{\"sdk\":\"Scripted\"}",
        "[5]",
        "[{\"sdk\":5}]",
        "[{\"sdk\":\"Scripted\",\"adId\":[1]}]",
        "[{\"sdk\":\"Scripted\",\"linkId\":{}}]",
        "[{\"sdk\":\"Scripted\",\"config\":7}]",
        "",
        std::string(100000, '['),
    };
    for (const std::string& text : unreadable)
    {
        AdsSdkView& view = make();
        // A good ad is loaded, shown and hidden first, so that the view has an adapter and ids
        // which the failing load must drop.
        view.load(ad(config("Scripted")));
        ASSERT_TRUE(view.show());
        scripted.latest()->delegate->onAdHidden(true);
        // Cleared so that the checks below see the second load alone.
        listener.reports.clear();
        log.clear();
        svc::ads::View::Parameters params = ad(text);
        params["rewardable"] = "true";
        view.load(params);
        // The message is cut to 40 characters because of the very long last text.
        EXPECT_TRUE(log.contains("Error parsing sdkConfig")) << text.substr(0, 40);
        EXPECT_EQ(listener.states(), (std::vector<Ads::State>{Ads::Unavailable})) << text.substr(0, 40);
        EXPECT_EQ(view.getSdk()->getAdapter(), nullptr) << text.substr(0, 40);
        EXPECT_FALSE(view.isTimerActive());
        // The earlier ad's ids are gone with it.
        EXPECT_FALSE(view.show());
        EXPECT_TRUE(others().empty());
    }
}

TEST_F(AdsSdkViewTest, SettingsTextsThatAreNoObjectGiveTheAdapterWhatWasRead)
{
    log.clear();
    // A bare 7 is valid JSON but has no members, so it is logged and gives an empty dictionary.
    EXPECT_TRUE(svc::ads::AdsSdk::Impl::jsonToDictionary("7").empty());
    EXPECT_TRUE(log.contains("Failed to parse SDK config"));
    EXPECT_TRUE(svc::ads::AdsSdk::Impl::jsonToDictionary("").empty());
    EXPECT_TRUE(svc::ads::AdsSdk::Impl::jsonToDictionary("{\"a\":").empty());
    // Numbers become texts here as well: 2 arrives as "2".
    EXPECT_EQ(svc::ads::AdsSdk::Impl::jsonToDictionary("{\"b\":\"x\",\"a\":2}"),
              (svc::ads::AdsSdkSettings{{"a", "2"}, {"b", "x"}}));
}

// A file may vanish between the download and the show. The view must then refuse to show and fetch
// it again, rather than hand the adapter a path to nothing.
TEST_F(AdsSdkViewTest, AdapterDownloadsGoThroughTheCacheAndAreFetchedAgainWhenTheFileIsGone)
{
    fake.server().route("GET", "/creative.zip", std::vector<LoopbackReply>{LoopbackReply::text(200, "bytes")});
    // Silent on load, so the download has to drive what happens next.
    ScriptedAdsSdkClass scripted("Scripted", {std::nullopt, true});
    AdsSdkView& view = make();
    view.load(ad(config("Scripted")));
    ScriptedAdsSdk& adapter = *scripted.latest();
    // The second argument ends up as the file's extension, which is checked on the cached path
    // below.
    adapter.delegate->onCachingRequest(fake.url("/creative.zip"), "zip");
    ASSERT_TRUE(pumpUntil([&]() { return scripted.calls->back() == "Scripted cached yes"; }));
    EXPECT_FALSE(view.isLoading());
    ASSERT_FALSE(adapter.cachedPath.empty());
    EXPECT_EQ(adapter.cachedPath.substr(adapter.cachedPath.size() - 4), ".zip");
    adapter.delegate->onAdReady(true);

    // The cache's worker runs its jobs in turn: once a later download is done, so is the touch of the file
    // that the path's reading queued, which would otherwise bring the removed file back.
    fake.server().route("GET", "/other.zip", std::vector<LoopbackReply>{LoopbackReply::text(200, "other")});
    bool otherDone = false;
    const lang::Ptr<lang::event::Link> other =
        lang::event::listen(cache->fetchCompleted(), [&](const std::string& url, bool) {
            // Once set, the flag stays set; completions of other files don't clear it.
            otherDone = otherDone || url == fake.url("/other.zip");
        });
    cache->fetchFile(fake.url("/other.zip"), "zip");
    ASSERT_TRUE(pumpUntil([&]() { return otherDone; }));
    ASSERT_EQ(std::remove(adapter.cachedPath.c_str()), 0);
    // The missing file is noticed at show, which fails and puts the view back to loading; the
    // second request to the server follows from that.
    EXPECT_FALSE(view.show());
    EXPECT_TRUE(view.isLoading());
    ASSERT_TRUE(pumpUntil([&]() { return fake.requestsTo("/creative.zip").size() == 2; }));
    ASSERT_TRUE(pumpUntil([&]() { return !view.isLoading(); }));
    EXPECT_EQ(scripted.calls->back(), "Scripted cached yes");

    // A failed download gives an empty path.
    adapter.delegate->onCachingRequest(fake.url("/missing.zip"), "zip");
    // This load releases the first adapter, so `adapter` must not be used after it. The request is
    // made again through `next`.
    view.load(ad(config("Scripted")));
    ScriptedAdsSdk& next = *scripted.latest();
    next.delegate->onCachingRequest(fake.url("/missing.zip"), "zip");
    ASSERT_TRUE(pumpUntil([&]() { return scripted.calls->back() == "Scripted cached no"; }));
    EXPECT_TRUE(next.cachedPath.empty());
    view.unload();
    EXPECT_EQ(view.getSdk(), nullptr);
}

// The view has to survive its own load when the listener releases the last reference in the middle
// of it.
TEST_F(AdsSdkViewTest, AListenerMayDropTheViewFromInsideItsReport)
{
    class DroppingListener : public adstest::RecordingViewListener
    {
    public:
        void onViewStateChanged(svc::ads::View* view, Ads::State state) override
        {
            // Recorded before the reference is dropped, while the view is still certain to exist.
            RecordingViewListener::onViewStateChanged(view, state);
            held = nullptr;
        }
        lang::Ptr<AdsSdkView> held;
    };
    ScriptedAdsSdkClass scripted("Scripted", {false, false});
    DroppingListener dropping;
    // The two networks report from different depths: "Scripted" through its adapter's answer,
    // "Missing" from load itself, where no adapter was made.
    for (const char* network : {"Scripted", "Missing"})
    {
        // `held` is the one owning reference, so setting it to null inside the report ends the
        // view as soon as load lets it.
        dropping.held = new AdsSdkView(&dropping, "p", cache.get());
        dropping.held->load(ad(config(network)));
        EXPECT_EQ(dropping.held, nullptr);
    }
    EXPECT_EQ(dropping.states(), (std::vector<Ads::State>{Ads::Unavailable, Ads::Unavailable}));
    EXPECT_EQ(scripted.calls->back(), "Scripted released");
}

}
