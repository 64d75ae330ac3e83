// Playback of scripted timelines on the run loop's clock: asset values,
// item status, the player's rate and time, periodic observers, stalls, the
// end and failures; and the timelines of local files' container headers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Media/Player.h"
#include "Platform/Media/PlayerItem.h"
#include "Platform/Media/PlayerLayer.h"
#include "Platform/Media/Timeline.h"
#include "Platform/Media/URLAsset.h"
#include "Platform/Media/VideoPictures.h"
#include "Platform/UIKit/NotificationCenter.h"
#include "Platform/UIKit/View.h"
#include "TestSupport/TempDirectory.h"
#include "TestSupport/UIDriver/UIDriver.h"
#include "TestSupport/VideoFixtures/VideoFileWriter.h"
#include "tools/Writers/Video/FrameBarCode.h"
#include "tools/Writers/Video/NumberedVideo.h"

namespace
{
// Runs media players, items and assets on a driven clock, so that time passes only in
// driver.Advance. A test sets a timeline for a URL (or writes a real file), makes a player with
// playerOf, advances the clock and compares GetCurrentTime and the shared events list with what
// must have happened, in order. The rate observer, the one-second time observer and the two
// notifications all append to that list. Timelines and the notification centre are global, so the
// fixture clears both as it goes; tests written with plain TEST clear the timelines themselves.
class MediaTest : public ::testing::Test
{
protected:
    ~MediaTest() override
    {
        // Timelines are kept outside the fixture, by URL or as the default, so one left behind
        // would also answer for the next test's assets.
        media::ClearTimelines();
        // The handlers capture this, and the default centre outlives the fixture: without the
        // removal a later notification would write into a destroyed events list.
        uikit::NotificationCenter::Default().RemoveObserver(this);
    }

    // The player of a URL whose item is ready, with its events written down.
    std::unique_ptr<media::Player> playerOf(const std::string& url)
    {
        // The item becomes ready only as the clock advances: right after this returns its status
        // can still be unknown and its duration 0.
        auto asset = std::make_shared<media::URLAsset>(url);
        auto item = std::make_shared<media::PlayerItem>(asset);
        auto player = std::make_unique<media::Player>(item);
        // The observer is stored in the player itself, so it takes a plain pointer; the unique_ptr
        // is moved out to the caller and could not be captured by reference.
        media::Player* raw = player.get();
        player->SetRateObserver([this, raw]() { events.push_back("rate " + std::to_string(int(raw->GetRate()))); });
        // Times and rates are cut to whole numbers, which keeps the expected lists exact: a tick
        // at 1.0 reads "tick 1".
        player->AddPeriodicTimeObserver(1.0, [this](double t) { events.push_back("tick " + std::to_string(int(t))); });
        uikit::NotificationCenter& center = uikit::NotificationCenter::Default();
        // Passing the item limits both handlers to this item's notifications, so two players in
        // one test do not report each other's twice.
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
    // Loading takes 2 s: at 1.9 s the callback must not have run, at 2.1 s it must.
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

    // No timeline is set for this URL, so the load ends in failure with an error text. The
    // completion handler may be empty.
    media::URLAsset unknown("file:///cache/x.mp4");
    unknown.LoadValuesAsynchronously({"tracks"}, {});
    driver.Advance(0.1);
    EXPECT_EQ(unknown.StatusOfValue("tracks", error), media::kKeyStatusFailed);
    EXPECT_FALSE(error.empty());

    // An asset that goes first hears nothing.
    bool heard = false;
    auto gone = std::make_unique<media::URLAsset>("http://v.test/slow.mp4");
    gone->LoadValuesAsynchronously({"tracks"}, [&]() { heard = true; });
    // The load was due after 2 s and the clock then runs 3 s, so a callback that survived its
    // asset would be heard.
    gone.reset();
    driver.Advance(3.0);
    EXPECT_FALSE(heard);
}

TEST_F(MediaTest, PlaybackTicksEverySecondUntilTheEnd)
{
    media::Timeline timeline;
    timeline.duration = 2.5;
    // Play is called before the item is ready, and the time counts from readiness: after 0.5 s to
    // get ready and 1.25 s more, the player stands at 1.25, not 1.75.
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
    // Time passed while paused is not caught up: five seconds later the player is still at 1.25
    // and goes on from there.
    driver.Advance(5.0);
    EXPECT_DOUBLE_EQ(player->GetCurrentTime(), 1.25);
    player->Play();
    driver.Advance(5.0);
    EXPECT_DOUBLE_EQ(player->GetCurrentTime(), 2.5);
    // There is no tick at 0, and "tick 2" comes after the pause because the time observer follows
    // playback time. The end is told before the rate drops to 0.
    EXPECT_EQ(events, (std::vector<std::string>{"rate 1", "tick 1", "rate 0", "rate 1", "tick 2", "end", "rate 0"}));
}

TEST_F(MediaTest, StallsAndFailuresComeAtTheirPlaybackTimes)
{
    media::Timeline stalling;
    stalling.duration = 10.0;
    // Playback reaches 1.5, waits 3 s at rate 0 and resumes by itself without another Play. One
    // second later it reaches 2.5 and fails there, well before the duration of 10.
    stalling.stallAt = 1.5;
    stalling.stallSeconds = 3.0;
    stalling.failAt = 2.5;
    media::SetTimeline("http://v.test/s.mp4", stalling);
    std::unique_ptr<media::Player> player = playerOf("http://v.test/s.mp4");
    // A short step lets the item get ready first, so that the next 1.5 s are all playback and end
    // exactly on the stall.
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
    // Here the item itself fails instead of its playback: it goes straight to failed, and the
    // observer hears of that one change.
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
    // The player is destroyed inside its own callback, at the 1 s tick and with 2 s left to play.
    // The player must therefore touch none of its members once an observer has let it go, and the
    // rest of the 5 s must pass without it.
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
    // Track ids run on from the video track: video is 1, the two audio tracks are 2 and 3, so
    // audio[1] has id 3. The audio mix below uses the same ids.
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
    // This test has no fixture to clear the timelines for it.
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
    // A seek does not stop playback: from 2.0 the time runs on to 2.25 in the next quarter second.
    player->SeekToTime(2.0);
    EXPECT_DOUBLE_EQ(player->GetCurrentTime(), 2.0);
    driver.Advance(0.25);
    EXPECT_DOUBLE_EQ(player->GetCurrentTime(), 2.25);
    // NaN compares false with everything, so a clamp made of plain comparisons could let it
    // through; like a negative time it must give 0.
    for (double wild : {-4.0, std::numeric_limits<double>::quiet_NaN()})
    {
        player->SeekToTime(wild);
        EXPECT_EQ(player->GetCurrentTime(), 0.0);
    }
    // Past the end, the time is held to the duration of 3.
    player->SeekToTime(99.0);
    EXPECT_DOUBLE_EQ(player->GetCurrentTime(), 3.0);
    driver.Advance(5.0);
    player->SeekToTime(1.0);
    player->Play();
    driver.Advance(0.5);
    EXPECT_DOUBLE_EQ(player->GetCurrentTime(), 1.5);
    driver.Advance(5.0);
    // Standing at 3.0 after the long seek adds no "end" of its own; the one counted comes when the
    // replay runs from 1.5 to 3.0.
    EXPECT_EQ(std::count(events.begin(), events.end(), "end"), 1) << "the end of the replay";
}

// One file to write and what its header must give; the name serves both as file name and in
// failure messages.
struct HeaderCase
{
    const char* name;
    testsupport::VideoFileDescription file;
    double seconds;
    bool video;
    int audioTracks;
};

// A local file nobody scripted plays the timeline its container header gives: the movie header's
// duration in its time units, the video track's frame size and the audio tracks, whether the
// header uses 32- or 64-bit times and whether the movie box comes before or after the media data.
TEST(MediaContainerTest, ALocalFilesHeaderGivesItsLengthFrameSizeAndTracks)
{
    testsupport::TempDirectory folder;
    testsupport::VideoFileDescription longTimes;
    longTimes.timescale = 1000;
    // 7250 units at 1000 a second are 7.25 s.
    longTimes.duration = 7250;
    longTimes.longTimes = true;
    longTimes.width = 1280;
    longTimes.height = 720;
    longTimes.audioTracks = 2;
    testsupport::VideoFileDescription movieLast;
    movieLast.movieLast = true;
    testsupport::VideoFileDescription audioOnly;
    // A width of 0 leaves the file without a video track. The 300 units at the default 600 a
    // second give 0.5 s.
    audioOnly.width = 0;
    audioOnly.duration = 300;
    const std::vector<HeaderCase> cases = {{"plain", testsupport::VideoFileDescription{}, 2.0, true, 1},
                                           {"long", longTimes, 7.25, true, 2},
                                           {"last", movieLast, 2.0, true, 1},
                                           {"audio", audioOnly, 0.5, false, 1}};
    for (const HeaderCase& c : cases)
    {
        const std::string path = folder.File(std::string(c.name) + ".mp4");
        ASSERT_TRUE(testsupport::WriteVideoFile(c.file, path));
        media::URLAsset asset("file://" + path);
        ASSERT_TRUE(asset.GetTimeline().has_value()) << c.name;
        EXPECT_DOUBLE_EQ(asset.GetTimeline()->duration, c.seconds) << c.name;
        EXPECT_TRUE(asset.IsPlayable()) << c.name;
        const std::vector<media::AssetTrack> video = asset.GetTracks(media::kMediaTypeVideo);
        ASSERT_EQ(video.size(), c.video ? 1u : 0u) << c.name;
        if (c.video)
        {
            EXPECT_EQ(video[0].naturalWidth, c.file.width) << c.name;
            EXPECT_EQ(video[0].naturalHeight, c.file.height) << c.name;
        }
        EXPECT_EQ(asset.GetTracks(media::kMediaTypeAudio).size(), size_t(c.audioTracks)) << c.name;
        EXPECT_EQ(media::URLAsset(path).GetTimeline().has_value(), true) << "a plain path reads as well: " << c.name;
    }
}

// Files that are missing, cut short, of another form, of no length or crowded with boxes cannot be
// played; a URL that is not local is not read; a scripted timeline wins over the header.
TEST(MediaContainerTest, FilesWithoutAReadableHeaderCannotPlayAndScriptedTimelinesWin)
{
    testsupport::TempDirectory folder;
    const std::vector<uint8_t> whole = testsupport::WriteVideoFile(testsupport::VideoFileDescription{});
    const auto write = [&](const char* name, const std::vector<uint8_t>& bytes) {
        const std::string path = folder.File(name);
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before its path is returned.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    };
    testsupport::VideoFileDescription noLength;
    noLength.duration = 0;
    testsupport::VideoFileDescription noScale;
    noScale.timescale = 0;
    // Thousands of empty boxes before the movie: no real file's header, so not walked to the end.
    std::vector<uint8_t> crowded;
    // Each box is 8 bytes, a big-endian size of 8 and the type, with no content; the 5000 make
    // 40000 bytes before a movie that is itself intact.
    for (int i = 0; i < 5000; ++i)
        crowded.insert(crowded.end(), {0, 0, 0, 8, 'f', 'r', 'e', 'e'});
    crowded.insert(crowded.end(), whole.begin(), whole.end());
    const std::vector<std::string> unplayable = {
        folder.File("missing.mp4"),
        write("cut.mp4", std::vector<uint8_t>(whole.begin(), whole.begin() + std::ptrdiff_t(whole.size() / 2))),
        write("text.mp4", std::vector<uint8_t>{'n', 'o', 't', ' ', 'a', ' ', 'v', 'i', 'd', 'e', 'o', '\n'}),
        write("nolength.mp4", testsupport::WriteVideoFile(noLength)),
        write("noscale.mp4", testsupport::WriteVideoFile(noScale)), write("crowded.mp4", crowded)};
    std::string error;
    for (const std::string& path : unplayable)
    {
        media::URLAsset asset("file://" + path);
        EXPECT_FALSE(asset.IsPlayable()) << path;
        asset.LoadValuesAsynchronously({"tracks"}, {});
        // No clock runs in this test: a file that cannot be read has failed as soon as the load is
        // asked for.
        EXPECT_EQ(asset.StatusOfValue("tracks", error), media::kKeyStatusFailed) << path;
    }

    const std::string real = write("real.mp4", whole);
    EXPECT_FALSE(media::URLAsset("http://v.test" + real).GetTimeline().has_value()) << "only local files are read";
    media::Timeline scripted;
    // The header says 2 s, so 9 can only come from the script.
    scripted.duration = 9;
    media::SetTimeline("file://" + real, scripted);
    EXPECT_DOUBLE_EQ(media::URLAsset("file://" + real).GetTimeline()->duration, 9);
    media::ClearTimelines();
}

// The header's timeline plays on the clock as a scripted one does: to its end at its length.
TEST_F(MediaTest, ALocalFilePlaysToTheEndOfItsHeadersLength)
{
    testsupport::TempDirectory folder;
    testsupport::VideoFileDescription file;
    file.duration = 900;  // 1.5 s at 600 a second
    const std::string path = folder.File("ad.mp4");
    ASSERT_TRUE(testsupport::WriteVideoFile(file, path));
    std::unique_ptr<media::Player> player = playerOf("file://" + path);
    player->Play();
    driver.Advance(1.0);
    EXPECT_EQ(player->GetCurrentItem().GetDuration(), 1.5);
    // Two seconds have passed in all, but the time stops at the length of 1.5.
    driver.Advance(1.0);
    EXPECT_DOUBLE_EQ(player->GetCurrentTime(), 1.5);
    EXPECT_EQ(events, (std::vector<std::string>{"rate 1", "tick 1", "end", "rate 0"}));
}

// A view's player layer shows the frame of its player's time when it is about to be drawn, and
// decodes nothing while the player stands; a frame that does not decode fails the item.
TEST_F(MediaTest, APlayerLayerShowsTheFrameOfItsPlayersTimeAndAFrameThatDoesNotDecodeFailsTheItem)
{
    testsupport::TempDirectory folder;
    videofiles::NumberedVideo video = videofiles::NumberedVideoOf(2.0, 320, 180);
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(videofiles::WriteNumberedVideo(video, bytes, error)) << error;
    const std::string path = folder.File("clip.mp4");
    ASSERT_TRUE(testsupport::WriteFileBytes(path, bytes.data(), bytes.size()));
    uikit::View view;
    media::PlayerLayer layer(view);
    EXPECT_EQ(layer.GetContentsGravity(), uikit::ContentsGravity::kResizeAspect);
    std::unique_ptr<media::Player> player = playerOf(path);
    layer.SetPlayer(player.get());
    // Gives the number drawn into the shown frame as a bar code, or -1 while the layer has no
    // picture.
    const auto shownNumber = [&]() {
        const std::shared_ptr<const uikit::LayerImage>& image = layer.GetContents();
        if (image == nullptr)
            return -1;
        EXPECT_TRUE(image->IsVideo()) << "the decoder's planes, for the presenter to convert";
        std::vector<uint8_t> bgra;
        media::ShownPixels(*image, bgra);
        return videofiles::ReadPictureBarCode(bgra.data(), image->width, image->height);
    };
    driver.Advance(0.1);
    layer.UpdateContents();
    EXPECT_EQ(layer.GetContents(), nullptr) << "nothing before the player plays";
    player->Play();
    driver.Advance(0.5);
    layer.UpdateContents();
    // At 25 frames a second, 0.5 s is 12.5 frames, so frame 12 is showing.
    EXPECT_EQ(shownNumber(), 12);
    const uint64_t version = layer.GetContentsVersion();
    player->Pause();
    driver.Advance(0.5);
    layer.UpdateContents();
    EXPECT_EQ(layer.GetContentsVersion(), version) << "a paused player's picture stays";
    player->Play();
    driver.Advance(5.0);
    layer.UpdateContents();
    EXPECT_EQ(shownNumber(), 49) << "the last frame after the end";
    EXPECT_EQ(events.back(), "rate 0");

    // Sample 30's first NAL size runs past the sample: the item fails as the picture gets there.
    const size_t sizes = [&]() {
        for (size_t i = 40; i + 4 <= bytes.size(); ++i)
            if (std::memcmp(&bytes[i], "stsz", 4) == 0)
                return i + 16;
        return size_t(0);
    }();
    size_t data = 0;
    for (size_t i = sizes; i + 4 <= bytes.size(); ++i)
        if (std::memcmp(&bytes[i], "mdat", 4) == 0)
        {
            data = i + 4;
            break;
        }
    // Adds up the big-endian sizes of samples 0 to 29, which lie one after another from the start
    // of the media data, so data ends at sample 30's first byte.
    for (int i = 0; i < 30; ++i)
        data += uint32_t(bytes[sizes + 4 * i]) << 24 | uint32_t(bytes[sizes + 4 * i + 1]) << 16 |
                uint32_t(bytes[sizes + 4 * i + 2]) << 8 | bytes[sizes + 4 * i + 3];
    // This is the high byte of a 4-byte length, which becomes at least 0x7F000000. The file keeps
    // its size and its tables, so only decoding finds the damage.
    bytes[data] = 0x7F;
    const std::string broken = folder.File("broken.mp4");
    ASSERT_TRUE(testsupport::WriteFileBytes(broken, bytes.data(), bytes.size()));
    events.clear();
    std::unique_ptr<media::Player> failing = playerOf(broken);
    layer.SetPlayer(failing.get());
    EXPECT_EQ(layer.GetContents(), nullptr) << "another player: the old picture goes";
    failing->Play();
    // Steps of one frame, 2.4 s in all, with an update after each: the layer decodes only when
    // updated, so frame 29 is shown before frame 30 fails at 1.2 s.
    for (int step = 0; step < 60; ++step)
    {
        driver.Advance(0.04);
        layer.UpdateContents();
    }
    EXPECT_EQ(shownNumber(), 29) << "the last frame that decoded";
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "rate 0");
    // Only the start of the message is compared; the reason after the frame number is left open.
    EXPECT_NE(std::find_if(events.begin(), events.end(), [](const std::string& e) { return e.rfind("failed frame 30", 0) == 0; }),
              events.end());
    // The layer was given a plain pointer, and both players, declared after it, are destroyed
    // before it.
    layer.SetPlayer(nullptr);
}
}  // namespace
