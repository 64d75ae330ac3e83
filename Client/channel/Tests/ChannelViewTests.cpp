/*
 * Runs a ChannelView whose web view, ads manager and video player are replaced by recording fakes,
 * and checks its states and its reports. The fakes and the listener write into one Journal in the
 * order of the calls. Input arrives as page commands through onJavaScriptCall or as the callbacks
 * of ads and player, which the tests call themselves. Timeouts and delays run when a test pumps
 * lang::event::process with a number of seconds. Many tests begin with shownView, which takes a
 * load as far as the page's ready command.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "Client/channel/ChannelAnalyticsLogger.h"
#include "Client/channel/ChannelConfig.h"
#include "Client/channel/ChannelModel.h"
#include "Client/channel/ChannelRequests.h"
#include "Client/channel/ChannelView.h"
#include "Client/channel/ChannelViewListener.h"
#include "Client/channel/ChannelWebView.h"
#include "Client/core/Configuration.h"
#include "Quillon/source/lang/Analytics.h"
#include "Quillon/source/lang/EventPump.h"
#include "Quillon/source/lang/Ptr.h"
#include "Quillon/source/util/JSON.h"
#include "Client/identity/Tests/GuestFixture.h"
#include "TestSupport/UIDriver/UIDriver.h"

using channel::ChannelView;
using Log = std::vector<std::string>;

namespace channelviewtest {

// Settings from a map, where a missing key reads as empty text. The map is open to the tests,
// which may change a value after the view was built, as with the age rating.
class ViewSettings : public svc::Configuration
{
public:
    ViewSettings() : svc::Configuration(nullptr) {}
    std::string fetch(const std::string& key) override
    {
        const auto found = values.find(key);
        return found == values.end() ? std::string() : found->second;
    }
    std::map<std::string, std::string> values;
};

// One log of everything the view does to its parts and its listener.
struct Journal
{
    Log entries;
    void add(const std::string& entry) { entries.push_back(entry); }
    // Compares whole entries, not parts of them. A check that an entry is absent also passes when
    // its text is misspelt, so such texts must follow the format the fakes write.
    bool has(const std::string& entry) const
    {
        return std::find(entries.begin(), entries.end(), entry) != entries.end();
    }
    size_t count(const std::string& entry) const { return std::count(entries.begin(), entries.end(), entry); }
};

// Loads nothing, so no page ever answers: a test has to send onPageLoaded and the ready command
// itself.
class FakeWebView : public channel::ChannelWebView
{
public:
    FakeWebView(Journal& journal, channel::ChannelWebViewListener* listener)
        : ChannelWebView(0, 0, 320, 480, listener), m_journal(journal)
    {
    }
    void loadUrl(const std::string&) override { m_journal.add("web load"); }
    void show() override { m_journal.add("web show"); }
    void hide() override { m_journal.add("web hide"); }
    bool runsPageScripts() const override { return s_PageScripts; }
    // Whether the views' pages run their scripts, as a browser's do.
    static inline bool s_PageScripts = true;

protected:
    void executeJavaScript(const std::string& script) override { m_journal.add("page " + script); }

private:
    Journal& m_journal;
};

// Writes down each request and lets the test decide whether an ad appears. No ad ends by itself:
// the test calls onAdFinished or lets the timeout pass.
class FakeAds : public channel::ChannelAdsManager
{
public:
    FakeAds(Journal& journal, channel::ChannelAdsManagerListener* listener)
        : ChannelAdsManager(nullptr, listener), m_journal(journal)
    {
    }
    void createAd(const std::string& placement) override { m_journal.add("ad create " + placement); }
    bool show(const std::string& placement) override
    {
        m_journal.add("ad show " + placement);
        // True makes the view wait for the ad's end; false, the default, makes it go on as if no
        // ad were ready.
        return showResult;
    }
    void setTargetingParameters(const std::string& placement, const Parameters& parameters) override
    {
        // at() throws when a key is missing, so a view that leaves out the group or the channel
        // fails the test here.
        m_journal.add("ad target " + placement + " " + parameters.at("group") + "/" + parameters.at("channel"));
    }
    void setAdParameters(const std::string& placement, const Parameters& parameters) override
    {
        m_journal.add("ad params " + placement + " " + parameters.at("videoId"));
    }
    void refresh(const std::string& placement) override { m_journal.add("ad refresh " + placement); }
    bool showResult = false;

private:
    Journal& m_journal;
};

// Overrides the playback calls so that no movie is made. Nothing starts, ends or reaches a cue
// point by itself; tests call the view's listener methods for that.
class FakePlayer : public channel::ChannelVideoPlayer
{
public:
    FakePlayer(Journal& journal, channel::ChannelVideoPlayerListener* listener)
        : ChannelVideoPlayer("images", listener, false), m_journal(journal)
    {
    }
    void setVideo(const std::string& url, float start) override
    {
        // The start is cut to whole seconds, so resuming at 20.0 is written as "@20".
        m_journal.add("player video " + url + " @" + std::to_string(static_cast<int>(start)));
    }
    bool addExtraButton(const std::string& id, const std::string& image, int32_t position) override
    {
        m_journal.add("player button " + id + " " + image + " " + std::to_string(position));
        return true;
    }
    void addExtraLayer(const std::string& image, int32_t position, float) override
    {
        m_journal.add("player layer " + image + " " + std::to_string(position));
    }
    void start() override { m_journal.add("player start"); }
    void show() override { m_journal.add("player show"); }
    void pause() override { m_journal.add("player pause"); }
    void resume() override { m_journal.add("player resume"); }
    void close() override { m_journal.add("player close"); }
    bool isPaused() override { return paused; }
    void setCuePoints(const std::vector<channel::CuePointInfo>& cuePoints) override
    {
        // All cue points go into one entry, such as "player cues promo@5 Q25@15", so a check on it
        // covers their order and number too.
        std::string text = "player cues";
        for (const channel::CuePointInfo& cue : cuePoints)
            text += " " + cue.name + "@" + std::to_string(static_cast<int>(cue.time));
        m_journal.add(text);
    }
    void clearCuePoints() override {}
    // Set by the test alone: pause() and resume() write an entry but leave it as it is.
    bool paused = false;

private:
    Journal& m_journal;
};

// Replaces the factory methods through which the view gets its parts, so that the fakes are used
// while the view's own logic runs unchanged.
class TestView : public ChannelView
{
public:
    TestView(Journal& journal, channel::ChannelViewListener* listener, const Services& services,
             const std::string& groupId, const svc::Channel::AudioActionHandler& sounds = nullptr)
        : ChannelView(listener, sounds, services, false, "client", "", groupId), m_journal(journal)
    {
    }
    // The casts hold because the factories below make exactly these types. A view without ads
    // gives null, which the cast keeps.
    FakeAds* ads() { return static_cast<FakeAds*>(getAdsManager()); }
    FakePlayer* player() { return static_cast<FakePlayer*>(getVideoPlayer()); }

protected:
    channel::ChannelWebView* createWebView(int32_t, int32_t, int32_t, int32_t) override
    {
        return new FakeWebView(m_journal, this);
    }
    channel::ChannelAdsManager* createAdsManager(svc::Identity*) override
    {
        FakeAds* ads = new FakeAds(m_journal, this);
        // Copied once, when the manager is made, so adsShow must be set before the load. To change
        // a manager that already exists, tests use ads()->showResult.
        ads->showResult = adsShow;
        return ads;
    }
    channel::ChannelVideoPlayer* createVideoPlayer(const std::string&) override
    {
        return new FakePlayer(m_journal, this);
    }

public:
    bool adsShow = false;

private:
    Journal& m_journal;
};

// Shortens each report to a line with the name or id that the tests look for. Positions, durations
// and event parameters are dropped, so they cannot be checked through the journal.
struct Reports : channel::ChannelViewListener
{
    explicit Reports(Journal& journal) : journal(journal) {}
    void onChannelViewLoaded(bool ok) override { journal.add(ok ? "loaded" : "load failed"); }
    void onShowCredits() override { journal.add("credits"); }
    void onChannelViewClosed() override { journal.add("closed"); }
    void onChannelViewData(const util::JSON&) override { journal.add("view data"); }
    void onTargetChannelChanged(const std::string& channel) override { journal.add("target " + channel); }
    void onVideoStarting(const channel::VideoInfo& video) override { journal.add("starting " + video.id); }
    void onVideoStarted(const channel::VideoInfo& video) override { journal.add("started " + video.id); }
    void onVideoEnded(const channel::VideoInfo& video, bool interrupted, float, float, bool) override
    {
        // Entries of interrupted and complete videos differ, so looking for "ended a4" would not
        // find "ended a4 interrupted".
        journal.add("ended " + video.id + (interrupted ? " interrupted" : ""));
    }
    void onVideoQuartile(const channel::VideoInfo&, const std::string& name) override { journal.add("quartile " + name); }
    void onAllVideosViewed() override { journal.add("all videos"); }
    void onAllEpisodesViewed() override { journal.add("all episodes"); }
    void logEvent(const std::string& name, const Parameters&) override { journal.add("event " + name); }
    void onShareVideo(const channel::VideoInfo& video) override { journal.add("share " + video.id); }
    void onPromotion(const std::string& element, const Promotions&, const std::string&, const std::string&,
                     const std::string&) override
    {
        journal.add("promotion " + element);
    }
    Journal& journal;
};

// Collects every analytics event it hears, not only the skipped ads. A reason is added to the
// name, as in "Reel_video_ad_skipped FirstTimeUse".
struct SkippedAds : lang::analytics::Listener
{
    void onEvent(const lang::analytics::Event& event) override
    {
        const auto reason = event.parameters.find("reason");
        names.push_back(event.name + (reason == event.parameters.end() ? "" : " " + reason->second));
    }
    std::vector<std::string> names;
};

}

using namespace channelviewtest;

class ChannelViewTest : public identitytest::GuestFixture
{
protected:
    ChannelViewTest()
    {
        // The requests need the identity's base, so the identity has to be made first.
        identity = makeIdentity();
        requests = new channel::ChannelRequests(&config, identity->getIdentityBase());
        lang::analytics::addListener(&analyticsEvents);
        channel::ChannelConfig::Params params;
        // In seconds; the timeout tests pump against this value.
        params.loadTimeout = 60;
        params.imageDirectory = "img";
        config.setParams(params);
        // One watched video ends the first-time period. That is why tests that expect a pre-roll
        // begin with watch("old"), while a fresh model plays without an ad.
        settings.values["channel.first_time_ad_skip_video_amount"] = "1";
    }
    ~ChannelViewTest() override
    {
        // The view goes first, as it works with the requests and the other services. The long pump
        // at the end runs out timers that are still waiting, such as the 60 s load timeout, while
        // the members they may need still exist.
        view = nullptr;
        requests = nullptr;
        lang::analytics::removeListener(&analyticsEvents);
        lang::event::process(1000.0f);
    }

    TestView& makeView(const std::string& groupId = "reelcast")
    {
        // Replaces the view made before, if any, so a reference from an earlier call must not be
        // used afterwards.
        view = new TestView(journal, &reports, services(), groupId);
        return *view;
    }
    ChannelView::Services services()
    {
        // Hands out plain pointers; the fixture keeps the ownership and must outlive the view's
        // use of them.
        ChannelView::Services s;
        s.config = &config;
        s.model = model.get();
        s.requests = requests.get();
        s.analytics = analytics.get();
        s.identity = identity.get();
        return s;
    }
    // Loads the page and lets it send ready.
    TestView& shownView()
    {
        TestView& shown = makeView();
        shown.loadChannelView("5", "", "reelcast", false);
        // The address arrives at one pump and reaches the view at the next.
        lang::event::process(0.0f);
        lang::event::process(0.0f);
        // The journal is not cleared afterwards, so counts in the tests include the entries of
        // this load.
        shown.onJavaScriptCall("Tamber.Platform.Channel.ready");
        return shown;
    }
    static channel::VideoInfo video(const std::string& id, int32_t length = 0)
    {
        channel::VideoInfo info;
        info.id = id;
        info.contentUrl = "https://media.example/" + id;
        // In milliseconds, while cue points are in seconds: 60000 puts the first quartile at 15.
        info.length = length;
        return info;
    }
    void watch(const std::string& id)
    {
        // The call needs a place for its answer, which no test here looks at.
        bool firstToday = false;
        model->setVideoWatched("reelcast", id, firstToday);
    }

    testsupport::UIDriver driver;
    // The order matters: config refers to settings, and reports and the fakes refer to journal.
    // Members are destroyed in reverse, so what is referred to goes last.
    ViewSettings settings;
    channel::ChannelConfig config{&settings};
    lang::Ptr<channel::ChannelModel> model{new channel::ChannelModel("")};
    lang::Ptr<channel::ChannelRequests> requests;
    lang::Ptr<channel::ChannelAnalyticsLogger> analytics{new channel::ChannelAnalyticsLogger()};
    Journal journal;
    Reports reports{journal};
    SkippedAds analyticsEvents;
    lang::Ptr<TestView> view;
};

TEST_F(ChannelViewTest, ReadyInitialisesThePageOnceAndShowsTheChannel)
{
    TestView& shown = shownView();
    EXPECT_EQ(shown.getState(), ChannelView::ChannelShown);
    EXPECT_TRUE(journal.has("web load"));
    EXPECT_TRUE(journal.has("loaded"));
    EXPECT_TRUE(journal.has("page Tamber.Front.Channel.API.v2.openDefaultView({\"groupId\":\"reelcast\"})"));
    EXPECT_TRUE(journal.has("ad create ChannelInterstitial"));
    EXPECT_TRUE(journal.has("ad create ChannelMidroll"));
    // No channel was chosen yet, so the ads are aimed at "featured".
    EXPECT_TRUE(journal.has("ad target ChannelInterstitial reelcast/featured"));

    // A repeated ready must not run the setup again: the count stays at the one "loaded" from
    // shownView.
    shown.onJavaScriptCall("Tamber.Platform.Channel.ready");
    EXPECT_EQ(journal.count("loaded"), 1u);
    EXPECT_EQ(shown.shouldLoadUrl("https://elsewhere.example/"), 0);
}

TEST_F(ChannelViewTest, APageThatNeverSendsReadyFailsAtTheTimeoutAndALateReadyIsIgnored)
{
    TestView& loading = makeView();
    loading.loadChannelView("", "", "reelcast", false);
    lang::event::process(0.0f);
    EXPECT_EQ(loading.getState(), ChannelView::LoadingPage);
    // An address is let through while the page loads; the shown channel in the test above answers
    // 0 for a foreign one.
    EXPECT_EQ(loading.shouldLoadUrl("https://front.example/"), 1);
    // Reaches the fixture's timeout of 60 exactly, which is enough to fail the load.
    lang::event::process(60.0f);
    EXPECT_EQ(loading.getState(), ChannelView::LoadFailed);
    EXPECT_EQ(journal.count("load failed"), 1u);
    loading.onJavaScriptCall("Tamber.Platform.Channel.ready");
    EXPECT_FALSE(journal.has("loaded"));
}

// A page loaded where its scripts cannot run never sends ready: the load fails as the page loads,
// not at the timeout; where they run, the loaded page is waited for.
TEST_F(ChannelViewTest, ALoadedPageWhoseScriptsCannotRunFailsAtOnce)
{
    for (const bool scripts : {false, true})
    {
        FakeWebView::s_PageScripts = scripts;
        TestView& loading = makeView();
        loading.loadChannelView("", "", "reelcast", false);
        lang::event::process(0.0f);
        lang::event::process(0.0f);
        // Both passes write into the same journal, so each compares with the count from just
        // before its page loaded.
        const size_t failedBefore = journal.count("load failed");
        loading.onPageLoaded(true, "Channel");
        EXPECT_EQ(loading.getState(), scripts ? ChannelView::LoadingPage : ChannelView::LoadFailed) << scripts;
        EXPECT_EQ(journal.count("load failed") - failedBefore, scripts ? 0u : 1u) << scripts;
    }
    FakeWebView::s_PageScripts = true;
}

TEST_F(ChannelViewTest, AnEarlierLoadsTimeoutDoesNotFailALaterLoad)
{
    TestView& loading = makeView();
    loading.loadChannelView("", "", "reelcast", false);
    lang::event::process(30.0f);
    loading.loadChannelView("", "", "reelcast", false);
    // The first load would time out at 60, the second, begun at 30, at 90. This pump reaches 61,
    // past the first time only, and the next one reaches 91. A single failure at the end shows
    // that the first timer stayed without effect.
    lang::event::process(31.0f);
    EXPECT_EQ(loading.getState(), ChannelView::LoadingPage);
    EXPECT_FALSE(journal.has("load failed"));
    lang::event::process(30.0f);
    EXPECT_EQ(journal.count("load failed"), 1u);
}

TEST_F(ChannelViewTest, FirstTimeUsePlaysWithoutAnAdWithQuartilesAfterTheVideosOwnCuePoints)
{
    TestView& shown = shownView();
    // A length of 60 s gives quartiles at 15, 30 and 45, appended after the video's own promo at
    // 5.
    channel::VideoInfo first = video("v1", 60000);
    first.cuePoints.push_back({"promo", "promotion", 5.0f});
    first.ageRating = "PG";
    settings.values["channel.videoAgeRating"] = "1";
    shown.openVideo(first);
    EXPECT_EQ(shown.getState(), ChannelView::PlayingVideo);
    EXPECT_TRUE(journal.has("player cues promo@5 Q25@15 Q50@30 Q75@45")) << journal.entries.back();
    EXPECT_FALSE(journal.has("ad show ChannelInterstitial"));
    EXPECT_NE(std::find(analyticsEvents.names.begin(), analyticsEvents.names.end(), "Reel_video_ad_skipped FirstTimeUse"),
              analyticsEvents.names.end());
    // The part of the rating from the underscore on goes into the name: FI_12 adds "_12.png". PG
    // has no underscore and gives the bare "/age_rate".
    EXPECT_EQ(ChannelView::ageRatingImage("PG"), "/age_rate");
    EXPECT_EQ(ChannelView::ageRatingImage("FI_12"), "/age_rate_12.png");
}

TEST_F(ChannelViewTest, TheFirstPrerollDoesNotAdvanceTheCountdownLaterOnesDo)
{
    // Ends the first-time period, which would skip the ad whatever the countdown says.
    watch("old");
    model->setAdsRatio(3);
    TestView& shown = shownView();
    shown.ads()->showResult = true;
    const int32_t countdown = model->getAdCountdown();
    shown.openVideo(video("v1"));
    EXPECT_EQ(shown.getState(), ChannelView::Preroll);
    EXPECT_EQ(model->getAdCountdown(), countdown);
    shown.onAdFinished("ChannelInterstitial");
    EXPECT_EQ(shown.getState(), ChannelView::PlayingVideo);
    // Brings the view back to the channel so that the next video can be opened.
    shown.onPlayerClosed();

    // With the countdown at 0 a second pre-roll shows and advances it.
    while (model->getAdCountdown() != 0)
        model->advanceAdCountdown();
    shown.openVideo(video("v2"));
    EXPECT_EQ(shown.getState(), ChannelView::Preroll);
    // Advancing from 0 starts the count anew, so a value other than 0 shows that this pre-roll was
    // counted.
    EXPECT_NE(model->getAdCountdown(), 0);
    // The ad has not finished here; closing leaves the pre-roll so that the third video can be
    // opened.
    shown.onPlayerClosed();

    while (model->getAdCountdown() != 0)
        model->advanceAdCountdown();
    channel::VideoInfo free = video("v3");
    // The countdown is at 0 and an ad is ready, so this flag alone is left as the reason for
    // skipping.
    free.noAds = true;
    shown.openVideo(free);
    EXPECT_EQ(shown.getState(), ChannelView::PlayingVideo);
    EXPECT_NE(std::find(analyticsEvents.names.begin(), analyticsEvents.names.end(), "Reel_video_ad_skipped VideoNoAds"),
              analyticsEvents.names.end());
}

TEST_F(ChannelViewTest, APrerollThatNeverFinishesTimesOutIntoThePlayback)
{
    watch("old");
    settings.values["channel.preroll.timeout"] = "4";
    TestView& shown = shownView();
    shown.ads()->showResult = true;
    shown.openVideo(video("v1"));
    EXPECT_EQ(shown.getState(), ChannelView::Preroll);
    // 3.0 is short of the 4 s set above and 3.0 + 1.5 is past it, so the switch must fall between
    // the two pumps.
    lang::event::process(3.0f);
    EXPECT_EQ(shown.getState(), ChannelView::Preroll);
    lang::event::process(1.5f);
    EXPECT_EQ(shown.getState(), ChannelView::PlayingVideo);
    // The timeout starts the video once, although the ad never reported its end.
    EXPECT_EQ(journal.count("player start"), 1u);
}

TEST_F(ChannelViewTest, EndsReportToThePageAndOnlySeenVideosCountAsWatched)
{
    TestView& shown = shownView();
    const struct
    {
        // Reason 0 tells the page 1, while 1 and 2 tell it 0; of these, 1 does not count as
        // watched. Reasons 4 and 6 go to the page as errors and to the listener as interrupted.
        int32_t reason;
        const char* page;
        bool watched;
    } cases[] = {
        {0, "page Tamber.Front.Channel.API.onVideoWatched(\"a0\", 1)", true},
        {2, "page Tamber.Front.Channel.API.onVideoWatched(\"a2\", 0)", true},
        {1, "page Tamber.Front.Channel.API.onVideoWatched(\"a1\", 0)", false},
        {4, "page Tamber.Front.Channel.API.onVideoPlayerError(4)", false},
        {6, "page Tamber.Front.Channel.API.onVideoPlayerError(6)", false},
    };
    for (const auto& c : cases)
    {
        // Each reason gets a video of its own, so a watched mark from one case cannot show up in
        // another.
        const std::string id = "a" + std::to_string(c.reason);
        shown.openVideo(video(id));
        shown.onVideoEnded(c.reason, 1.0f, 2.0f);
        EXPECT_TRUE(journal.has(c.page)) << c.reason;
        EXPECT_EQ(model->isVideoWatched("reelcast", id), c.watched) << c.reason;
        EXPECT_TRUE(journal.has("ended " + id + (c.reason >= 3 ? " interrupted" : ""))) << c.reason;
        shown.onPlayerClosed();
    }
}

TEST_F(ChannelViewTest, PageCommandsReachTheListenerAndTheAds)
{
    TestView& shown = shownView();
    // The part behind the slash is the channel. "channels" is reported to the listener but leaves
    // the ads' target alone; "kids" changes both placements.
    shown.onJavaScriptCall("Tamber.Platform.Channel.v2.setCurrentChannel(\"x/channels\")");
    EXPECT_TRUE(journal.has("target channels"));
    EXPECT_FALSE(journal.has("ad target ChannelInterstitial reelcast/channels"));
    shown.onJavaScriptCall("Tamber.Platform.Channel.v2.setCurrentChannel(\"x/kids\")");
    EXPECT_TRUE(journal.has("ad target ChannelInterstitial reelcast/kids"));
    EXPECT_TRUE(journal.has("ad target ChannelMidroll reelcast/kids"));
    // False, because "kids" is already the current channel.
    EXPECT_FALSE(shown.setCurrentChannel("kids"));

    // Neither form can be played: the first has no id in its query, the second has an id but no
    // address. The view stays as it was.
    shown.onJavaScriptCall("Tamber.Platform.Channel.openVideo(\"v?name=x\")");
    EXPECT_EQ(shown.getState(), ChannelView::ChannelShown);
    shown.onJavaScriptCall("Tamber.Platform.Channel.v2.openVideo({\"id\":\"v\"})");
    EXPECT_EQ(shown.getState(), ChannelView::ChannelShown);
    // The name decides: "Reel_tap" is passed on, while "purchase" leaves no entry.
    shown.onJavaScriptCall("Tamber.Platform.Channel.logEvent({\"name\":\"Reel_tap\"})");
    shown.onJavaScriptCall("Tamber.Platform.Channel.logEvent({\"name\":\"purchase\"})");
    EXPECT_TRUE(journal.has("event Reel_tap"));
    EXPECT_FALSE(journal.has("event purchase"));
    shown.onJavaScriptCall("Tamber.Platform.Channel.v2.share({\"id\":\"s1\"})");
    EXPECT_TRUE(journal.has("share s1"));
    shown.onJavaScriptCall("Tamber.Platform.Channel.setViewData({\"lastOpenedTimestamp\":\"9\"})");
    // The argument is not valid JSON, so the count stays at the one report from the line before.
    shown.onJavaScriptCall("Tamber.Platform.Channel.setViewData({)");
    EXPECT_EQ(journal.count("view data"), 1u);
    shown.onJavaScriptCall("Tamber.Platform.Channel.allVideosWatched");
    shown.onJavaScriptCall("Tamber.Platform.Channel.allEpisodesWatched");
    EXPECT_TRUE(journal.has("all videos"));
    EXPECT_TRUE(journal.has("all episodes"));

    // Commands within the close delay still run.
    shown.onJavaScriptCall("Tamber.Platform.Channel.close");
    // The web view is hidden at once, but the closing itself waits. At 0.05 s it is still to come
    // and at 0.05 + 0.06 = 0.11 s it is done, so the delay lies between these.
    lang::event::process(0.05f);
    shown.onJavaScriptCall("Tamber.Platform.Channel.showCredits");
    EXPECT_TRUE(journal.has("credits"));
    EXPECT_TRUE(journal.has("web hide"));
    EXPECT_FALSE(journal.has("closed"));
    lang::event::process(0.06f);
    EXPECT_EQ(shown.getState(), ChannelView::ViewClosed);
    EXPECT_TRUE(journal.has("closed"));
}

// A setViewData with no parentheses, an unclosed one and empty parentheses carry no value: none is
// reported. An empty object is a value and is.
TEST_F(ChannelViewTest, ASetViewDataWhoseArgumentCannotBeTakenIsDroppedWithoutAReport)
{
    TestView& shown = shownView();
    for (const char* dropped : {"Tamber.Platform.Channel.setViewData", "Tamber.Platform.Channel.setViewData({\"a\":1}",
                                "Tamber.Platform.Channel.setViewData()", "Tamber.Platform.Channel.setViewData({)"})
        shown.onJavaScriptCall(dropped);
    EXPECT_EQ(journal.count("view data"), 0u);
    // The count goes from 0 to 1, so the zero above comes from the arguments and not from a view
    // that reports nothing.
    shown.onJavaScriptCall("Tamber.Platform.Channel.setViewData({})");
    EXPECT_EQ(journal.count("view data"), 1u);
}

// The query form's address is the page's own query, then the device query twice: once added by
// the command and once more as every video gets it.
TEST_F(ChannelViewTest, TheQueryFormOfOpenVideoPlaysItsAddressWithTheDeviceQueryTwice)
{
    TestView& shown = shownView();
    // The id and the name are read from the query but also stay in the address that is played.
    shown.onJavaScriptCall("Tamber.Platform.Channel.openVideo(\"http://host/v.mp4?id=q1&name=First\")");
    EXPECT_EQ(shown.getState(), ChannelView::PlayingVideo);
    // Asked from the same config the view uses, so the expected address holds whatever the device
    // query contains. Both copies are joined with '&', as the address already has a '?'.
    const std::string device = config.getDeviceQuery();
    EXPECT_TRUE(journal.has("player video http://host/v.mp4?id=q1&name=First&" + device + "&" + device + " @0"));
}

TEST_F(ChannelViewTest, ASecondLoadWhileAVideoPlaysClosesThePlayer)
{
    TestView& shown = shownView();
    // Nothing was watched yet, so this plays at once, with no pre-roll in between.
    shown.openVideo(video("v1"));
    EXPECT_EQ(shown.getState(), ChannelView::PlayingVideo);
    // The player has to go before the new page comes, or the video would play on over it. A
    // channel id makes ready call openChannel in place of openDefaultView, and the last argument
    // asks for the back button.
    shown.loadChannelView("", "c1", "reelcast", true);
    EXPECT_TRUE(journal.has("player close"));
    EXPECT_EQ(shown.getState(), ChannelView::LoadingPage);
    lang::event::process(0.0f);
    shown.onJavaScriptCall("Tamber.Platform.Channel.ready");
    EXPECT_TRUE(journal.has("page Tamber.Front.Channel.API.openChannel({\"channelId\":\"c1\",\"groupId\":\"reelcast\"})"));
    EXPECT_TRUE(journal.has("page Tamber.Front.Channel.API.showBackButton()"));
}

TEST_F(ChannelViewTest, ASingleVideoViewHasNoWebViewNoAdsAndClosesWithThePlayer)
{
    TestView& single = makeView("");
    // Plays without loadChannelView, so no page and no ads manager are made. With no channel to go
    // back to, closing the player closes the whole view.
    single.playSingleVideo(video("v1"));
    EXPECT_EQ(single.getState(), ChannelView::PlayingVideo);
    EXPECT_EQ(single.getWebView(), nullptr);
    EXPECT_EQ(single.getAdsManager(), nullptr);
    EXPECT_TRUE(single.getPrerollPlacement().empty());
    single.onPlayerClosed();
    EXPECT_EQ(single.getState(), ChannelView::ViewClosed);
    EXPECT_TRUE(journal.has("closed"));
}

TEST_F(ChannelViewTest, SharingPausesThePlayerAndAPausedVideoStaysPaused)
{
    TestView& shown = shownView();
    shown.openVideo(video("v1"));
    // The fake says it is not paused, so the view pauses it and remembers to resume it after
    // sharing.
    shown.onShareButtonPressed();
    EXPECT_TRUE(journal.has("share v1"));
    EXPECT_TRUE(journal.has("player pause"));
    shown.resumeAfterSharing();
    EXPECT_EQ(journal.count("player resume"), 1u);
    // Now the user's own pause comes first. Sharing must not end it, so the count of resumes stays
    // at 1.
    shown.player()->paused = true;
    shown.onShareButtonPressed();
    shown.resumeAfterSharing();
    EXPECT_EQ(journal.count("player resume"), 1u);
}

TEST_F(ChannelViewTest, CuePointsByType)
{
    TestView& shown = shownView();
    shown.openVideo(video("v1"));
    shown.onCuePointReached({"Q25", "quartile", 1.0f});
    // A promotion named mainView is not passed on as one, while any such cue as badge is, although
    // both have the same type.
    shown.onCuePointReached({"mainView", "promotion", 2.0f});
    shown.onCuePointReached({"badge", "promotion", 2.0f});
    EXPECT_TRUE(journal.has("quartile Q25"));
    EXPECT_FALSE(journal.has("promotion mainView"));
    EXPECT_TRUE(journal.has("promotion badge"));

    // No ad is ready at first, so the video plays on and no resume position is kept. With an ad,
    // the player is closed for it, and once the ad ends the same video is set again from 20 s.
    shown.onCuePointReached({"m", "midroll", 20.0f});
    EXPECT_FALSE(journal.has("player close"));
    EXPECT_EQ(shown.getResumePosition(), 0.0f);
    shown.ads()->showResult = true;
    shown.onCuePointReached({"m", "midroll", 20.0f});
    EXPECT_TRUE(journal.has("player close"));
    shown.onAdFinished("ChannelMidroll");
    EXPECT_TRUE(journal.has("player video https://media.example/v1?" + config.getDeviceQuery() + " @20"));
}

TEST_F(ChannelViewTest, SoundsLoadWithTheViewPlayOnRequestAndUnloadWithIt)
{
    Log sounds;
    // In the expected list the action is 0 for loading, 1 for playing and 2 for unloading; only
    // loading carries a path.
    const svc::Channel::AudioActionHandler handler = [&sounds](svc::Channel::AudioAction action,
                                                               const std::string& path, const std::string& name) {
        sounds.push_back(std::to_string(action) + " " + path + " " + name);
        if (name == "throwing")
            throw std::runtime_error("no such sound");
    };
    // Made directly, because makeView passes no sound handler.
    view = new TestView(journal, &reports, services(), "reelcast", handler);
    view->onJavaScriptCall("Tamber.Platform.Channel.playSound(\"channel_swipe\")");
    // Without a name there is nothing to play, so the handler is not called.
    view->onJavaScriptCall("Tamber.Platform.Channel.playSound()");
    // The handler's exception must not get out of the command, and the unloading below still has
    // to run.
    view->onJavaScriptCall("Tamber.Platform.Channel.playSound(\"throwing\")");
    // Releasing the view unloads its three sounds. It has to happen here: the handler refers to
    // the local sounds list, which is gone by the time the fixture would release the view.
    view = nullptr;
    EXPECT_EQ(sounds, (Log{"0 reeldata/audio/channel_toggle_button.mp3 channel_toggle_button",
                           "0 reeldata/audio/channel_swipe.mp3 channel_swipe",
                           "0 reeldata/audio/reel_transition.mp3 reel_transition", "1  channel_swipe", "1  throwing",
                           "2  channel_toggle_button", "2  channel_swipe", "2  reel_transition"}));
}
