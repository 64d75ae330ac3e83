// The video ad view against the loopback server: direct and VAST videos,
// wrapper chains with their loops and their depth, downloads or streams (a
// real file streamed while it plays),
// the player's properties, tracking URLs on playback, display limits, and
// the link click.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Client/ads/Tests/AdsFixture.h"
#include "Client/ads/Tests/RecordingViewListener.h"
#include "Client/ads/VideoView.h"
#include "Client/ads/ios/AdsVideoOverlay.h"
#include "Client/ads/ios/VTRVideoPlayerController.h"
#include "Client/ads/ios/VTRWebViewController.h"
#include "Client/core/ContentCache.h"
#include "Platform/Media/MovieFile.h"
#include "Platform/Media/Player.h"
#include "Platform/Media/Timeline.h"
#include "Platform/UIKit/Button.h"
#include "TestSupport/LoopbackServer/LoopbackServer.h"
#include "Platform/WebPage/Script/WebViewScripts.h"
#include "TestSupport/UIDriver/UIDriver.h"
#include "tools/Writers/Video/NumberedVideo.h"

namespace {

using svc::Ads;
using svc::ads::VideoView;
using testsupport::LoopbackReply;

// One inline ad with fixed error, start, complete and click addresses. The arguments go into the
// XML unescaped, so an address passed here must not contain & or <.
std::string inlineVast(const std::string& impression, const std::string& media, const std::string& type = "video/mp4",
                       const std::string& delivery = "progressive")
{
    return "<VAST><Ad><InLine><Impression>" + impression + "</Impression><Error>http://t.test/error</Error>"
           "<Creatives><Creative><Linear><TrackingEvents><Tracking event=\"start\">http://t.test/start</Tracking>"
           "<Tracking event=\"complete\">http://t.test/complete</Tracking></TrackingEvents>"
           "<VideoClicks><ClickThrough>http://land.test/</ClickThrough><ClickTracking>http://t.test/click</ClickTracking>"
           "</VideoClicks><MediaFiles><MediaFile type=\"" + type + "\" delivery=\"" + delivery + "\">" + media +
           "</MediaFile></MediaFiles></Linear></Creative></Creatives></InLine></Ad></VAST>";
}

// A wrapper has no media of its own, just an impression and the address of the next document in
// the chain.
std::string wrapperVast(const std::string& impression, const std::string& target)
{
    return "<VAST><Ad><Wrapper><Impression>" + impression + "</Impression><VASTAdTagURI>" + target +
           "</VASTAdTagURI></Wrapper></Ad></VAST>";
}

class VideoViewTest : public adstest::AdsFixture
{
protected:
    VideoViewTest() : cache(new svc::ContentCache("videos", 1 << 20))
    {
        // The served body is plain text and not a movie, so this default timeline supplies the
        // length. Every percentage in the tests that keep it is a share of these 4 seconds.
        media::Timeline timeline;
        timeline.duration = 4.0;
        media::SetDefaultTimeline(timeline);
        fake.server().route("GET", "/v.mp4", std::vector<LoopbackReply>{LoopbackReply::text(200, "video bytes")});
    }
    ~VideoViewTest() override
    {
        // The views go before the timelines and the scripts they may still be using. Detaching
        // happens after every test, though a single test here attaches the scripts.
        views.clear();
        media::ClearTimelines();
        webpage::WebViewScripts::Detach();
    }

    // The views share one listener and one cache and live until the fixture ends, so the reference
    // holds while more views are made.
    VideoView& make()
    {
        views.push_back(new VideoView(&listener, cache.get()));
        return *views.back();
    }
    static svc::ads::View::Parameters ad(const std::string& contentType, const std::string& content)
    {
        return {{"type", "ad"}, {"adType", "interstitial"}, {"contentType", contentType}, {"content", content}};
    }
    // The count is the total of all states since the listener was last cleared, across all views.
    // A test with several views must pass the running total, not 1 each time.
    bool awaitState(size_t count)
    {
        return pumpUntil([&]() { return listener.states().size() >= count; });
    }
    // Keeps the order in which the addresses were reported, which the tests compare.
    std::vector<std::string> tracked() const
    {
        std::vector<std::string> urls;
        for (const auto& report : listener.reports)
            if (report.kind == "ThirdPartyTracking")
                urls.push_back(report.text);
        return urls;
    }
    // Shows the ready video and plays it to its end.
    void playThrough(VideoView& view)
    {
        // A failed assertion here leaves this helper and not the calling test, which goes on to
        // its own checks.
        ASSERT_TRUE(view.show());
        // Six seconds go well past the end of the 4-second timeline.
        driver.Advance(6.0);
    }

    testsupport::UIDriver driver;
    adstest::RecordingViewListener listener;
    lang::Ptr<svc::ContentCache> cache;
    std::vector<lang::Ptr<VideoView>> views;
};

TEST_F(VideoViewTest, ADirectVideoIsDownloadedThenPlaysWithItsTrackingLinks)
{
    svc::ads::View::Parameters params = ad("video", fake.url("/v.mp4"));
    // The links are a JSON object from event name to a list of addresses. All addresses of an
    // event fire, in list order, and events without an entry report nothing.
    params["trackingLinks"] = "{\"start\":[\"http://t.test/s1\",\"http://t.test/s2\"],\"complete\":[\"http://t.test/c\"]}";
    params["link"] = "http://land.test/";
    VideoView& view = make();
    view.load(params);
    EXPECT_TRUE(view.isLoading());
    // Until the download is done the view refuses to show.
    EXPECT_FALSE(view.show());
    ASSERT_TRUE(awaitState(1));
    EXPECT_EQ(listener.states(), (std::vector<Ads::State>{Ads::Ready}));
    EXPECT_EQ(fake.requestsTo("/v.mp4").size(), 1u);
    playThrough(view);
    EXPECT_EQ(tracked(), (std::vector<std::string>{"http://t.test/s1", "http://t.test/s2", "http://t.test/c"}));
    EXPECT_EQ(listener.states(), (std::vector<Ads::State>{Ads::Ready, Ads::Shown, Ads::Hidden}));
    // No "videoCompletePercentage", "rewardable" or empty link: the properties stay as they were.
    EXPECT_EQ(view.player()->controller().videoCompletionThreshold(), 96.0f);
}

TEST_F(VideoViewTest, AVideoNotToBeCachedStreamsAndAnEmptyLinkDisablesTheLinkButton)
{
    svc::ads::View::Parameters params = ad("video", "http://stream.test/v.mp4");
    // With caching off there is nothing to wait for: Ready arrives within load(), so the test does
    // not pump events.
    params["cacheable"] = "false";
    params["uiProperties"] = "{\"minViewTimeSeconds\":2}";
    VideoView& view = make();
    view.load(params);
    EXPECT_EQ(listener.states(), (std::vector<Ads::State>{Ads::Ready}));
    EXPECT_EQ(view.player()->controller().videoCompletionThreshold(), -1.0f);
    ASSERT_TRUE(view.show());
    svc::ads::AdsVideoOverlay* overlay = view.player()->controller().overlay();
    ASSERT_NE(overlay, nullptr);
    // No link was given, so the button is hidden. The skip countdown below is the 2 from
    // minViewTimeSeconds.
    EXPECT_TRUE(overlay->linkButton().IsHidden());
    EXPECT_FALSE(overlay->skipIsClose());
    EXPECT_EQ(overlay->skipCountdownSecs(), 2);

    VideoView& local = make();
    // A file address is not streamed even with caching off; the view becomes Unavailable. The
    // check uses back() because the first view's states are still in the list.
    svc::ads::View::Parameters file = ad("video", "file:///etc/passwd");
    file["cacheable"] = "false";
    local.load(file);
    EXPECT_EQ(listener.states().back(), Ads::Unavailable);
}

TEST_F(VideoViewTest, AWrapperChainIsFollowedAndEveryImpressionFires)
{
    fake.server().route("GET", "/u1", std::vector<LoopbackReply>{LoopbackReply::text(200,
                                          wrapperVast("http://t.test/imp1", fake.url("/u2")))});
    fake.server().route("GET", "/u2", std::vector<LoopbackReply>{LoopbackReply::text(200,
                                          inlineVast("http://t.test/imp2", fake.url("/v.mp4")))});
    VideoView& view = make();
    // The chain is this wrapper, then /u1, then /u2, whose inline ad names the video. One state
    // arrives for the whole chain, after the video is downloaded.
    view.load(ad("vast", wrapperVast("http://t.test/imp0", fake.url("/u1"))));
    ASSERT_TRUE(awaitState(1));
    EXPECT_EQ(listener.states(), (std::vector<Ads::State>{Ads::Ready}));
    EXPECT_EQ(fake.requestsTo("/u1").size(), 1u);
    EXPECT_EQ(fake.requestsTo("/u2").size(), 1u);
    // The cached file keeps the .mp4 ending of its address.
    EXPECT_NE(cache->getFilePath(fake.url("/v.mp4")).find(".mp4"), std::string::npos);
    EXPECT_TRUE(view.isCacheable());
    ASSERT_TRUE(view.show());
    // Half a second is before the first quartile at 1 s. The impressions come ahead of other
    // tracking, ordered from the outermost wrapper to the inline ad.
    driver.Advance(0.5);
    const std::vector<std::string> urls = tracked();
    ASSERT_GE(urls.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(urls.begin(), urls.begin() + 3),
              (std::vector<std::string>{"http://t.test/imp0", "http://t.test/imp1", "http://t.test/imp2"}));
}

TEST_F(VideoViewTest, LoopsLongChainsAndFailedFetchesResolveToNothing)
{
    fake.server().route("GET", "/loop1", std::vector<LoopbackReply>{LoopbackReply::text(200,
                                             wrapperVast("http://t.test/l1", fake.url("/loop2")))});
    fake.server().route("GET", "/loop2", std::vector<LoopbackReply>{LoopbackReply::text(200,
                                             wrapperVast("http://t.test/l2", fake.url("/loop1")))});
    fake.server().route("GET", "/self", std::vector<LoopbackReply>{LoopbackReply::text(200,
                                            wrapperVast("http://t.test/s", fake.url("/self")))});
    fake.server().route("GET", "/deep", [this](const testsupport::RecordedRequest& request) {
        // Each answer points to the next number, so no address repeats and the depth limit alone
        // can end the chain. For "n=0" the digits after = give 0 and the next address is /deep?1.
        // That query has no =, so find gives npos, npos + 1 wraps to 0, and the whole "1" is read,
        // leading to /deep?2.
        const std::string n = request.query.empty() ? "0" : request.query;
        return LoopbackReply::text(200, wrapperVast("http://t.test/d", fake.url("/deep?" + std::to_string(std::stoi(n.substr(n.find('=') + 1)) + 1))));
    });
    fake.server().route("GET", "/notxml", std::vector<LoopbackReply>{LoopbackReply::text(200, "{not xml")});
    struct Case
    {
        std::string first;
        std::string message;
    };
    // Each case enters through a wrapper that is handed over directly, so the address given here
    // is the first one to be followed. The message is what the log must hold afterwards.
    const std::vector<Case> cases = {
        {fake.url("/loop1"), "Duplicate URIs found - possible loop detected"},
        {fake.url("/self"), "Duplicate URIs found - possible loop detected"},
        {fake.url("/deep?n=0"), "Too many VAST wrappers"},
        {fake.url("/missing"), "Failed to get video URI: 404 Not Found"},
        {fake.url("/notxml"), "No MediaFile provided"},
        {"file:///etc/passwd", "Only http and https wrapper URIs are fetched"},
    };
    // Grows by one per case, because the listener keeps the states of the earlier views.
    size_t states = 0;
    for (const Case& c : cases)
    {
        // Cleared per case, so that a message found below cannot come from the case before.
        log.clear();
        VideoView& view = make();
        view.load(ad("vast", wrapperVast("http://t.test/w", c.first)));
        ASSERT_TRUE(awaitState(++states)) << c.first;
        EXPECT_EQ(listener.states().back(), Ads::Unavailable) << c.first;
        EXPECT_TRUE(log.contains(c.message)) << c.first;
        // The impressions collected from the wrappers on the way are dropped when the chain fails.
        EXPECT_TRUE(view.trackingLinks().empty());
    }
    EXPECT_LE(fake.requestsTo("/deep").size(), size_t(VideoView::MaxWrappers));
    // The log now holds just the last case, so this checks that the refused file address is also
    // logged as a failure to get the video.
    EXPECT_TRUE(log.contains("Failed to get video URI: "));
}

TEST_F(VideoViewTest, UnsupportedFilesAreNoMediaFileAndAFailedDownloadFiresTheErrorLinks)
{
    for (const char* type : {"video/3gpp", "video/webm"})
    {
        log.clear();
        VideoView& view = make();
        view.load(ad("vast", inlineVast("http://t.test/i", fake.url("/v.x"), type)));
        // Both types are turned down when the media file is chosen, and the result is the same
        // message as for a document without media.
        ASSERT_TRUE(pumpUntil([&]() { return log.contains("No MediaFile provided"); })) << type;
    }
    ASSERT_TRUE(awaitState(2));
    EXPECT_EQ(listener.states(), (std::vector<Ads::State>{Ads::Unavailable, Ads::Unavailable}));
    // No address fires here, although the document carries an Error address. The failed download
    // below does fire its error link.
    EXPECT_TRUE(tracked().empty());

    svc::ads::View::Parameters params = ad("video", fake.url("/gone.mp4"));
    // The 7 is not a string, so the parser logs an error, but the Error list beside it is still
    // used.
    params["trackingLinks"] = "{\"Error\":[\"http://t.test/error\"],\"start\":[7]}";
    VideoView& view = make();
    view.load(params);
    EXPECT_TRUE(log.contains("Error parsing tracking links"));
    ASSERT_TRUE(awaitState(3));
    EXPECT_EQ(listener.states().back(), Ads::Unavailable);
    EXPECT_EQ(tracked(), (std::vector<std::string>{"http://t.test/error"}));
}

TEST_F(VideoViewTest, AStreamingDeliveryIsNotDownloaded)
{
    VideoView& view = make();
    // No "cacheable" parameter is set; the delivery attribute alone turns caching off, and the
    // view is Ready without a download.
    view.load(ad("vast", inlineVast("http://t.test/i", "http://stream.test/live.mp4", "video/mp4", "streaming")));
    ASSERT_TRUE(awaitState(1));
    EXPECT_EQ(listener.states(), (std::vector<Ads::State>{Ads::Ready}));
    EXPECT_FALSE(view.isCacheable());
    ASSERT_TRUE(view.show());
    EXPECT_EQ(listener.states().back(), Ads::Shown);
}

// A video not to be cached is fetched only when it is shown, and plays while it arrives: every
// event's tracking URL once and completion at 100. A server that stops part of the way fails the
// video where its frames end: "Error", and the completion there.
TEST_F(VideoViewTest, AStreamedVideoIsFetchedAtShowAndPlaysAsItArrivesOrFailsWhereItsServerStopped)
{
    // The fixture's default timeline is removed, so that the length and the frames come from the
    // clip written below.
    media::ClearTimelines();
    std::vector<uint8_t> clip;
    std::string error;
    ASSERT_TRUE(videowriter::WriteNumberedVideo(videowriter::NumberedVideoOf(4.0, 64, 48), clip, error)) << error;
    // The body held back from the frame at 2.2 s on.
    const uint64_t cut = media::ReadMovieFile(media::MakeMemorySource("clip", clip))->video->samples.at(55).offset;
    // "skip" has a link as well, so a skip reported by mistake would show up in the tracked list.
    const std::vector<std::string> names = {"Impression", "start", "firstQuartile", "midpoint", "thirdQuartile",
                                            "complete", "skip", "Error"};
    std::string links;
    for (const std::string& name : names)
        links += (links.empty() ? "{\"" : ",\"") + name + "\":[\"http://t.test/" + name + "\"]";
    links += "}";
    struct Case
    {
        const char* what;
        bool stops;
        std::vector<std::string> tracked;
        int completion;
    };
    // Playable data ends at 2.2 s of 4 s, which is 55 percent. That is past the midpoint at 2 s
    // and short of the third quartile at 3 s, hence the shorter list ending in "Error".
    for (const Case& c : {Case{"whole", false, {"Impression", "start", "firstQuartile", "midpoint", "thirdQuartile", "complete"}, 100},
                          Case{"stopped", true, {"Impression", "start", "firstQuartile", "midpoint", "Error"}, 55}})
    {
        // Each case has its own server, so its request count starts at zero and stopping it leaves
        // the fixture's server running.
        testsupport::LoopbackServer streamer;
        LoopbackReply reply = LoopbackReply::text(200, std::string(clip.begin(), clip.end()));
        reply.contentType = "video/mp4";
        // The reply is held at the cut and not ended, so the player cannot yet tell a slow server
        // from a stopped one.
        if (c.stops)
            reply.heldAfter(size_t(cut));
        streamer.route("GET", "/ad.mp4", {reply});
        listener.reports.clear();
        svc::ads::View::Parameters params = ad("video", streamer.url("/ad.mp4"));
        params["cacheable"] = "false";
        params["trackingLinks"] = links;
        VideoView& view = make();
        view.load(params);
        EXPECT_EQ(listener.states(), (std::vector<Ads::State>{Ads::Ready})) << c.what;
        EXPECT_EQ(streamer.requestCount(), 0u) << c.what << ": not fetched before it is shown";

        ASSERT_TRUE(view.show());
        svc::ads::VTRVideoPlayerController& controller = view.player()->controller();
        // Advancing by zero gives the driver a turn without moving the playback time, so nothing
        // plays while the data arrives. The stream is read after the Ready check, since there may
        // be no player, and so no stream, before that. 2.1 s lies just under the 2.2 s that can
        // arrive in the stopped case.
        ASSERT_TRUE(pumpUntil([&]() {
            driver.Advance(0.0);
            const media::Player* player = controller.player();
            const media::StreamedMovie* stream = player != nullptr ? player->GetCurrentItem().GetAsset().GetStream() : nullptr;
            return controller.loadState() == svc::ads::VTRVideoPlayerController::Ready &&
                   (c.stops ? stream->PlayableSeconds() > 2.1 : stream->IsWhole());
        })) << c.what;
        EXPECT_EQ(streamer.requestCount(), 1u) << c.what;
        // The whole clip finishes here. The stopped one plays up to its last frame and waits for
        // more.
        driver.Advance(6.0);
        if (c.stops)
        {
            // Ends the held reply, which turns the wait into a failure and lets the view hide.
            streamer.stop();
            ASSERT_TRUE(pumpUntil([&]() {
                driver.Advance(0.0);
                return listener.states().back() == Ads::Hidden;
            })) << c.what;
        }
        std::vector<std::string> expected;
        for (const std::string& name : c.tracked)
            expected.push_back("http://t.test/" + name);
        EXPECT_EQ(tracked(), expected) << c.what;
        EXPECT_EQ(listener.states(), (std::vector<Ads::State>{Ads::Ready, Ads::Shown, Ads::Hidden})) << c.what;
        // Stays -1 if no completion is reported, so a missing report fails the check as well.
        int completion = -1;
        for (const auto& report : listener.reports)
            if (report.kind == "VideoCompleted")
                completion = report.number;
        EXPECT_EQ(completion, c.completion) << c.what;
    }
}

TEST_F(VideoViewTest, ADisplayLimitOfOneUnloadsAfterTheVideoAndALinkClickTracksFirst)
{
    svc::ads::View::Parameters params = ad("video", "http://stream.test/v.mp4");
    params["cacheable"] = "false";
    params["adDisplayTimes"] = "1";
    params["link"] = "http://land.test/";
    params["linkEmbeddable"] = "true";
    params["trackingLinks"] = "{\"ClickTracking\":[\"http://t.test/click\"]}";
    VideoView& view = make();
    view.load(params);
    ASSERT_TRUE(view.show());
    driver.Advance(1.0);
    // The view refuses to hide a video interstitial while it plays.
    EXPECT_FALSE(view.hide());
    // Leaves just the reports of the click, whose order is checked: the tracking address, the
    // click, then the opened link.
    listener.reports.clear();
    view.player()->controller().overlay()->linkButton().SendActions(uikit::kControlEventTouchUpInside);
    ASSERT_EQ(listener.reports.size(), 3u);
    EXPECT_EQ(listener.reports[0].kind, "ThirdPartyTracking");
    EXPECT_EQ(listener.reports[1].kind, "VideoClicked");
    // One of 4 seconds has played, so the click is reported at 25 percent.
    EXPECT_EQ(listener.reports[1].number, 25);
    EXPECT_EQ(listener.reports[2].kind, "OpenUrl");
    EXPECT_EQ(listener.reports[2].text, "http://land.test/");
    // The click did not end the video; it plays out its remaining 3 seconds. Hiding then uses up
    // the single display, and the next show is refused.
    driver.Advance(6.0);
    EXPECT_EQ(listener.states().back(), Ads::Hidden);
    EXPECT_FALSE(view.show());
}

TEST_F(VideoViewTest, AnMraidEndCardIsWrappedAndReadyWaitsForIt)
{
    // Has to come before the view is loaded, so that the end card's web view gets the scripts when
    // it is created.
    webpage::WebViewScripts::AttachToNewWebViews();
    svc::ads::View::Parameters params = ad("video", "http://stream.test/v.mp4");
    params["cacheable"] = "false";
    params["landingPage"] = "<div>card</div>";
    params["richMediaStandard"] = "mraid";
    VideoView& view = make();
    view.load(params);
    // A streamed video alone would be Ready by now. With a landing page the view waits until the
    // card's page has finished.
    EXPECT_TRUE(listener.states().empty());
    svc::ads::VTRWebViewController* card = view.player()->controller().endCard();
    ASSERT_NE(card, nullptr);
    // The card sits directly between the body tags, without a table around it.
    EXPECT_NE(card->webView().GetLoads().back().html.find("<body><div>card</div></body>"), std::string::npos);
    card->webView().FinishLoad();
    EXPECT_EQ(listener.states(), (std::vector<Ads::State>{Ads::Ready}));
}

}
