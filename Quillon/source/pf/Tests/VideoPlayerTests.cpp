/*
 * Plays the part of the platform's movie player for pf::VideoPlayer and compares the listener's
 * events as one list of text. The usual course is play(), which makes a movie, then startMovie(),
 * which makes it ready, then AdvanceTime() or Finish() to end it; the player then loads the next
 * item, which is a new movie. Two clocks are at work: process() moves time-outs, button hiding and
 * cue point ticks, while AdvanceTime() moves the position in the movie. Neither moves the other.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/MediaPlayer/MoviePlayer.h"
#include "Platform/UIKit/Bundle.h"
#include "Quillon/source/lang/EventPump.h"
#include "Quillon/source/pf/QLVideoPlayerDelegate.h"
#include "Quillon/source/pf/VideoPlayer.h"
#include "TestSupport/TempDirectory.h"
#include "TestSupport/UIDriver/UIDriver.h"

namespace {

using Events = std::vector<std::string>;

// %g drops trailing zeros, so 10.0 is logged as "10" and the expected events stay short.
std::string seconds(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The newest movie, which is the one for the current item. It needs a play() before it, since
// back() on an empty list is undefined, and should be called afresh after an item ends instead of
// keeping the reference.
mediaplayer::MoviePlayer& currentMovie()
{
    return *mediaplayer::MoviePlayer::GetAllPlayers().back();
}

// The movie becomes ready, plays and the pump handles the playing state.
void startMovie(double duration)
{
    currentMovie().SetDuration(duration);
    currentMovie().SetLoadState(mediaplayer::kLoadStatePlayable | mediaplayer::kLoadStatePlaythroughOK);
    lang::event::process(0.0f);
}

}

struct VideoLog : pf::VideoPlayerListener
{
    void onVideoLoading(pf::VideoPlayer*, const pf::VideoPlayerPlayListItem& item) override { add("loading " + item.url); }
    void onVideoStarted(pf::VideoPlayer*, const pf::VideoPlayerPlayListItem& item) override { add("started " + item.url); }
    void onVideoClosed(pf::VideoPlayer*) override { add("closed"); }
    void onVideoPaused(pf::VideoPlayer*, float at) override { add("paused " + seconds(at)); }
    void onVideoResumed(pf::VideoPlayer*, float at) override { add("resumed " + seconds(at)); }
    void onVideoFinished(pf::VideoPlayer*, const pf::VideoPlayerPlayListItem& item, int reason, float at,
                         float duration) override
    {
        add("finished " + item.url + " " + std::to_string(reason) + " " + seconds(at) + "/" + seconds(duration));
    }
    void onPlayListFinished(pf::VideoPlayer*, const std::vector<pf::VideoPlayerPlayListItem>& list) override
    {
        add("list finished " + std::to_string(list.size()));
    }
    void onExtraButtonPressed(pf::VideoPlayer*, const std::string& identifier) override { add("button " + identifier); }
    // One entry per call, with the names joined, so the log shows which cue points arrived
    // together.
    void onCuePointsReached(pf::VideoPlayer*, const std::vector<CuePoint>& cuePoints) override
    {
        std::string names;
        for (const CuePoint& cuePoint : cuePoints)
            names += " " + cuePoint.name;
        add("cues" + names);
    }

    void add(const std::string& event) { events.push_back(event); }
    Events events;
};

class PfVideoPlayer : public ::testing::Test
{
protected:
    // Runs after the test's own player is gone but before driver and log are destroyed, so
    // whatever the pump still holds can be released while the screen exists.
    ~PfVideoPlayer() override
    {
        // Let the players and controllers handed to the pump go.
        lang::event::process(0.0f);
    }

    testsupport::UIDriver driver;
    VideoLog log;
};

TEST_F(PfVideoPlayer, APlayListGoesOnPastAFailureAndEnds)
{
    pf::VideoPlayer player;
    player.addListener(&log);
    // Added twice on purpose: each event below still appears once.
    player.addListener(&log);
    EXPECT_FALSE(player.isPaused());
    // The second member chooses the controls: 2 gives the full screen style and 0 none, as the
    // checks on the first two items show.
    player.setPlayList({{"http://v/a.mp4", 2, 0.0f}, {"http://v/b.mp4", 0, 0.0f}, {"http://v/c.mp4", 2, 0.0f}});
    player.play();
    EXPECT_EQ(currentMovie().GetControlStyle(), mediaplayer::kControlStyleFullscreen);
    startMovie(10.0);
    currentMovie().AdvanceTime(10.0);
    EXPECT_EQ(currentMovie().GetControlStyle(), mediaplayer::kControlStyleNone);
    const mediaplayer::PlaybackError decodeError{"OtherDomain", 7};
    // The second movie fails before it was ready, so it has no "started" and ends with reason 6 at
    // 0/0. The list still goes on to the third item.
    currentMovie().Finish(mediaplayer::kFinishReasonPlaybackError, &decodeError);
    startMovie(4.0);
    // Going 5 s into a 4 s movie stops at its end, so the event says 4/4.
    currentMovie().AdvanceTime(5.0);
    EXPECT_EQ(log.events, (Events{"loading http://v/a.mp4", "started http://v/a.mp4", "resumed 0",
                                  "finished http://v/a.mp4 0 10/10", "loading http://v/b.mp4",
                                  "finished http://v/b.mp4 6 0/0", "loading http://v/c.mp4", "started http://v/c.mp4",
                                  "resumed 0", "finished http://v/c.mp4 0 4/4", "list finished 3"}));
    EXPECT_EQ(player.getController(), nullptr);
}

TEST_F(PfVideoPlayer, LoopingStartsTheFirstItemAgain)
{
    pf::VideoPlayer player;
    player.addListener(&log);
    player.setVideo("http://v/loop.mp4", 0.0f);
    player.setLooping(true);
    player.play();
    for (int round = 0; round < 3; ++round)
    {
        startMovie(2.0);
        currentMovie().AdvanceTime(2.0);
    }
    // Three rounds give four loads: one from play() and one after each end.
    EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "loading http://v/loop.mp4"), 4);
    EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "list finished 1"), 0);
}

TEST_F(PfVideoPlayer, CuePointsPassedSinceTheLastTickArriveTogether)
{
    pf::VideoPlayer player;
    player.addListener(&log);
    // "b" stands before "a" in time, so the expected "cues b a" follows the time and not the name.
    player.setCuePoints({{"zero", "t", 0.0f}, {"b", "t", 0.15f}, {"a", "t", 0.18f}, {"late", "t", 5.0f}});
    player.setVideo("http://v/cues.mp4", 0.0f);
    player.play();
    startMovie(10.0);
    log.events.clear();
    lang::event::process(0.1f);
    // Jumps from 0 to 0.2, past both 0.15 and 0.18, so the next tick reports the two in one call.
    // The one at 5.0 is not reached.
    currentMovie().AdvanceTime(0.2);
    lang::event::process(0.1f);
    lang::event::process(0.1f);
    // Seeking back does not bring them again.
    currentMovie().SetCurrentPlaybackTime(0.0);
    lang::event::process(0.1f);
    EXPECT_EQ(log.events, (Events{"cues zero", "cues b a"}));
}

TEST_F(PfVideoPlayer, ExtraButtonsNeedTheirOwnIdentifierAndPlace)
{
    pf::VideoPlayer player;
    EXPECT_TRUE(player.addExtraButton("share", "", 0));
    EXPECT_FALSE(player.addExtraButton("share", "", 1));
    EXPECT_FALSE(player.addExtraButton("like", "", 0));
    // "like" was refused above because its place was taken, not its name, so it is still free to
    // use at place 2.
    EXPECT_TRUE(player.addExtraButton("like", "", 2));
}

TEST_F(PfVideoPlayer, AStreamThatNeverLoadsRetriesOnceThenFails)
{
    pf::VideoPlayer player;
    player.addListener(&log);
    player.setVideo("http://v/stalled.mp4", 0.0f);
    player.play();
    currentMovie().SetDuration(60.0);
    // The first attempt is given 20 s: nothing happens at 19, and the retry comes at 20.
    lang::event::process(19.0f);
    EXPECT_EQ(player.getController()->playbackRetries(), 0);
    lang::event::process(1.0f);
    EXPECT_EQ(player.getController()->playbackRetries(), 1);
    // Set again on the newest movie after the retry; this is the 60 in the final "0/60".
    currentMovie().SetDuration(60.0);
    // The second attempt is given 40 s, twice the first. The listener hears nothing of the retry
    // itself; the item fails with reason 4 when this time is up too.
    lang::event::process(39.0f);
    EXPECT_EQ(log.events, (Events{"loading http://v/stalled.mp4"}));
    lang::event::process(1.0f);
    EXPECT_EQ(log.events, (Events{"loading http://v/stalled.mp4", "finished http://v/stalled.mp4 4 0/60",
                                  "list finished 1"}));
}

TEST_F(PfVideoPlayer, PlayableButNotReadyAtTheTimeOutNeitherStartsNorRetries)
{
    pf::VideoPlayer player;
    player.addListener(&log);
    player.setVideo("http://v/slow.mp4", 0.0f);
    player.play();
    currentMovie().SetLoadState(mediaplayer::kLoadStatePlayable);
    lang::event::process(20.0f);
    // The time-out passed with the movie playable, so no retry was made, and another minute
    // changes nothing. The single player in the list confirms that no second movie was created.
    lang::event::process(60.0f);
    EXPECT_EQ(player.getController()->playbackRetries(), 0);
    EXPECT_EQ(log.events, (Events{"loading http://v/slow.mp4"}));
    EXPECT_EQ(mediaplayer::MoviePlayer::GetAllPlayers().size(), 1u);
}

TEST_F(PfVideoPlayer, NoNetworkErrorsAndUserExitsHaveTheirReasons)
{
    pf::VideoPlayer player;
    player.addListener(&log);
    player.setPlayList({{"http://v/1", 2, 0.0f}, {"http://v/2", 2, 0.0f}, {"http://v/3", 2, 0.0f}});
    player.play();
    // Not being connected gives reason 4, the same as a stream that never loads. A user exit gives
    // 2, and a playback error without details gives 6, like the error from another domain in the
    // play list test.
    const mediaplayer::PlaybackError offline{mediaplayer::kMediaPlayerErrorDomain, mediaplayer::kErrorNotConnected};
    currentMovie().Finish(mediaplayer::kFinishReasonPlaybackError, &offline);
    // Leaving one item does not end the list: the third is loaded next.
    currentMovie().Finish(mediaplayer::kFinishReasonUserExited);
    currentMovie().Finish(mediaplayer::kFinishReasonPlaybackError);
    EXPECT_EQ(log.events, (Events{"loading http://v/1", "finished http://v/1 4 0/0", "loading http://v/2",
                                  "finished http://v/2 2 0/0", "loading http://v/3", "finished http://v/3 6 0/0",
                                  "list finished 3"}));
}

TEST_F(PfVideoPlayer, ResourcesOfTheBundleAndTheStartPosition)
{
    testsupport::TempDirectory bundle;
    ASSERT_TRUE(testsupport::WriteFileText(bundle.File("intro.mp4"), "movie"));
    // The main bundle is shared by all tests, so its path is saved here and restored at the end.
    const std::string saved = uikit::Bundle::Main().GetPath();
    uikit::Bundle::Main().SetPath(bundle.Path());
    pf::VideoPlayer player;
    player.addListener(&log);
    // "file:" names are looked up in the bundle. The missing one fails within play() with reason
    // 6, and the next item is loaded at once, so the current movie is already intro.mp4.
    player.setPlayList({{"file:missing.mp4", 2, 0.0f}, {"file:intro.mp4", 2, 30.0f}});
    player.play();
    EXPECT_EQ(currentMovie().GetURL(), "file://" + bundle.File("intro.mp4"));
    EXPECT_EQ(currentMovie().GetInitialPlaybackTime(), 30.0);
    // Puts the movie at a wrong position before it is ready. Starting moves it to the item's own
    // 30 s, which "resumed 30" confirms.
    currentMovie().SetCurrentPlaybackTime(2.0);
    startMovie(100.0);
    EXPECT_EQ(currentMovie().GetCurrentPlaybackTime(), 30.0);
    EXPECT_EQ(log.events, (Events{"loading file:missing.mp4", "finished file:missing.mp4 6 0/0",
                                  "loading file:intro.mp4", "started file:intro.mp4", "resumed 30"}));
    uikit::Bundle::Main().SetPath(saved);
}

TEST_F(PfVideoPlayer, ButtonsHideAfterEightSecondsThenFiveAfterATap)
{
    pf::VideoPlayer player;
    player.addListener(&log);
    ASSERT_TRUE(player.addExtraButton("share", "", 1));
    player.setVideo("http://v/buttons.mp4", 0.0f);
    player.play();
    startMovie(100.0);
    pf::ExtraButton& button = *player.getController()->extraButtons()[0];
    EXPECT_EQ(button.GetAlpha(), 1.0);
    lang::event::process(7.0f);
    EXPECT_EQ(button.GetAlpha(), 1.0);
    // Completes the 8 s, at which the fade begins. Ten pumps of 0.05 s then give it half a second
    // to finish.
    lang::event::process(1.0f);
    for (int i = 0; i < 10; ++i)
        lang::event::process(0.05f);
    EXPECT_EQ(button.GetAlpha(), 0.0);

    player.getController()->onTap();
    // A tap brings the buttons back at once, without a fade, and starts a shorter wait of 5 s,
    // passed here as 4 and 1.
    EXPECT_EQ(button.GetAlpha(), 1.0);
    lang::event::process(4.0f);
    EXPECT_EQ(button.GetAlpha(), 1.0);
    lang::event::process(1.0f);
    for (int i = 0; i < 10; ++i)
        lang::event::process(0.05f);
    EXPECT_EQ(button.GetAlpha(), 0.0);

    // The action is sent to the button directly, so it is reported although the button is
    // invisible.
    button.SendActions(uikit::kControlEventTouchUpInside);
    player.pause();
    // The pause reaches the listener through the pump. It says 0 because the movie was not
    // advanced, although the pump has moved by more than 13 s.
    lang::event::process(0.0f);
    EXPECT_TRUE(player.isPaused());
    EXPECT_EQ(log.events.back(), "paused 0");
    EXPECT_EQ(log.events[log.events.size() - 2], "button share");
}

TEST_F(PfVideoPlayer, TheCloseButtonReportsACloseAndNoFinish)
{
    pf::VideoPlayer player;
    player.addListener(&log);
    player.setVideo("http://v/close.mp4", 0.0f);
    player.play();
    startMovie(100.0);
    player.show();
    player.getController()->closeButton().SendActions(uikit::kControlEventTouchUpInside);
    // Long enough for the closing animation to end, so a late "finished" or "list finished" would
    // show up in the log.
    lang::event::process(1.0f);
    EXPECT_EQ(log.events, (Events{"loading http://v/close.mp4", "started http://v/close.mp4", "resumed 0", "closed"}));
    // The controller outlives the close, but its movie player is let go.
    EXPECT_EQ(player.getController()->player(), nullptr);
}

// Closed, the backing keeps none of its dark colour while it shrinks away: what was under the
// video is in sight at once. Shown again, it has its colour behind the next video's loading.
TEST_F(PfVideoPlayer, AClosedVideosBackingShrinksAwayWithoutItsColour)
{
    pf::VideoPlayer player;
    player.setVideo("http://v/close.mp4", 0.0f);
    player.play();
    startMovie(100.0);
    player.show();
    // The reference is used across the close and the second show(), since the same backing view
    // serves both.
    uikit::View& backing = player.getController()->underView();
    const uikit::Color dark{0.0f, 0.1f, 0.0f, 1.0f};
    EXPECT_EQ(backing.GetBackgroundColor(), dark);
    player.getController()->closeButton().SendActions(uikit::kControlEventTouchUpInside);
    EXPECT_EQ(backing.GetBackgroundColor(), uikit::Color::Clear()) << "at the close, before any step of the shrink";
    // Still attached at this point: the colour goes first, and the view leaves when the shrink is
    // over.
    EXPECT_NE(backing.GetSuperview(), nullptr);
    // Half a second in small steps, more than the 0.3 s the shrink takes.
    for (int step = 0; step < 10; ++step)
        lang::event::process(0.05f);
    EXPECT_EQ(backing.GetSuperview(), nullptr) << "gone after its 0.3 s";
    player.show();
    EXPECT_EQ(backing.GetBackgroundColor(), dark);
}
