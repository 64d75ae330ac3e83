/*
 * Drives the channel core from opening to release with a scripted page, a fake service and a movie
 * player whose time the tests move by hand. Commands sent by the page or calls made directly on
 * the core come out as listener reports, analytics events, saved state and tracking requests, and
 * those four are what the tests compare. Much of the work is queued, so a test pumps until a
 * condition holds before it looks at the result. Two tests go through the svc::Channel facade
 * instead, which keeps its state in local storage.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Client/ads/Config.h"
#include "Client/ads/ConversionTracker.h"
#include "Client/channel/CachedURLProtocol.h"
#include "Client/channel/Channel.h"
#include "Client/channel/ChannelConfig.h"
#include "Client/channel/ChannelCore.h"
#include "Client/channel/ChannelListener.h"
#include "Client/channel/ChannelModel.h"
#include "Client/channel/ChannelPromoUIView.h"
#include "Client/channel/ChannelPromoView.h"
#include "Client/channel/ChannelPromoViewController.h"
#include "Client/channel/ChannelPlatform.h"
#include "Client/channel/ChannelView.h"
#include "Client/channel/ChannelVideoPlayer.h"
#include "Client/core/Cloud.h"
#include "Client/core/LocalStorage.h"
#include "Client/identity/Tests/GuestFixture.h"
#include "Platform/MediaPlayer/MoviePlayer.h"
#include "Platform/WebPage/PageView.h"
#include "Platform/WebPage/URLText.h"
#include "Quillon/source/lang/Analytics.h"
#include "Quillon/source/lang/EventPump.h"
#include "Quillon/source/lang/Ptr.h"
#include "TestSupport/ChannelPage/ChannelTestPage.h"
#include "TestSupport/CloudFake/FakeChannelService.h"
#include "TestSupport/UIDriver/UIDriver.h"

// The whole file in a namespace of its own: compiled in one unit with the next test file, its
// helpers stay out of that file's way.
namespace channelcoretestfile {

using channel::ChannelCore;
using testsupport::ChannelTestPage;
using Texts = std::vector<std::string>;

namespace channelcoretest {

// Plays the application's part: it turns each callback into a short text in one list, so that
// order and number can be compared together. The saved state is kept in memory and given back by
// loadState, and saves counts how often it was written.
struct Reports : channel::ChannelListener
{
    void onChannelFailed() override { add("failed"); }
    void onChannelOpened() override { add("opened"); }
    void onShowCredits() override { add("credits"); }
    void onChannelClosed() override { add("closed"); }
    void onChannelCancelled() override { add("cancelled"); }
    void onChannelRedirected() override { add("redirected"); }
    void onNewContentCount(int32_t count) override { add("count " + std::to_string(count)); }
    std::string loadState() override { return stored; }
    void saveState(const std::string& state) override
    {
        stored = state;
        ++saves;
    }
    void add(const std::string& report)
    {
        // Recorded before the hook runs, so the hook already finds the report in the list. The
        // hook lets a test look at the core in the middle of a callback.
        reports.push_back(report);
        if (onReport)
            onReport(report);
    }
    // Compares the whole text, so "count 4" does not match "count 40".
    size_t count(const std::string& report) const { return std::count(reports.begin(), reports.end(), report); }

    Texts reports;
    std::string stored;
    int saves = 0;
    std::function<void(const std::string&)> onReport;
};

struct Events : lang::analytics::Listener
{
    void onEvent(const lang::analytics::Event& event) override { events.push_back(event); }
    // Returns copies in the order of arrival; the result is empty, not an error, when no such
    // event was sent.
    std::vector<lang::analytics::Event> named(const std::string& name) const
    {
        std::vector<lang::analytics::Event> found;
        for (const lang::analytics::Event& event : events)
            if (event.name == name)
                found.push_back(event);
        return found;
    }
    std::vector<lang::analytics::Event> events;
};

// The progress address already has a query and the end address has none. The core's event is
// therefore expected behind an ampersand, as in "s=1&event=Q25".
const char* const kVideo =
    "{\"id\":\"v1\",\"contentUrl\":\"https://media.example/v1.mp4\",\"title\":\"One\",\"length\":60000,"
    "\"playbackProgressUrl\":\"https://track.tamber.net/channel/1.2/videos/v1/progress?s=1\","
    "\"playbackEndUrl\":\"https://track.tamber.net/channel/1.2/videos/v1/end\"}";

// The same video and tracking addresses as kVideo, already parsed and with its group set, for
// tests that call the core directly without the page.
channel::VideoInfo trackedVideo()
{
    channel::VideoInfo video;
    video.id = "v1";
    video.groupId = "reelcast";
    video.title = "One";
    video.contentUrl = "https://media.example/v1.mp4";
    video.playbackProgressUrl = "https://track.tamber.net/channel/1.2/videos/v1/progress?s=1";
    video.playbackEndUrl = "https://track.tamber.net/channel/1.2/videos/v1/end";
    return video;
}

// Takes the last player in the list and needs at least one: back() on an empty list is undefined.
// Callers first wait until the channel view has a video player.
mediaplayer::MoviePlayer& currentMovie()
{
    return *mediaplayer::MoviePlayer::GetAllPlayers().back();
}

}

using namespace channelcoretest;

class ChannelCoreTest : public identitytest::GuestFixture
{
protected:
    ChannelCoreTest() : service(fake)
    {
        // Page reports go through the event queue, so they run when the test pumps and not in the
        // middle of the call that caused them.
        webpage::PageView::SetPoster([](std::function<void()> report) {
            lang::event::post(lang::event::processEvent, std::function<void()>(std::move(report)));
        });
        lang::analytics::addListener(&events);
        logInAsGuest();
        configure({});
        service.addTrackingPath("videos/v1/progress");
        service.addTrackingPath("videos/v1/end");
    }
    ~ChannelCoreTest() override
    {
        // The core and the facade go first, and the queue is drained while the page, the fake
        // service and the recorders still exist. The analytics listener and the poster are
        // process-wide and must be taken back before the fixture's members are destroyed.
        core = nullptr;
        channelFacade.reset();
        drainEvents();
        // The ads service of a shown channel reports on a thread of its own: wait for it.
        identity.reset();
        svc::ads::ConversionTracker::forget();
        svc::ads::Config::resetProcessState();
        lang::analytics::removeListener(&events);
        webpage::PageView::SetPoster(nullptr);
    }

    void configure(const std::map<std::string, std::string>& values)
    {
        std::map<std::string, std::string> all = values;
        // Set after the copy, so the test page's address wins over a value given by the test.
        all["channel.front_url"] = page.frontUrl();
        std::string body = "{\"config\":{";
        // The first entry is recognised by the opening brace still at the end of the text; the
        // later ones get a comma. Values are inserted without escaping, so they must not contain
        // quotes or backslashes. With an empty map the result holds channel.front_url alone.
        for (const auto& value : all)
            body += (body.back() == '{' ? "\"" : ",\"") + value.first + "\":\"" + value.second + "\"";
        fake.configuration().setAnswer(body + "}}");
    }

    ChannelCore& makeCore()
    {
        core = new ChannelCore(&reports, identity.get(), "client-7");
        return *core;
    }
    void openCore(int32_t width = 0, int32_t height = 0)
    {
        // A width and height of 0 leave the size to the core, which takes the screen's.
        core->open("en_EN", width, height, "", "menu", false, "reelcast", "", "");
    }
    // Pumps the page along until the condition holds.
    bool settle(const std::function<bool()>& condition)
    {
        // The page is polled before each check, because the condition usually depends on a command
        // or call that moves only with the poll. Returns false when the condition never held in
        // the time allowed.
        return pumpUntil([this, &condition]() {
            page.poll();
            return condition();
        });
    }
    bool reported(const std::string& report)
    {
        return settle([this, report]() { return reports.count(report) > 0; });
    }
    void openAndShow()
    {
        makeCore();
        openCore();
        // A failure here leaves only this helper; the calling test goes on and fails at its own
        // checks.
        ASSERT_TRUE(reported("opened"));
    }
    // Null while there is no view or no video in it, so tests wait on this before they touch the
    // player.
    channel::ChannelVideoPlayer* player() const
    {
        return core->getView() ? core->getView()->getVideoPlayer() : nullptr;
    }

    testsupport::UIDriver driver;
    testsupport::FakeChannelService service;
    ChannelTestPage page;
    Reports reports;
    Events events;
    lang::Ptr<ChannelCore> core;
    std::unique_ptr<svc::Channel> channelFacade;
};

TEST_F(ChannelCoreTest, OpensThroughTheConfigurationThreadAndThePage)
{
    openAndShow();
    // The whole list is compared: "opened" comes first, then the count of new content, and nothing
    // else.
    EXPECT_EQ(reports.reports, (Texts{"opened", "count 0"}));
    EXPECT_EQ(core->getState(), ChannelCore::Shown);
    EXPECT_EQ(core->getGroupId(), "reelcast");
    // Only systems below 6.0 get the offline cache.
    EXPECT_FALSE(channel::isCachedURLProtocolEnabled());
    ASSERT_FALSE(page.messages().empty());
    // The page's first message must be its ready command, and it must carry the origin of the
    // configured front page.
    EXPECT_EQ(page.messages()[0].text, "Tamber.Platform.Channel.ready");
    EXPECT_EQ(page.messages()[0].origin, webpage::OriginOf(page.frontUrl()));
    EXPECT_EQ(page.countCallsStartingWith("v2.onInitialized({"), 1u);
    EXPECT_EQ(page.countCallsStartingWith("v2.openDefaultView("), 1u);
    EXPECT_EQ(events.named("Reel_page_visited").size(), 1u);
    ASSERT_EQ(events.named("Reel_channel_loading_time").size(), 1u);
    // No test clock was advanced between opening and ready, so the loading time is "0".
    EXPECT_EQ(events.named("Reel_channel_loading_time")[0].parameters.at("loading time"), "0");

    // A second ready changes nothing.
    page.send(ChannelTestPage::command("ready"));
    pump();
    EXPECT_EQ(reports.count("opened"), 1u);
    // Once the channel is shown there is no opening left to cancel: the call returns false and
    // reports nothing.
    EXPECT_FALSE(core->cancelOpen());
    EXPECT_EQ(reports.count("cancelled"), 0u);
}

TEST_F(ChannelCoreTest, AnOpeningWithoutASizeTakesTheScreensAndSoDoesOneWithOnlyTheWidth)
{
    makeCore();
    openCore();
    // The size is settled by the time the state is Loading, which is why the parameters are read
    // only after this wait.
    EXPECT_TRUE(settle([this]() { return core->getState() == ChannelCore::Loading; }));
    EXPECT_EQ(core->getConfig()->getParams().width, channel::getScreenWidthInPixels());
    EXPECT_EQ(core->getConfig()->getParams().height, channel::getScreenHeightInPixels());
    // Cancelling during the load succeeds and releases the view within the call, with no pump
    // needed before the next checks. The same core can then be opened again.
    EXPECT_TRUE(core->cancelOpen());
    EXPECT_EQ(reports.count("cancelled"), 1u);
    EXPECT_EQ(core->getState(), ChannelCore::Released);
    EXPECT_FALSE(core->isChannelViewOpen());

    // Half a size is not used: the 700 is dropped and both sides come from the screen.
    openCore(700, 0);
    EXPECT_TRUE(settle([this]() { return core->getState() == ChannelCore::Loading; }));
    EXPECT_EQ(core->getConfig()->getParams().width, channel::getScreenWidthInPixels());
    EXPECT_EQ(core->getConfig()->getParams().height, channel::getScreenHeightInPixels());
}

TEST_F(ChannelCoreTest, ASuspendDuringTheLoadHoldsOpenedUntilResumeWithTheWholeLoadingTime)
{
    // Set before the opening, so that the test alone decides when ready arrives.
    page.setSendsReady(false);
    makeCore();
    openCore();
    ASSERT_TRUE(settle([this]() { return page.view() != nullptr; }));
    // The page is there but has not sent ready yet when the application goes away.
    core->activate(false);
    // Going to the background saves the state even though the load is not finished.
    EXPECT_GE(reports.saves, 1);
    page.send(ChannelTestPage::command("ready"));
    ASSERT_TRUE(settle([this]() { return core->getState() == ChannelCore::LoadedInactive; }));
    EXPECT_EQ(reports.count("opened"), 0u);
    // The count and the page visit go out as soon as the page is ready; only "opened" and the
    // loading time wait for the resume.
    EXPECT_EQ(reports.count("count 0"), 1u);
    EXPECT_EQ(events.named("Reel_page_visited").size(), 1u);
    EXPECT_TRUE(events.named("Reel_channel_loading_time").empty());

    // The clock moves while the application is suspended, and the time is counted: 5000
    // milliseconds become "5".
    advanceClocks(5000);
    core->activate(true);
    EXPECT_EQ(reports.count("opened"), 1u);
    EXPECT_EQ(core->getState(), ChannelCore::Shown);
    ASSERT_EQ(events.named("Reel_channel_loading_time").size(), 1u);
    EXPECT_EQ(events.named("Reel_channel_loading_time")[0].parameters.at("loading time"), "5");
    EXPECT_GE(page.countCallsStartingWith("onActivated(true)"), 1u);
}

TEST_F(ChannelCoreTest, AFailedLoadReportsFailedOnceAndReleasesTheViewAFrameLater)
{
    page.setSendsReady(false);
    makeCore();
    bool viewAtFailure = false;
    // The view is looked at from inside the callback, since it is released soon afterwards and a
    // later look could not tell whether it was there when the failure was reported.
    reports.onReport = [this, &viewAtFailure](const std::string& report) {
        if (report == "failed")
            viewAtFailure = core->isChannelViewOpen();
    };
    openCore();
    ASSERT_TRUE(settle([this]() { return page.view() != nullptr; }));
    // Ready never comes, so 61 seconds of pumping run past the time the core allows for a load.
    pumpFor(61.0);
    EXPECT_EQ(reports.count("failed"), 1u);
    EXPECT_TRUE(viewAtFailure);
    // The release is deferred past the failure report, so a few more turns of the queue are needed
    // to see it.
    pump(20);
    EXPECT_EQ(core->getState(), ChannelCore::Released);
    EXPECT_FALSE(core->isChannelViewOpen());
    EXPECT_EQ(reports.count("opened"), 0u);
}

TEST_F(ChannelCoreTest, AVideoPlaysIsTrackedSavedAndTheClosedPageReportsClosed)
{
    openAndShow();
    // Opening may already have saved, so the later check compares with this number and not with 0.
    const int savesBefore = reports.saves;
    page.send(ChannelTestPage::jsonCommand("v2.openVideo", kVideo));
    ASSERT_TRUE(settle([this]() { return player() != nullptr; }));
    // First-time use: no ad before the first video.
    ASSERT_EQ(events.named("Reel_video_ad_skipped").size(), 1u);
    EXPECT_EQ(events.named("Reel_video_ad_skipped")[0].parameters.at("reason"), "FirstTimeUse");

    // The movie needs a duration before quartiles can be told, and the load state lets the
    // playback start.
    currentMovie().SetDuration(60.0);
    currentMovie().SetLoadState(mediaplayer::kLoadStatePlayable | mediaplayer::kLoadStatePlaythroughOK);
    pump(100);
    EXPECT_EQ(events.named("Reel_video_play_start_time").size(), 1u);
    // 16 of 60 seconds is just past a quarter, which falls at 15, so the first progress request
    // carries Q25.
    currentMovie().AdvanceTime(16.0);
    pump(100);
    ASSERT_TRUE(pumpUntil([this]() { return service.requestsTo("videos/v1/progress").size() >= 1; }));
    EXPECT_EQ(service.requestsTo("videos/v1/progress")[0].query, "s=1&event=Q25");

    // Sharing pauses the video; closing the sharing view without sharing resumes it.
    core->getView()->onShareButtonPressed();
    ASSERT_TRUE(core->isSharingViewOpen());
    EXPECT_TRUE(player()->isPaused());
    // Its result is left at the default, neither success nor failure, which the core takes as
    // closing without sharing.
    svc::Social::SharingResponse cancelled;
    cancelled.service = svc::Social::TWITTER;
    core->onSharingFinished({cancelled});
    EXPECT_EQ(events.named("Reel_sharing_view_cancelled").size(), 1u);
    EXPECT_FALSE(player()->isPaused());

    // 16 and 44 seconds make 60, the full duration, so the remaining quartiles and the end all
    // follow from this one step.
    currentMovie().AdvanceTime(44.0);
    pump(100);
    // The last quartiles, then "END" from the core once the video has ended.
    ASSERT_TRUE(pumpUntil([this]() {
        // The requests arrive on their own time and the quartiles share the progress path, so the
        // list is searched for END instead of reading a fixed position. The wait ends only when
        // the end address has been asked once as well.
        for (const testsupport::RecordedRequest& request : service.requestsTo("videos/v1/progress"))
            if (request.query == "s=1&event=END")
                return service.requestsTo("videos/v1/end").size() == 1;
        return false;
    }));
    EXPECT_GT(reports.saves, savesBefore);
    // A fresh model reads the saved text, which proves that the watched mark was written out and
    // not merely held in memory.
    EXPECT_TRUE(channel::ChannelModel(reports.stored).isVideoWatched("reelcast", "v1"));
    ASSERT_EQ(events.named("Reel_video_viewed").size(), 1u);
    EXPECT_EQ(events.named("Reel_video_viewed")[0].parameters.at("watched_length_sec"), "60");
    EXPECT_GE(page.countCallsStartingWith("onVideoWatched("), 1u);

    page.send(ChannelTestPage::command("close"));
    // The page's close takes effect after a tenth of a second.
    pumpFor(0.2);
    ASSERT_EQ(reports.count("closed"), 1u);
    // "closed" is reported while the core is still Closing; the view is given up only in the turns
    // that follow.
    EXPECT_EQ(core->getState(), ChannelCore::Closing);
    pump(20);
    EXPECT_EQ(core->getState(), ChannelCore::Released);
    EXPECT_FALSE(core->isChannelViewOpen());
}

TEST_F(ChannelCoreTest, AnAdLinkPlaysItsVideoAndOtherLinksAreRefused)
{
    // The link carries only the identifiers of group, channel and video, so the core has to fetch
    // the video itself from the service.
    service.setAnswer("content/videos/v1", 200, kVideo);
    makeCore();
    // The link must begin with "OpenReel/": a letter in front of it, or a web address around it,
    // is refused and opens nothing.
    EXPECT_FALSE(core->handleAdsDeepLink("ChannelInterstitial", "xOpenReel/reelcast/c/v1"));
    EXPECT_FALSE(core->handleAdsDeepLink("ChannelInterstitial", "https://ads.example/OpenReel/reelcast/c/v1"));
    EXPECT_FALSE(core->isChannelViewOpen());

    EXPECT_TRUE(core->handleAdsDeepLink("ChannelInterstitial", "OpenReel/reelcast/c/v1"));
    ASSERT_TRUE(settle([this]() { return player() != nullptr; }));
    EXPECT_EQ(core->getView()->getCurrentVideo().id, "v1");
    EXPECT_EQ(core->getChannelId(), "c");
    // A video from an ad link gets a view with a player only, without page or ads manager, and the
    // core's state stays Idle throughout.
    EXPECT_EQ(core->getView()->getWebView(), nullptr);
    EXPECT_EQ(core->getView()->getAdsManager(), nullptr);
    ASSERT_EQ(events.named("Reel_playing_video_from_deep_linking").size(), 1u);
    EXPECT_EQ(core->getState(), ChannelCore::Idle);
}

TEST_F(ChannelCoreTest, NewContentIsAskedOncePerIntervalAndThreeFailuresReportTheStoredCount)
{
    openAndShow();
    page.send(ChannelTestPage::command("close"));
    // The page's close takes effect after a tenth of a second.
    pumpFor(0.2);
    ASSERT_EQ(reports.count("closed"), 1u);
    pump(20);
    ASSERT_FALSE(core->isChannelViewOpen());
    reports.reports.clear();

    // The page load stamped the count just now.
    EXPECT_FALSE(core->updateNewContent("reelcast", ChannelCore::IfDue));
    EXPECT_FALSE(core->updateNewContent("never-opened", ChannelCore::Force));
    // The interval is in seconds and the clocks take milliseconds.
    advanceClocks(ChannelCore::NewContentInterval * 1000);
    service.setAnswer("content/videos/new", 200, "{\"newItems\":4}");
    EXPECT_TRUE(core->updateNewContent("reelcast", ChannelCore::IfDue));
    // Refused because the first request is still under way. After the answer it is refused again,
    // this time because the answer renewed the stamp, so the service sees one request in all.
    EXPECT_FALSE(core->updateNewContent("reelcast", ChannelCore::IfDue));
    ASSERT_TRUE(reported("count 4"));
    EXPECT_FALSE(core->updateNewContent("reelcast", ChannelCore::IfDue));
    EXPECT_EQ(service.requestsTo("content/videos/new").size(), 1u);
    EXPECT_EQ(core->getNewContentCount("reelcast"), 4);

    service.setAnswer("content/videos/new", 500, "");
    const std::string stampBefore = core->getModel()->getLastNewVideoUpdatedTimestamp("reelcast");
    // Moves the clock on, so that a stamp written by the failures differs from the one just read.
    advanceClocks(1000);
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        ASSERT_TRUE(core->updateNewContent("reelcast", ChannelCore::Force));
        // Waits for each failure to come back before the next try, so that three separate failures
        // are counted.
        ASSERT_TRUE(pumpUntil([this]() { return !core->isContentUpdateInFlight(); }));
        // The answer of 4 was reported once before. The first two failures are silent and keep the
        // number at 1; the third reports the stored count again and makes it 2.
        EXPECT_EQ(reports.count("count 4"), attempt < 2 ? 1u : 2u);
    }
    EXPECT_EQ(reports.count("count 4"), 2u);
    // The third failure also renews the stamp, so the next check waits for a full interval instead
    // of asking at once.
    EXPECT_NE(core->getModel()->getLastNewVideoUpdatedTimestamp("reelcast"), stampBefore);
    EXPECT_FALSE(core->updateNewContent("reelcast", ChannelCore::IfDue));
}

TEST_F(ChannelCoreTest, AVideoEndedShortOfItsEndIsViewedTrackedAndSaved)
{
    makeCore();
    const int savesBefore = reports.saves;
    // 57.4 of 60 seconds gives "57" and a fraction of about 0.95667. Only its first six characters
    // are compared, as the later digits depend on float precision. Even this close to the end, the
    // video does not count as completed while the last argument is false.
    core->onVideoEnded(trackedVideo(), false, 57.4f, 60.0f, false);
    ASSERT_EQ(events.named("Reel_video_viewed").size(), 1u);
    const std::map<std::string, std::string> viewed = events.named("Reel_video_viewed")[0].parameters;
    EXPECT_EQ(viewed.at("watched_length_sec"), "57");
    EXPECT_EQ(viewed.at("watched_length_%").substr(0, 6), "0.9566");
    EXPECT_TRUE(events.named("Reel_video_first_time_completed").empty());
    EXPECT_EQ(reports.saves, savesBefore + 1);
    ASSERT_TRUE(pumpUntil([this]() {
        return service.requestsTo("videos/v1/end").size() == 1 && service.requestsTo("videos/v1/progress").size() == 1;
    }));
    EXPECT_EQ(service.requestsTo("videos/v1/progress")[0].query, "s=1&event=END");

    // Played to its end and not watched before: completed for the first time.
    core->onVideoEnded(trackedVideo(), false, 61.0f, 60.0f, true);
    EXPECT_EQ(events.named("Reel_video_first_time_completed").size(), 1u);
    EXPECT_EQ(events.named("Reel_video_viewed_daily").size(), 1u);
}

TEST_F(ChannelCoreTest, AVideoWithoutDurationOrInterruptedCountsNothing)
{
    makeCore();
    // A duration of 0 must not be divided by: the fraction is sent as "0", and the view itself is
    // still logged.
    core->onVideoEnded(trackedVideo(), false, 12.0f, 0.0f, false);
    ASSERT_EQ(events.named("Reel_video_viewed").size(), 1u);
    EXPECT_EQ(events.named("Reel_video_viewed")[0].parameters.at("watched_length_%"), "0");
    EXPECT_TRUE(events.named("Reel_video_first_time_completed").empty());

    // Waits for the first video's end request, so that the count of 1 is settled before the
    // interrupted video could add to it.
    ASSERT_TRUE(pumpUntil([this]() { return service.requestsTo("videos/v1/end").size() == 1; }));

    const int saves = reports.saves;
    // The second argument marks the video as interrupted: no view is logged, nothing is saved and
    // no tracking address is asked.
    core->onVideoEnded(trackedVideo(), true, 30.0f, 60.0f, false);
    EXPECT_EQ(events.named("Reel_video_viewed").size(), 1u);
    EXPECT_EQ(reports.saves, saves);
    drainEvents();
    EXPECT_EQ(service.requestsTo("videos/v1/end").size(), 1u);
}

TEST_F(ChannelCoreTest, ClosingTheSharingViewWithoutSharingLogsOneCancelAndAllowsTheNextShare)
{
    openAndShow();
    core->onShareVideo(trackedVideo());
    ASSERT_TRUE(core->isSharingViewOpen());
    EXPECT_EQ(events.named("Reel_sharing_view_opened").size(), 1u);
    // While the sharing view is open another request to share is ignored, so the number of opened
    // events stays at 1.
    core->onShareVideo(trackedVideo());
    EXPECT_EQ(events.named("Reel_sharing_view_opened").size(), 1u);

    svc::Social::SharingResponse cancelled;
    cancelled.service = svc::Social::FACEBOOK;
    core->onSharingFinished({cancelled});
    EXPECT_FALSE(core->isSharingViewOpen());
    EXPECT_EQ(events.named("Reel_sharing_view_cancelled").size(), 1u);
    // A share that was closed without a result must not count as started.
    EXPECT_TRUE(events.named("Reel_sharing_started").empty());
    pump();

    core->onShareVideo(trackedVideo());
    EXPECT_TRUE(core->isSharingViewOpen());
    svc::Social::SharingResponse shared = cancelled;
    shared.result = svc::Social::Response::SUCCESS;
    svc::Social::SharingResponse failed;
    failed.service = svc::Social::TWITTER;
    failed.result = svc::Social::Response::FAILURE;
    // One network succeeded and one failed. The start is logged once for both, completion and
    // error once each, and no cancel is added to the earlier one.
    core->onSharingFinished({shared, failed});
    ASSERT_EQ(events.named("Reel_sharing_started").size(), 1u);
    EXPECT_EQ(events.named("Reel_sharing_complete").size(), 1u);
    EXPECT_EQ(events.named("Reel_sharing_error").size(), 1u);
    EXPECT_EQ(events.named("Reel_sharing_view_cancelled").size(), 1u);
}

TEST_F(ChannelCoreTest, ACoreDestroyedWhileTheConfigurationIsFetchedGetsNothing)
{
    makeCore();
    openCore();
    // Dropped while the fetch is still running. Its result then arrives during the pumping below
    // and must neither reach the listener nor touch the destroyed core.
    core = nullptr;
    pumpFor(1.0);
    drainEvents();
    EXPECT_TRUE(reports.reports.empty());
}

TEST_F(ChannelCoreTest, AFailedConfigurationFetchReportsFailedAndTheNextOpeningFetchesAgain)
{
    // The answer is no JSON, so the opening fails before any view is made.
    fake.configuration().setAnswer("not a configuration");
    makeCore();
    openCore();
    ASSERT_TRUE(reported("failed"));
    EXPECT_EQ(reports.count("failed"), 1u);
    EXPECT_FALSE(core->isChannelViewOpen());

    // The same core opens with a good answer, which shows that the failed fetch was not
    // remembered.
    configure({});
    openCore();
    EXPECT_TRUE(reported("opened"));
}

TEST_F(ChannelCoreTest, TheFacadeKeepsItsStateInChannelDataAndReplacesItsHandlers)
{
    {
        // The state is written before the facade is created, and the block closes this storage
        // object first, so the facade finds a count of 4.
        channel::ChannelModel saved("");
        saved.setNewVideoCount("reelcast", 4, true);
        svc::LocalStorage storage("channel.data");
        storage.setContent(saved.serialize());
    }
    channelFacade.reset(new svc::Channel(identity.get(), "client-7"));
    EXPECT_EQ(channelFacade->getNewContentCount("reelcast"), 4);
    EXPECT_FALSE(channelFacade->isChannelViewOpen());

    std::vector<svc::Channel::LoadResult> first;
    std::vector<svc::Channel::LoadResult> second;
    svc::Channel::Params params;
    channelFacade->open(params, [&first](const svc::Channel::LoadResult& result) { first.push_back(result); });
    // The second opening takes the handler's place while the load is running. The first handler
    // hears nothing at all, and the second gets a single Opened.
    channelFacade->open(params, [&second](const svc::Channel::LoadResult& result) { second.push_back(result); });
    ASSERT_TRUE(settle([&second]() { return !second.empty(); }));
    EXPECT_EQ(second, (std::vector<svc::Channel::LoadResult>{svc::Channel::Opened}));
    EXPECT_TRUE(first.empty());
    EXPECT_TRUE(channelFacade->isChannelViewOpen());
    EXPECT_FALSE(channelFacade->cancelOpen());

    // The default opening: group "reelcast" at the screen's size in pixels.
    const std::string query = page.lastFrontQuery();
    EXPECT_NE(query.find("groupId=reelcast"), std::string::npos) << query;
    // The ampersand keeps a shorter number from matching the start of a longer one: 204 would
    // otherwise be found in "sw=2048". The height is the last value of the device query, so it is
    // compared without one.
    EXPECT_NE(query.find("sw=" + std::to_string(channel::getScreenWidthInPixels()) + "&"), std::string::npos)
        << query;
    EXPECT_NE(query.find("sh=" + std::to_string(channel::getScreenHeightInPixels())), std::string::npos) << query;

    // The facade listens for the application's pause event by itself; the test never calls the
    // core, yet the page is told that it is inactive.
    lang::event::post(svc::Cloud::pauseEvent);
    pump();
    EXPECT_GE(page.countCallsStartingWith("onActivated(false)"), 1u);

    // The facade is gone before the storage is read again. The count of 4 has become 0 through the
    // opening, but the group keeps its entry, which later checks for new content rely on.
    channelFacade.reset();
    svc::LocalStorage storage("channel.data");
    const channel::ChannelModel stored(storage.getContent());
    EXPECT_EQ(stored.getNewVideoCount("reelcast"), 0);
    EXPECT_TRUE(stored.hasNewVideosEntry("reelcast"));
}

TEST_F(ChannelCoreTest, WithAnUnreadableStateTheFacadeStartsEmpty)
{
    {
        svc::LocalStorage storage("channel.data");
        // Broken text is treated like no state at all. The group then has no entry, so its count
        // is 0 and the check for new content is refused.
        storage.setContent("{not json");
    }
    svc::Channel facade(identity.get(), "");
    EXPECT_EQ(facade.getNewContentCount("reelcast"), 0);
    std::vector<int> counts;
    EXPECT_FALSE(facade.checkNewContent([&counts](int32_t count) { counts.push_back(count); }, "reelcast"));
}

TEST_F(ChannelCoreTest, AShownPermanentPromotionReturnsAfterItsDelayAndAClickedOneDoesNot)
{
    makeCore();
    channel::PromoViewParams main;
    main.name = "mainView";
    // Builds an element without a time limit, as its duration is below 0, that returns 10 seconds
    // after the overlay closes. One address serves all three resolutions, so the screen's size
    // does not matter.
    auto stays = [](const std::string& name) {
        channel::PromoViewParams element;
        element.name = name;
        element.durationInSeconds = -1.0f;
        element.permanentElementDelay = 10.0f;
        element.lowResImageUrl = element.mediumResImageUrl = element.highResImageUrl =
            "https://127.0.0.1:1/" + name + ".png";
        return element;
    };
    // The "mainView" entry has to be there, because without it the core makes no overlay.
    const channel::ChannelViewListener::Promotions promotions{{"mainView", main}, {"e1", stays("e1")},
                                                              {"e2", stays("e2")}};
    core->onVideoStarted(trackedVideo());
    core->onPromotion("e1", promotions, "v1", "One", "reelcast");
    core->onPromotion("e2", promotions, "v1", "One", "reelcast");
    ASSERT_NE(core->getPromoView(), nullptr);
    // The test reports the elements as shown itself instead of waiting for their images. Both are
    // shown, but e2 is also clicked, and that sets its status to Clicked.
    core->onPromoElementShown("e1");
    core->onPromoElementShown("e2");
    core->onPromoElementClicked("e2");
    EXPECT_EQ(core->getPromoStatus("e2"), channel::PromoElementStatus::Clicked);

    core->onPromoViewClosed();
    EXPECT_EQ(core->getPromoView(), nullptr);
    EXPECT_TRUE(core->isPromoTimerActive());
    // Just past the delay of 10 seconds, when the timer brings the overlay back with e1 alone.
    pumpFor(10.2);
    ASSERT_NE(core->getPromoView(), nullptr);
    channel::ChannelPromoUIView& returned = *core->getPromoView()->getController()->getPromoView();
    EXPECT_NE(returned.getElement("e1"), nullptr);
    EXPECT_EQ(returned.getElement("e2"), nullptr);

    // The end of the video takes the overlay away; a video without "mainView" gets none.
    core->onVideoEnded(trackedVideo(), true, 1.0f, 60.0f, false);
    EXPECT_EQ(core->getPromoView(), nullptr);
    core->onPromotion("e1", {{"e1", stays("e1")}}, "v1", "One", "reelcast");
    EXPECT_EQ(core->getPromoView(), nullptr);
}

TEST_F(ChannelCoreTest, AGroupDeepLinkOpensItsChannelWithTheBackButtonAndTimesItsOwnLoading)
{
    makeCore();
    // Moves the clock 30 seconds on between making the core and opening it. A loading time counted
    // from the core's creation would be "30"; the expected "0" shows that it is counted from the
    // opening.
    advanceClocks(30000);
    // The doubled slash in the path does no harm: the group and the channel c7 are still read from
    // it.
    core->openDeepLink("https://links.example//reelcast/group/reelcast/channel/c7", 0, 0, "en_EN", "", "link",
                       false, "back");
    ASSERT_TRUE(reported("opened"));
    EXPECT_EQ(core->getChannelId(), "c7");
    EXPECT_EQ(page.countCallsStartingWith("openChannel("), 1u);
    EXPECT_EQ(page.countCallsStartingWith("showBackButton()"), 1u);
    ASSERT_EQ(events.named("Reel_channel_loading_time").size(), 1u);
    EXPECT_EQ(events.named("Reel_channel_loading_time")[0].parameters.at("loading time"), "0");

    // The page is asked for the back button again after each resume, so a suspend and a return
    // raise the count from 1 to 2.
    core->activate(false);
    core->activate(true);
    EXPECT_EQ(page.countCallsStartingWith("showBackButton()"), 2u);
}

}  // namespace channelcoretestfile
