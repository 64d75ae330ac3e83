// Playback of scripted timelines on the run loop's clock: asset values,
// item status, the player's rate and time, periodic observers, stalls, the
// end and failures.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Media/Player.h"
#include "Platform/Media/PlayerItem.h"
#include "Platform/Media/PlayerLayer.h"
#include "Platform/Media/Timeline.h"
#include "Platform/Media/URLAsset.h"
#include "Platform/UIKit/NotificationCenter.h"
#include "Platform/UIKit/View.h"
#include "TestSupport/UIDriver/UIDriver.h"

namespace
{
class MediaTest : public ::testing::Test
{
protected:
    ~MediaTest() override
    {
        media::ClearTimelines();
        uikit::NotificationCenter::Default().RemoveObserver(this);
    }

    // The player of a URL whose item is ready, with its events written down.
    std::unique_ptr<media::Player> playerOf(const std::string& url)
    {
        auto asset = std::make_shared<media::URLAsset>(url);
        auto item = std::make_shared<media::PlayerItem>(asset);
        auto player = std::make_unique<media::Player>(item);
        media::Player* raw = player.get();
        player->SetRateObserver([this, raw]() { events.push_back("rate " + std::to_string(int(raw->GetRate()))); });
        player->AddPeriodicTimeObserver(1.0, [this](double t) { events.push_back("tick " + std::to_string(int(t))); });
        uikit::NotificationCenter& center = uikit::NotificationCenter::Default();
        center.AddObserver(this, media::kPlayerItemDidPlayToEndTimeNotification,
                           [this](const uikit::Notification&) { events.push_back("end"); }, item.get());
        center.AddObserver(this, media::kPlayerItemFailedToPlayToEndTimeNotification,
                           [this](const uikit::Notification& n) { events.push_back("failed " + n.userInfo.at("error")); },
                           item.get());
        return player;
    }

    testsupport::UIDriver driver;
    std::vector<std::string> events;
};

TEST_F(MediaTest, AssetsLoadTheirValuesOnTheClockAndUnscriptedOnesCannotPlay)
{
    media::Timeline slow;
    slow.loadSeconds = 2.0;
    media::SetTimeline("http://v.test/slow.mp4", slow);
    media::URLAsset asset("http://v.test/slow.mp4");
    std::string error;
    EXPECT_EQ(asset.StatusOfValue("tracks", error), media::kKeyStatusUnknown);
    bool loaded = false;
    asset.LoadValuesAsynchronously({"tracks", "playable"}, [&]() { loaded = true; });
    EXPECT_EQ(asset.StatusOfValue("tracks", error), media::kKeyStatusLoading);
    driver.Advance(1.9);
    EXPECT_FALSE(loaded);
    driver.Advance(0.2);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(asset.StatusOfValue("tracks", error), media::kKeyStatusLoaded);

    media::URLAsset unknown("file:///cache/x.mp4");
    unknown.LoadValuesAsynchronously({"tracks"}, {});
    driver.Advance(0.1);
    EXPECT_EQ(unknown.StatusOfValue("tracks", error), media::kKeyStatusFailed);
    EXPECT_FALSE(error.empty());

    // An asset that goes first hears nothing.
    bool heard = false;
    auto gone = std::make_unique<media::URLAsset>("http://v.test/slow.mp4");
    gone->LoadValuesAsynchronously({"tracks"}, [&]() { heard = true; });
    gone.reset();
    driver.Advance(3.0);
    EXPECT_FALSE(heard);
}

TEST_F(MediaTest, PlaybackTicksEverySecondUntilTheEnd)
{
    media::Timeline timeline;
    timeline.duration = 2.5;
    timeline.readySeconds = 0.5;
    media::SetDefaultTimeline(timeline);
    std::unique_ptr<media::Player> player = playerOf("http://v.test/a.mp4");
    EXPECT_EQ(player->GetCurrentItem().GetStatus(), media::kItemStatusUnknown);
    EXPECT_EQ(player->GetCurrentItem().GetDuration(), 0.0);
    player->Play();
    driver.Advance(0.5);
    EXPECT_EQ(player->GetCurrentItem().GetStatus(), media::kItemStatusReadyToPlay);
    EXPECT_EQ(player->GetCurrentItem().GetDuration(), 2.5);
    driver.Advance(1.25);
    EXPECT_DOUBLE_EQ(player->GetCurrentTime(), 1.25);
    player->Pause();
    driver.Advance(5.0);
    EXPECT_DOUBLE_EQ(player->GetCurrentTime(), 1.25);
    player->Play();
    driver.Advance(5.0);
    EXPECT_DOUBLE_EQ(player->GetCurrentTime(), 2.5);
    EXPECT_EQ(events, (std::vector<std::string>{"rate 1", "tick 1", "rate 0", "rate 1", "tick 2", "end", "rate 0"}));
}

TEST_F(MediaTest, StallsAndFailuresComeAtTheirPlaybackTimes)
{
    media::Timeline stalling;
    stalling.duration = 10.0;
    stalling.stallAt = 1.5;
    stalling.stallSeconds = 3.0;
    stalling.failAt = 2.5;
    media::SetTimeline("http://v.test/s.mp4", stalling);
    std::unique_ptr<media::Player> player = playerOf("http://v.test/s.mp4");
    driver.Advance(0.01);
    player->Play();
    driver.Advance(1.5);
    EXPECT_EQ(player->GetRate(), 0.0);
    driver.Advance(3.0);
    EXPECT_EQ(player->GetRate(), 1.0);
    driver.Advance(5.0);
    EXPECT_DOUBLE_EQ(player->GetCurrentTime(), 2.5);
    EXPECT_EQ(events, (std::vector<std::string>{"rate 1", "tick 1", "rate 0", "rate 1", "tick 2",
                                                "failed Playback failed before the end", "rate 0"}));

    media::Timeline broken;
    broken.itemFails = true;
    media::SetTimeline("http://v.test/b.mp4", broken);
    auto item = std::make_shared<media::PlayerItem>(std::make_shared<media::URLAsset>("http://v.test/b.mp4"));
    int changes = 0;
    item->SetStatusObserver([&]() { ++changes; });
    driver.Advance(0.1);
    EXPECT_EQ(item->GetStatus(), media::kItemStatusFailed);
    EXPECT_EQ(changes, 1);
}

TEST_F(MediaTest, AnObserverMayLetThePlayerGo)
{
    media::Timeline timeline;
    timeline.duration = 3.0;
    media::SetTimeline("http://v.test/g.mp4", timeline);
    std::unique_ptr<media::Player> player = playerOf("http://v.test/g.mp4");
    player->AddPeriodicTimeObserver(1.0, [&](double) { player.reset(); });
    driver.Advance(0.01);
    player->Play();
    driver.Advance(5.0);
    EXPECT_EQ(player, nullptr);

    uikit::View view;
    media::PlayerLayer layer(view);
    EXPECT_EQ(layer.GetVideoGravity(), media::kLayerVideoGravityResizeAspect);
}

TEST(MediaAssetTest, TracksComeFromTheTimelineAndAnItemKeepsItsAudioMix)
{
    media::Timeline timeline;
    timeline.naturalWidth = 640;
    timeline.naturalHeight = 360;
    timeline.audioTrackCount = 2;
    media::SetTimeline("file:///clip.mov", timeline);
    auto asset = std::make_shared<media::URLAsset>("file:///clip.mov");
    const std::vector<media::AssetTrack> video = asset->GetTracks(media::kMediaTypeVideo);
    ASSERT_EQ(video.size(), 1u);
    EXPECT_EQ(video[0].trackID, 1);
    EXPECT_EQ(video[0].naturalWidth, 640);
    const std::vector<media::AssetTrack> audio = asset->GetTracks(media::kMediaTypeAudio);
    ASSERT_EQ(audio.size(), 2u);
    EXPECT_EQ(audio[1].trackID, 3);
    EXPECT_TRUE(asset->IsPlayable());
    EXPECT_TRUE(media::URLAsset("file:///none").GetTracks(media::kMediaTypeVideo).empty());
    EXPECT_FALSE(media::URLAsset("file:///none").IsPlayable());

    media::PlayerItem item(asset);
    item.SetAudioMix({{2, 0.5f}, {3, 0.5f}});
    EXPECT_EQ(item.GetAudioMix().size(), 2u);
    media::ClearTimelines();
}

TEST_F(MediaTest, SeeksMoveTheTimeWithinTheItemAndAnEndedPlayerPlaysAgain)
{
    media::Timeline timeline;
    timeline.duration = 3.0;
    media::SetDefaultTimeline(timeline);
    std::unique_ptr<media::Player> player = playerOf("file:///a.mov");
    player->Play();
    driver.Advance(0.5);
    player->SeekToTime(2.0);
    EXPECT_DOUBLE_EQ(player->GetCurrentTime(), 2.0);
    driver.Advance(0.25);
    EXPECT_DOUBLE_EQ(player->GetCurrentTime(), 2.25);
    for (double wild : {-4.0, std::numeric_limits<double>::quiet_NaN()})
    {
        player->SeekToTime(wild);
        EXPECT_EQ(player->GetCurrentTime(), 0.0);
    }
    player->SeekToTime(99.0);
    EXPECT_DOUBLE_EQ(player->GetCurrentTime(), 3.0);
    driver.Advance(5.0);
    player->SeekToTime(1.0);
    player->Play();
    driver.Advance(0.5);
    EXPECT_DOUBLE_EQ(player->GetCurrentTime(), 1.5);
    driver.Advance(5.0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "end"), 1) << "the end of the replay";
}
}  // namespace
