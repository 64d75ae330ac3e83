/*
 * Drives a ChannelVideoPlayer and checks which callbacks its listener gets, and in what order.
 * Most tests play the loading by hand: they set the movie's length and load state, move its time
 * and pump the events so that the player notices. PlayerLog turns each callback into a short line,
 * and whole lists are compared, so a missing or an extra callback fails as well. The last test
 * plays an encoded file instead and compares the mixed sound with a reference decode.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Client/channel/ChannelVideoPlayer.h"
#include "Platform/Media/AvCodecLibrary.h"
#include "Platform/MediaPlayer/MoviePlayer.h"
#include "Platform/UIKit/Bundle.h"
#include "Platform/UIKit/Image.h"
#include "Quillon/source/lang/EventPump.h"
#include "Quillon/source/pf/QLVideoPlayerDelegate.h"
#include "Quillon/source/pf/VideoPlayer.h"
#include "Quillon/source/pf/VideoPlayerExtras.h"
#include "tools/Writers/Images/ImageFileWriters.h"
#include "TestSupport/SoundCapture/MovieSoundCapture.h"
#include "TestSupport/TempDirectory.h"
#include "TestSupport/UIDriver/UIDriver.h"
#include "TestSupport/VideoFixtures/EncodedVideos.h"

using channel::ChannelVideoPlayer;
using channel::CuePointInfo;
using Events = std::vector<std::string>;

namespace channelvideoplayertest {

struct PlayerLog : channel::ChannelVideoPlayerListener
{
    void onVideoStarting() override { events.push_back("starting"); }
    void onVideoStarted() override { events.push_back("started"); }
    void onPlayerClosed() override { events.push_back("closed"); }
    void onVideoEnded(int32_t reason, float position, float duration) override
    {
        // Both times are cut to whole seconds: a 10 s movie that plays to its end logs "ended 0
        // 10/10".
        events.push_back("ended " + std::to_string(reason) + " " + std::to_string(int(position)) + "/" +
                         std::to_string(int(duration)));
    }
    void onPlaylistFinished() override { events.push_back("list finished"); }
    void onShareButtonPressed() override { events.push_back("share"); }
    void onCuePointReached(const CuePointInfo& cuePoint) override { events.push_back("cue " + cuePoint.name); }

    Events events;
};

mediaplayer::MoviePlayer& currentMovie()
{
    // Takes the last of the existing players, so a movie must have been made before: back() on an
    // empty list is undefined.
    return *mediaplayer::MoviePlayer::GetAllPlayers().back();
}

void startMovie(double duration)
{
    // Gives the movie its length and marks it as loaded, then pumps with no time passing, so that
    // waiting events are delivered but the clock stays. It belongs after start(), when there is a
    // movie to load.
    currentMovie().SetDuration(duration);
    currentMovie().SetLoadState(mediaplayer::kLoadStatePlayable | mediaplayer::kLoadStatePlaythroughOK);
    lang::event::process(0.0f);
}

void writePNG(const std::string& path, int width, int height)
{
    imagefiles::PNGFileDescription png;
    png.width = width;
    png.height = height;
    // Four bytes a pixel, all 0xff: the caller compares the size, not the picture.
    png.rows.assign(height, std::vector<uint8_t>(width * 4, 0xff));
    const std::vector<uint8_t> bytes = imagefiles::WritePNGFile(png);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(testsupport::WriteFileBytes(path, bytes.data(), bytes.size()));
}

}

using namespace channelvideoplayertest;

class ChannelVideoPlayerTest : public ::testing::Test
{
protected:
    // Delivers what is still queued while driver and log exist; the members are destroyed after
    // this body, the test's own player before it.
    ~ChannelVideoPlayerTest() override { lang::event::process(0.0f); }

    testsupport::UIDriver driver;
    PlayerLog log;
};

TEST_F(ChannelVideoPlayerTest, EveryCuePointPassedInOneCheckIsReportedInListOrder)
{
    ChannelVideoPlayer player("reeldata/images", &log, false);
    player.setCuePoints({{"START", "quartile", 0.0f}, {"Q25", "quartile", 2.5f}, {"midroll", "midroll", 2.6f},
                         {"END", "quartile", 10.0f}});
    // Starting at 3.0 puts the cue points at 0, 2.5 and 2.6 behind the first check, so all three
    // are due together. The second pump shows that none is reported twice.
    player.setVideo("http://v/cues.mp4", 3.0f);
    player.start();
    startMovie(10.0);
    lang::event::process(0.1f);
    lang::event::process(0.1f);
    EXPECT_EQ(log.events, (Events{"starting", "started", "cue START", "cue Q25", "cue midroll"}));

    log.events.clear();
    // 3.0 + 7.5 runs past the length of 10. The end is reported in place of the END cue point at
    // 10.0, which leaves no entry.
    currentMovie().AdvanceTime(7.5);
    lang::event::process(0.1f);
    EXPECT_EQ(log.events, (Events{"ended 0 10/10", "list finished"}));
}

TEST_F(ChannelVideoPlayerTest, OnlyTheShareButtonIsPassedOnAndItsPlaceIsTaken)
{
    ChannelVideoPlayer player("reeldata/images", &log, true);
    // A button needs a new id and a free place. The second call repeats the id, the third takes
    // place 1 again; both are refused, and place 2 stays free for the fourth.
    EXPECT_TRUE(player.addExtraButton("share", "reeldata/images/share_vid_player.png", 1));
    EXPECT_FALSE(player.addExtraButton("share", "reeldata/images/share_vid_player.png", 2));
    EXPECT_FALSE(player.addExtraButton("like", "", 1));
    EXPECT_TRUE(player.addExtraButton("like", "", 2));
    player.setVideo("http://v/share.mp4", 0.0f);
    player.start();
    startMovie(60.0);
    log.events.clear();
    // Presses both buttons that were accepted; the press on "like" must leave no entry.
    for (const auto& button : player.platformPlayer().getController()->extraButtons())
        button->SendActions(uikit::kControlEventTouchUpInside);
    EXPECT_EQ(log.events, (Events{"share"}));
}

TEST_F(ChannelVideoPlayerTest, TheAgeRatingLayerIsTakenFromTheImageFolder)
{
    testsupport::TempDirectory bundle;
    // The odd size of 31 by 17 can match the layer's frame only if this very file was found. The
    // layer's name brings its own leading slash, as the folder has none at its end.
    writePNG(bundle.File("reeldata/images/age_rate_12.png"), 31, 17);
    const std::string saved = uikit::Bundle::Main().GetPath();
    uikit::Bundle::Main().SetPath(bundle.Path());
    // Images are cached by name, so the cache is emptied whenever the bundle path moves; an image
    // of the other bundle could be returned otherwise.
    uikit::Image::ClearNamedCache();
    {
        // The inner block destroys the player before the bundle path is put back.
        ChannelVideoPlayer player("reeldata/images", &log, false);
        player.addExtraLayer("/age_rate_12.png", 3, 3.0f);
        player.setVideo("http://v/rated.mp4", 0.0f);
        player.start();
        startMovie(60.0);
        const auto& layers = player.platformPlayer().getController()->extraLayers();
        ASSERT_EQ(layers.size(), 1u);
        EXPECT_EQ(layers[0]->GetFrame().width, 31.0);
        EXPECT_EQ(layers[0]->GetFrame().height, 17.0);
        EXPECT_EQ(layers[0]->durationInSeconds(), 3.0f);
        player.close();
    }
    uikit::Image::ClearNamedCache();
    uikit::Bundle::Main().SetPath(saved);
}

TEST_F(ChannelVideoPlayerTest, CloseDuringPlaybackReportsNothing)
{
    ChannelVideoPlayer player("reeldata/images", &log, false);
    player.setCuePoints({{"Q50", "quartile", 30.0f}});
    player.setVideo("http://v/closed.mp4", 0.0f);
    player.start();
    startMovie(60.0);
    log.events.clear();
    player.close();
    // A second goes by so that a report merely delayed by close() would show up too.
    lang::event::process(1.0f);
    EXPECT_TRUE(log.events.empty());
}

TEST_F(ChannelVideoPlayerTest, TheCloseButtonAndFailuresReachTheListener)
{
    ChannelVideoPlayer player("reeldata/images", &log, false);
    player.setVideo("http://v/close.mp4", 0.0f);
    player.start();
    startMovie(100.0);
    player.show();
    player.platformPlayer().getController()->closeButton().SendActions(uikit::kControlEventTouchUpInside);
    lang::event::process(1.0f);
    EXPECT_EQ(log.events, (Events{"starting", "started", "closed"}));

    log.events.clear();
    player.setVideo("http://v/offline.mp4", 0.0f);
    player.start();
    // The movie fails before it was loaded, so "started" is missing and both times are 0. The list
    // still finishes, as no other video follows.
    const mediaplayer::PlaybackError offline{mediaplayer::kMediaPlayerErrorDomain, mediaplayer::kErrorNotConnected};
    currentMovie().Finish(mediaplayer::kFinishReasonPlaybackError, &offline);
    EXPECT_EQ(log.events, (Events{"starting", "ended 4 0/0", "list finished"}));
}

TEST_F(ChannelVideoPlayerTest, APlayerWithoutListenerPlaysAndReportsNothing)
{
    ChannelVideoPlayer player("reeldata/images", nullptr, false);
    player.setCuePoints({{"START", "quartile", 0.0f}});
    player.setVideo("http://v/quiet.mp4", 0.0f);
    player.start();
    startMovie(1.0);
    lang::event::process(0.1f);
    EXPECT_FALSE(player.isPaused());
    EXPECT_EQ(currentMovie().GetPlaybackState(), mediaplayer::kPlaybackStatePlaying);
    // Running to the end takes the player through its final reports as well, with no listener to
    // receive them.
    currentMovie().AdvanceTime(1.0);
    lang::event::process(0.1f);
}

// The tone's sound through the channel's player: started 1.2 s in (as the channel goes back into a
// video after a mid-roll ad), paused and resumed. The mixer gets ffmpeg's decode (every frame of it
// whole within each stretch, to the bit), within 40 ms of the player's time at the start and after
// the pause; the pause is silent.
TEST_F(ChannelVideoPlayerTest, AVideosSoundIsFfmpegsDecodeAndKeepsToThePlayersTime)
{
    ASSERT_NE(media::AvCodec(), nullptr);
    const std::string path = testsupport::EncodedVideoPath("tone");
    const std::vector<float> reference = testsupport::DecodedSound(path);
    ASSERT_EQ(reference.size(), 115200u);
    testsupport::MovieSoundCapture capture;
    ChannelVideoPlayer player("reeldata/images", &log, false);
    player.setVideo(path, 1.2f);
    player.start();
    player.show();
    // A frame of the game: its sound mixed, then the clock moved on.
    const auto run = [&](double seconds) {
        // Mixing comes before the clock moves, so each piece is stored with the time at which its
        // frame began. Rounding keeps the step count exact where the division is not: 0.5 / 0.02
        // gives 25 steps.
        for (int step = 0; step < int(std::lround(seconds / 0.02)); ++step)
        {
            capture.Mix(0.02, currentMovie().GetCurrentPlaybackTime());
            driver.Advance(0.02);
            lang::event::process(0.02f);
        }
    };
    run(0.04);
    ASSERT_EQ(currentMovie().GetPlaybackState(), mediaplayer::kPlaybackStatePlaying);
    // The number of pieces so far is the index of the next one, so these counts mark where each
    // stretch begins: playing from started, silent from paused, playing again from resumed.
    const size_t started = capture.Pieces().size();
    run(0.5);
    player.pause();
    const size_t paused = capture.Pieces().size();
    run(0.2);
    player.resume();
    const size_t resumed = capture.Pieces().size();
    run(0.4);

    EXPECT_NEAR(capture.Pieces()[started].playerTime, 1.2, 0.05);
    // 0.36 s is shorter than the 0.5 s and 0.4 s mixed after the two marks, so the comparison
    // stays inside one stretch of playing.
    for (const size_t piece : {started, resumed})
        testsupport::ExpectFfmpegsSoundInStep(capture, piece, size_t(0.36 * capture.Rate()), reference, "tone", 15);
    EXPECT_TRUE(testsupport::MixedSilence(capture, paused, resumed));
    player.close();
}
