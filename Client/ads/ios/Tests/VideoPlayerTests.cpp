// The ad video player on the virtual clock: loading and its failures,
// tracking events with quartiles, skip and completion rules, stalls, the
// end card, and a video's sound.

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Client/ads/ios/AdsVideoOverlay.h"
#include "Client/ads/ios/VTRVideoPlayerController.h"
#include "Client/ads/ios/VTRVideoPlayerView.h"
#include "Client/ads/ios/VTRWebViewController.h"
#include "Client/ads/ios/VideoPlayer.h"
#include "Platform/Media/AvCodecLibrary.h"
#include "Platform/Media/Player.h"
#include "Platform/Media/Timeline.h"
#include "Platform/Media/VideoPictures.h"
#include "Platform/UIKit/Button.h"
#include "Platform/UIKit/NotificationCenter.h"
#include "Platform/WebPage/Script/WebViewScripts.h"
#include "TestSupport/QuillonLog/LogCollector.h"
#include "TestSupport/SoundCapture/MovieSoundCapture.h"
#include "TestSupport/TempDirectory.h"
#include "TestSupport/UIDriver/UIDriver.h"
#include "TestSupport/VideoFixtures/EncodedVideos.h"
#include "tools/Writers/Video/FrameBarCode.h"
#include "tools/Writers/Video/NumberedVideo.h"

namespace {

using svc::ads::VTRVideoPlayerController;

class Heard : public svc::ads::VideoPlayer::Listener
{
public:
    void onVideoEnded(svc::ads::VideoPlayer*, bool failed, float percent) override
    {
        heard.push_back(std::string(failed ? "failed " : "ended ") + std::to_string(int(percent + 0.5f)));
    }
    void onVideoTrackEvent(svc::ads::VideoPlayer*, const std::string& name) override
    {
        heard.push_back(stamp ? name + stamp() : name);
    }
    void onCustomControlClicked(svc::ads::VideoPlayer*, const std::string& control, float percent) override
    {
        heard.push_back(control + " " + std::to_string(int(percent + 0.5f)));
    }
    void onEndCardReady(svc::ads::VideoPlayer*, bool loaded) override
    {
        heard.push_back(loaded ? "card ready" : "card failed");
    }
    void onEndCardClick(svc::ads::VideoPlayer*, const std::string& url) override { heard.push_back("card " + url); }
    void onEndCardTrackEvent(svc::ads::VideoPlayer*, const std::string& type, const std::string& id) override
    {
        heard.push_back("card track " + type + " " + id);
    }
    std::vector<std::string> heard;
    // Appended to each tracking event when set.
    std::function<std::string()> stamp;
};

class AdVideoPlayer : public ::testing::Test
{
protected:
    AdVideoPlayer() : player(new svc::ads::VideoPlayer())
    {
        player->setListener(&listener);
        media::Timeline timeline;
        timeline.duration = 20.0;
        media::SetDefaultTimeline(timeline);
    }
    ~AdVideoPlayer() override
    {
        player = nullptr;
        media::ClearTimelines();
        webpage::WebViewScripts::Detach();
    }

    VTRVideoPlayerController& controller() { return player->controller(); }
    // Loads the video, shows it and plays it for that long.
    void playFor(double seconds, const std::string& properties = "")
    {
        player->setMode(2, properties);
        ASSERT_TRUE(player->load("http://v.test/ad.mp4"));
        driver.Advance(0.01);
        player->show();
        driver.Advance(seconds);
    }
    void skip() { controller().overlay()->skipButton().SendActions(uikit::kControlEventTouchUpInside); }

    testsupport::UIDriver driver;
    testsupport::LogCollector log;
    Heard listener;
    lang::Ptr<svc::ads::VideoPlayer> player;
};

TEST_F(AdVideoPlayer, LoadingIsRefusedWhileItRunsAndAcceptedAgainAfterAFailure)
{
    EXPECT_FALSE(player->load("no scheme.mp4"));
    EXPECT_TRUE(log.contains("Failed to create an NSURL for the given resource"));
    player->show();
    EXPECT_TRUE(log.contains("Show without load"));
    EXPECT_EQ(driver.GetRootController().GetPresentedViewController(), nullptr);

    media::Timeline never;
    never.readySeconds = -1.0;
    media::SetTimeline("http://v.test/never.mp4", never);
    EXPECT_TRUE(player->load("http://v.test/never.mp4"));
    EXPECT_FALSE(player->load("http://v.test/ad.mp4"));
    driver.Advance(9.9);
    EXPECT_EQ(controller().loadState(), VTRVideoPlayerController::Loading);
    driver.Advance(0.2);
    EXPECT_EQ(controller().loadState(), VTRVideoPlayerController::Failed);
    EXPECT_TRUE(player->load("http://v.test/ad.mp4"));
    driver.Advance(0.1);
    EXPECT_EQ(controller().loadState(), VTRVideoPlayerController::Ready);
    EXPECT_FALSE(player->load("http://v.test/ad.mp4"));
    EXPECT_TRUE(listener.heard.empty());

    // A file path plays as a file URL; one nothing can play fails its load.
    media::ClearTimelines();
    lang::Ptr<svc::ads::VideoPlayer> other = new svc::ads::VideoPlayer();
    EXPECT_TRUE(other->load("/var/cache/ad.mp4"));
    driver.Advance(0.1);
    EXPECT_EQ(other->controller().loadState(), VTRVideoPlayerController::Failed);
}

// A video file cut short in its frames plays the frames it has, then fails as an item that fails
// to play to its end: "Error", and the end reported as failed where it stopped.
TEST_F(AdVideoPlayer, AFileCutShortInItsFramesPlaysUpToTheCutAndEndsInError)
{
    media::ClearTimelines();
    videofiles::NumberedVideo video = videofiles::NumberedVideoOf(4.0, 320, 180);
    video.file.framesPerChunk = 30;
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(videofiles::WriteNumberedVideo(video, bytes, error)) << error;
    // The third chunk's offset: the file ends where it begins, 60 frames (2.4 s) in.
    size_t offsets = 0;
    for (size_t i = 0; i + 4 <= bytes.size() && offsets == 0; ++i)
        if (std::memcmp(&bytes[i], "stco", 4) == 0)
            offsets = i + 12;
    ASSERT_NE(offsets, 0u);
    const size_t at = offsets + 8;
    const size_t cut = size_t(bytes[at]) << 24 | size_t(bytes[at + 1]) << 16 | size_t(bytes[at + 2]) << 8 | bytes[at + 3];
    bytes.resize(cut);
    testsupport::TempDirectory folder;
    const std::string path = folder.File("cut.mp4");
    ASSERT_TRUE(testsupport::WriteFileBytes(path, bytes.data(), bytes.size()));
    player->setMode(2, "");
    ASSERT_TRUE(player->load(path));
    driver.Advance(0.01);
    player->show();
    driver.Advance(2.3);
    media::PlayerLayer& layer = controller().playerView().playerLayer();
    layer.UpdateContents();
    EXPECT_NE(layer.GetContents(), nullptr) << "its frames shown";
    driver.Advance(1.0);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"Impression", "start", "firstQuartile", "midpoint", "Error", "failed 60"}));
}

// Another encoder's High stream with B-frames plays in the ad's player layer frame by frame to its
// end: at each frame's time the layer shows that frame (read from its pixels), the last included.
TEST_F(AdVideoPlayer, AHighStreamWithBFramesShowsEachFrameAtItsTimeToTheEnd)
{
    media::ClearTimelines();
    player->setMode(2, "");
    ASSERT_TRUE(player->load(testsupport::EncodedVideoPath("high-bframes")));
    driver.Advance(0.01);
    player->show();
    media::PlayerLayer& layer = controller().playerView().playerLayer();
    std::vector<int> shown;
    // Halfway through each frame's 40 ms.
    driver.Advance(0.01);
    for (int frame = 0; frame < 40; ++frame)
    {
        layer.UpdateContents();
        const std::shared_ptr<const uikit::LayerImage> picture = layer.GetContents();
        ASSERT_NE(picture, nullptr) << "frame " << frame;
        std::vector<uint8_t> bgra;
        media::ShownPixels(*picture, bgra);
        shown.push_back(videofiles::ReadPictureBarCode(bgra.data(), picture->width, picture->height));
        driver.Advance(0.04);
    }
    std::vector<int> expected(40);
    for (int frame = 0; frame < 40; ++frame)
        expected[size_t(frame)] = frame;
    EXPECT_EQ(shown, expected);
    driver.Advance(0.5);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"Impression", "start", "firstQuartile", "midpoint", "thirdQuartile",
                                                        "complete", "ended 100"}));
}

TEST_F(AdVideoPlayer, ASkipHalfWaySendsSkipOnly)
{
    playFor(10.0);
    EXPECT_EQ(controller().overlay()->progressView().GetSuperview(), controller().overlay());
    skip();
    driver.Advance(1.0);
    EXPECT_EQ(listener.heard,
              (std::vector<std::string>{"Impression", "start", "firstQuartile", "midpoint", "skip", "ended 50"}));
    EXPECT_EQ(driver.GetRootController().GetPresentedViewController(), nullptr);
    EXPECT_EQ(controller().loadState(), VTRVideoPlayerController::Idle);
}

// Progress is updated each second of playback. A quartile passed is never lost: an update that
// finds several passed since the one before sends each of them, in order, and the last one may come
// with the update at the end.
TEST_F(AdVideoPlayer, AVideoPlayedToTheEndCompletesWithEveryQuartileOnceAlsoWhenOneUpdatePassesSeveral)
{
    struct Case
    {
        double seconds;
        std::vector<std::string> heard;
    };
    const std::vector<Case> cases = {
        {2.0, {"firstQuartile@1", "midpoint@1", "thirdQuartile@2", "complete@2"}},
        {3.0, {"firstQuartile@1", "midpoint@2", "thirdQuartile@3", "complete@3"}},
        {4.0, {"firstQuartile@1", "midpoint@2", "thirdQuartile@3", "complete@4"}},
        {5.0, {"firstQuartile@2", "midpoint@3", "thirdQuartile@4", "complete@5"}},
    };
    listener.stamp = [this]() { return "@" + std::to_string(std::lround(controller().player()->GetCurrentTime())); };
    for (const Case& c : cases)
    {
        media::Timeline clip;
        clip.duration = c.seconds;
        media::SetDefaultTimeline(clip);
        listener.heard.clear();
        playFor(c.seconds + 1.0);
        std::vector<std::string> expected = {"Impression@0", "start@0"};
        expected.insert(expected.end(), c.heard.begin(), c.heard.end());
        expected.push_back("ended 100");
        EXPECT_EQ(listener.heard, expected) << c.seconds << " s";
    }
}

TEST_F(AdVideoPlayer, AnOwnThresholdCompletesASkipWithoutTheEndCard)
{
    webpage::WebViewScripts::AttachToNewWebViews();
    player->setMode(2, "{\"videoCompletePercentage\":80}");
    player->loadEndCard("<p>card</p>", "mraid");
    controller().endCard()->webView().FinishLoad();
    playFor(17.0, "{\"videoCompletePercentage\":80}");
    EXPECT_EQ(controller().videoCompletionThreshold(), 80.0f);
    skip();
    driver.Advance(1.0);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"card ready", "Impression", "start", "firstQuartile", "midpoint",
                                                        "thirdQuartile", "skip", "complete", "ended 85"}));
}

TEST_F(AdVideoPlayer, AStallOffersTheSkipButtonAtOnce)
{
    media::Timeline stalling;
    stalling.duration = 30.0;
    stalling.stallAt = 2.0;
    media::SetDefaultTimeline(stalling);
    playFor(1.0, "{\"userClosable\":false}");
    EXPECT_TRUE(controller().overlay()->skipButton().IsHidden());
    driver.Advance(1.5);
    EXPECT_FALSE(controller().overlay()->skipButton().IsHidden());
    // The link reports its tap and playback goes on.
    controller().overlay()->linkButton().SendActions(uikit::kControlEventTouchUpInside);
    EXPECT_EQ(listener.heard.back(), "link 7");
}

TEST_F(AdVideoPlayer, ALoadedEndCardFollowsACompletedVideoAndItsClosingEndsTheVideo)
{
    webpage::WebViewScripts::AttachToNewWebViews();
    player->loadEndCard("<p>card</p>", "mraid");
    svc::ads::VTRWebViewController* card = controller().endCard();
    ASSERT_NE(card, nullptr);
    card->webView().FinishLoad();
    playFor(21.0);
    EXPECT_EQ(driver.GetRootController().GetPresentedViewController(), &controller());
    EXPECT_EQ(controller().GetPresentedViewController(), card);
    EXPECT_TRUE(controller().playerView().IsHidden());
    // The card's page opens its address on a tap.
    ASSERT_TRUE(driver.Tap(card->webView()));
    card->webView().EvaluateScript("mraid.open('http://land.test/card');");
    ASSERT_NE(card->closeButton(), nullptr);
    driver.Tap(*card->closeButton());
    driver.Advance(1.0);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"card ready", "Impression", "start", "firstQuartile", "midpoint",
                                                        "thirdQuartile", "complete", "card http://land.test/card",
                                                        "ended 100"}));
    EXPECT_EQ(driver.GetRootController().GetPresentedViewController(), nullptr);
}

TEST_F(AdVideoPlayer, AFailedEndCardIsNeverShownAndAFailureWhileShownEndsInError)
{
    webpage::WebViewScripts::AttachToNewWebViews();
    player->loadEndCard("http://cards.test/x.html", "html");
    controller().endCard()->webView().FailLoad({webview::kURLErrorDomain, -1009, "offline"});
    media::Timeline failing;
    failing.duration = 20.0;
    failing.failAt = 3.0;
    media::SetDefaultTimeline(failing);
    playFor(5.0);
    driver.Advance(1.0);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"card failed", "Impression", "start", "Error", "failed 15"}));
}

TEST_F(AdVideoPlayer, ShownWhileLoadingItPlaysOnceReady)
{
    media::Timeline slow;
    slow.duration = 8.0;
    slow.readySeconds = 3.0;
    media::SetDefaultTimeline(slow);
    player->setMode(2, "");
    ASSERT_TRUE(player->load("http://v.test/ad.mp4"));
    player->show();
    EXPECT_TRUE(controller().spinner().IsAnimating());
    driver.Advance(2.0);
    EXPECT_TRUE(listener.heard.empty());
    driver.Advance(1.5);
    EXPECT_FALSE(controller().spinner().IsAnimating());
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"Impression", "start"}));
    driver.Advance(10.0);
    EXPECT_EQ(listener.heard.back(), "ended 100");
}

// The tone's sound through the ad's player: the mixer gets ffmpeg's decode (every frame of it whole
// within each stretch, to the bit) and it lies within 40 ms of the player's time as the video starts,
// after a pause (the application resigning active, then coming back) and after a seek; the pause is
// silent.
TEST_F(AdVideoPlayer, TheVideosSoundIsFfmpegsDecodeAndKeepsToThePlayersTime)
{
    ASSERT_NE(media::AvCodec(), nullptr);
    media::ClearTimelines();
    const std::string path = testsupport::EncodedVideoPath("tone");
    const std::vector<float> reference = testsupport::DecodedSound(path);
    ASSERT_EQ(reference.size(), 115200u);
    testsupport::MovieSoundCapture capture;
    player->setMode(2, "");
    ASSERT_TRUE(player->load(path));
    driver.Advance(0.01);
    player->show();
    // A frame of the game: its sound mixed, then the clock moved on.
    const auto run = [&](double seconds) {
        for (int step = 0; step < int(std::lround(seconds / 0.02)); ++step)
        {
            capture.Mix(0.02, controller().player() != nullptr ? controller().player()->GetCurrentTime() : 0.0);
            driver.Advance(0.02);
        }
    };
    run(0.5);
    uikit::NotificationCenter::Default().Post(uikit::kApplicationWillResignActiveNotification, nullptr);
    const size_t paused = capture.Pieces().size();
    run(0.2);
    uikit::NotificationCenter::Default().Post(uikit::kApplicationDidBecomeActiveNotification, nullptr);
    const size_t resumed = capture.Pieces().size();
    run(0.4);
    ASSERT_NE(controller().player(), nullptr);
    controller().player()->SeekToTime(1.5);
    const size_t moved = capture.Pieces().size();
    run(0.6);

    for (const size_t piece : {size_t(0), resumed, moved})
        testsupport::ExpectFfmpegsSoundInStep(capture, piece, size_t(0.36 * capture.Rate()), reference, "tone", 15);
    EXPECT_TRUE(testsupport::MixedSilence(capture, paused, resumed));
}
}
