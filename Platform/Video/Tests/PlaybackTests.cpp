// The scripted video layer on a headless application's clock: registering frames keeps them up to
// the first unsound one, keys load on a later turn, players move only while their item is ready
// and end at the duration, readers hand out the frames in order, and the movie player plays and
// reports its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/UIKit/NotificationCenter.h"
#include "Platform/Video/AssetReader.h"
#include "Platform/Video/Player.h"
#include "Platform/Video/PlayerItem.h"
#include "Platform/Video/ScriptedAssets.h"
#include "Platform/Video/URLAsset.h"
#include "Platform/Video/VideoLog.h"
#include "Platform/Video/VideoNotifications.h"
#include "TestSupport/UIDriver/UIDriver.h"

namespace playbacktests
{
namespace
{
constexpr const char* kURL = "file:///movies/clip.mov";

// Tests count these lines as well as read them, so a case that expects exactly one line clears the
// list first.
std::vector<std::string> g_Lines;
void CollectLine(int, const char* line)
{
    g_Lines.push_back(line);
}

// The tag fills all four channels of every pixel. At the default size that makes 16 bytes, the
// count that the short frame below misses by one.
video::ScriptedFrame Frame(int milliseconds, uint8_t tag, int width = 2, int height = 2)
{
    video::ScriptedFrame frame;
    frame.time = video::MakeTime(milliseconds, 1000);
    frame.width = width;
    frame.height = height;
    frame.bgra.assign(size_t(width) * size_t(height) * 4, tag);
    return frame;
}

// Frames every 40 ms for one second.
video::ScriptedAsset Clip()
{
    // The duration is given as 1/1 while the frames count in thousandths, so comparisons in these
    // tests cross timescales. With one video and two audio tracks, the track numbering can be
    // checked as well.
    video::ScriptedAsset asset;
    asset.naturalWidth = 2;
    asset.naturalHeight = 2;
    asset.audioTrackCount = 2;
    asset.duration = video::MakeTime(1, 1);
    for (int i = 0; i < 25; ++i)
        asset.frames.push_back(Frame(i * 40, uint8_t(i)));
    return asset;
}

class PlaybackTest : public testing::Test
{
protected:
    void SetUp() override
    {
        video::RemoveAllScriptedAssets();
        g_Lines.clear();
        video::SetVideoLogSink(&CollectLine);
    }
    // Scripts and the sink are not owned by the fixture and are removed by hand. The driver is a
    // member, so it is still alive while this runs and goes only with the fixture.
    void TearDown() override
    {
        video::RemoveAllScriptedAssets();
        video::SetVideoLogSink(nullptr);
    }
    // Time in these tests moves only through this driver's Advance, so delays are met exactly and
    // no test waits for real time.
    testsupport::UIDriver m_Driver;
};

TEST_F(PlaybackTest, RegisteredFramesAreKeptUpToTheFirstUnsoundOne)
{
    struct Case
    {
        const char* name;
        video::ScriptedFrame bad;
        const char* reason;
    };
    video::ScriptedFrame shortBytes = Frame(80, 2);
    shortBytes.bgra.pop_back();
    video::ScriptedFrame noSize = Frame(80, 2);
    noSize.width = 0;
    video::ScriptedFrame invalidTime = Frame(80, 2);
    invalidTime.time = video::MediaTime{};
    // The reason is matched as a part of the log line. The early case repeats the 40 ms of the
    // frame before it, which shows that equal times are refused and not just falling ones.
    const Case cases[] = {{"short", shortBytes, "has 15 bytes for 16"},
                          {"size", noSize, "is outside 1 to 8192 a side"},
                          {"early", Frame(40, 2), "not after the frame before it"},
                          {"invalid", invalidTime, "not valid"}};
    for (const Case& c : cases)
    {
        g_Lines.clear();
        video::ScriptedAsset asset;
        asset.frames = {Frame(0, 0), Frame(40, 1), c.bad, Frame(120, 3)};
        const std::string url = std::string("file:///") + c.name;
        ASSERT_TRUE(video::RegisterScriptedAsset(url, asset));
        // One line is logged for the whole cut, not one for each frame dropped: index 2 is named
        // with its reason, and the frame at 120 ms is only counted.
        ASSERT_EQ(g_Lines.size(), 1u) << c.name;
        EXPECT_NE(g_Lines[0].find("Video frame 2 of " + url + " and the 1 after it are left out"), std::string::npos)
            << g_Lines[0];
        EXPECT_NE(g_Lines[0].find(c.reason), std::string::npos) << g_Lines[0];
        EXPECT_EQ(video::FindScriptedAsset(url)->frames.size(), 2u);
    }
    EXPECT_FALSE(video::RegisterScriptedAsset("", Clip()));
    EXPECT_EQ(video::URLAsset::Make("file:///nothing"), nullptr);
    EXPECT_EQ(video::URLAsset::Make(""), nullptr);
}

TEST_F(PlaybackTest, KeysLoadOnALaterTurnAndAFailingKeyCarriesItsError)
{
    video::ScriptedAsset asset = Clip();
    // Only one of the two keys requested below fails, so the test can tell that a failure stays
    // with its key and leaves the other one loaded.
    asset.failingKey = "playable";
    asset.keyError = video::MediaError{"The file is damaged.", "Its header is missing."};
    ASSERT_TRUE(video::RegisterScriptedAsset(kURL, asset));
    std::shared_ptr<video::URLAsset> url = video::URLAsset::Make(kURL);
    ASSERT_NE(url, nullptr);
    EXPECT_TRUE(url->IsFileURL());
    int completions = 0;
    // One completion serves the whole list of keys. It must not run inside this call, so the count
    // is still 0 right after it and the keys read as loading.
    url->LoadValuesAsynchronously({"tracks", "playable"}, [&completions] { ++completions; });
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(url->GetStatusOfValue("tracks", nullptr), video::URLAsset::kKeyStatusLoading);
    // Advancing by zero seconds moves no time but gives the application a turn, which is enough
    // for the pending load to finish.
    m_Driver.Advance(0.0);
    EXPECT_EQ(completions, 1);
    video::MediaError error;
    EXPECT_EQ(url->GetStatusOfValue("tracks", &error), video::URLAsset::kKeyStatusLoaded);
    EXPECT_EQ(url->GetStatusOfValue("playable", &error), video::URLAsset::kKeyStatusFailed);
    EXPECT_EQ(error.description, "The file is damaged.");
    EXPECT_EQ(error.failureReason, "Its header is missing.");
    // This key was never asked for, so it stays unknown although the asset's other keys have been
    // through a load.
    EXPECT_EQ(url->GetStatusOfValue("duration", nullptr), video::URLAsset::kKeyStatusUnknown);
    ASSERT_EQ(url->GetTracks(video::kMediaTypeAudio).size(), 2u);
    // The second audio track has ID 3 in an asset with one video and two audio tracks, so IDs run
    // over the whole asset and do not restart for each media type.
    EXPECT_EQ(url->GetTracks(video::kMediaTypeAudio)[1].trackID, 3);
    EXPECT_EQ(url->GetTracks(video::kMediaTypeVideo).at(0).naturalWidth, 2);
    EXPECT_FALSE(video::URLAsset::Make("http://host/clip.mov") != nullptr);
}

TEST_F(PlaybackTest, APlayerMovesOnlyWhileItsItemIsReadyAndStopsAtTheEnd)
{
    video::ScriptedAsset asset = Clip();
    // The item becomes ready 0.25 s after it is made. The steps of 0.2 and 0.05 s below stop first
    // short of that moment and then on it.
    asset.itemReadyDelay = 0.25;
    ASSERT_TRUE(video::RegisterScriptedAsset(kURL, asset));
    std::shared_ptr<video::PlayerItem> item = video::PlayerItem::Make(video::URLAsset::Make(kURL));
    int statusChanges = 0;
    // With true as the second argument the observer is called at once for the present status, so
    // the count starts at 1 and becoming ready makes it 2.
    item->SetStatusObserver([&statusChanges] { ++statusChanges; }, true);
    EXPECT_EQ(statusChanges, 1) << "the initial status";
    std::shared_ptr<video::Player> player = video::Player::Make(item);
    // Playing before the item is ready is allowed and remembered: the time stays at zero until
    // then and starts to move without a second call.
    player->Play();
    EXPECT_FALSE(item->GetDuration().IsValid());
    m_Driver.Advance(0.2);
    EXPECT_EQ(player->GetCurrentTime(), video::ZeroTime()) << "not ready yet";
    m_Driver.Advance(0.05);
    EXPECT_EQ(item->GetStatus(), video::PlayerItem::kStatusReadyToPlay);
    EXPECT_EQ(statusChanges, 2);
    EXPECT_EQ(item->GetDuration(), video::MakeTime(1, 1));
    m_Driver.Advance(0.5);
    // The clock has run 0.75 s since Play, but the player stands at 0.5 s, because the time before
    // the item was ready does not count.
    EXPECT_EQ(player->GetCurrentTime(), video::MakeTime(1, 2));
    player->Pause();
    m_Driver.Advance(0.3);
    EXPECT_EQ(player->GetCurrentTime(), video::MakeTime(1, 2));
    // A seek while paused leaves 0.1 s to play. The step of 0.5 s below therefore runs past the
    // end, and the time must stop at 1 s and not reach 1.4 s.
    player->SeekToTime(video::MakeTime(9, 10));

    int ends = 0;
    // Passing the item limits the observer to that item's notifications. The callback holds a
    // reference to a local counter, so the observer has to be removed before the test returns.
    uikit::NotificationCenter::Default().AddObserver(
        this, video::kPlayerItemDidPlayToEndTimeNotification, [&ends](const uikit::Notification&) { ++ends; },
        item.get());
    player->Play();
    m_Driver.Advance(0.5);
    uikit::NotificationCenter::Default().RemoveObserver(this);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(player->GetRate(), 0.0);
    EXPECT_EQ(player->GetCurrentTime(), video::MakeTime(1, 1));
    // A seek before the start is held at zero, as playback is held at the duration on the other
    // side.
    player->SeekToTime(video::MakeTime(-5, 1));
    EXPECT_EQ(player->GetCurrentTime(), video::ZeroTime());
}

TEST_F(PlaybackTest, AFailingItemReportsItsErrorAndAReplacementWaitsForTheScriptedDelay)
{
    video::ScriptedAsset failing = Clip();
    failing.itemFails = true;
    failing.itemError = video::MediaError{"Cannot decode", ""};
    ASSERT_TRUE(video::RegisterScriptedAsset("file:///failing", failing));
    ASSERT_TRUE(video::RegisterScriptedAsset(kURL, Clip()));
    std::shared_ptr<video::PlayerItem> first = video::PlayerItem::Make(video::URLAsset::Make("file:///failing"));
    std::shared_ptr<video::Player> player = video::Player::Make(first);
    // No ready delay is scripted for this item, so a turn without any time passing is enough for
    // it to fail.
    m_Driver.Advance(0.0);
    EXPECT_EQ(first->GetStatus(), video::PlayerItem::kStatusFailed);
    EXPECT_EQ(first->GetError().description, "Cannot decode");

    int changes = 0;
    // With false the observer is not called for the item already in place, so the single change
    // counted at the end is the replacement itself.
    player->SetCurrentItemObserver([&changes] { ++changes; }, false);
    video::SetScriptedCurrentItemDelay(0.1);
    std::shared_ptr<video::PlayerItem> second = video::PlayerItem::Make(video::URLAsset::Make(kURL));
    // The replacement is not immediate: the player goes on answering with the failed item until
    // the 0.1 s have passed, so callers must not assume the new item right after this call.
    player->ReplaceCurrentItem(second);
    EXPECT_EQ(player->GetCurrentItem(), first);
    m_Driver.Advance(0.1);
    EXPECT_EQ(player->GetCurrentItem(), second);
    EXPECT_EQ(changes, 1);
}

TEST_F(PlaybackTest, AReaderHandsOutTheFramesInOrderFromItsStart)
{
    ASSERT_TRUE(video::RegisterScriptedAsset(kURL, Clip()));
    std::shared_ptr<video::URLAsset> asset = video::URLAsset::Make(kURL);
    std::unique_ptr<video::AssetReader> reader = video::AssetReader::Make(asset, nullptr);
    ASSERT_NE(reader, nullptr);
    // The second value is a length, not an end time: 100 ms from 100 ms. The frame at 200 ms lies
    // on the end and is left out, as are those up to 80 ms.
    reader->SetTimeRange(video::MakeTime(1, 10), video::MakeTime(1, 10));
    auto output = std::make_shared<video::AssetReaderTrackOutput>(asset->GetTracks(video::kMediaTypeVideo)[0]);
    EXPECT_EQ(output->CopyNextSampleBuffer(), nullptr) << "not added";
    ASSERT_TRUE(reader->CanAddOutput(output.get()));
    reader->AddOutput(output);
    // An output already added is refused a second time, so the question has to be asked before
    // each AddOutput.
    EXPECT_FALSE(reader->CanAddOutput(output.get()));
    ASSERT_TRUE(reader->StartReading());
    std::vector<int64_t> times;
    // The loop relies on the null after the last sample in range. Both the completed status and
    // the count of 2 are read after that null, which itself is not counted as a sample.
    while (video::SampleBufferRef sample = output->CopyNextSampleBuffer())
    {
        times.push_back(sample->presentationTime.value);
        EXPECT_EQ(sample->imageBuffer->GetWidth(), 2);
    }
    EXPECT_EQ(times, (std::vector<int64_t>{120, 160}));
    EXPECT_EQ(reader->GetStatus(), video::AssetReader::kStatusCompleted);
    EXPECT_EQ(output->GetCopiedSampleCount(), 2);

    // A reader that cannot be made, and an asset without a video track.
    video::ScriptedAsset refusing = Clip();
    refusing.readerFails = true;
    refusing.readerError = video::MediaError{"No reader today", ""};
    ASSERT_TRUE(video::RegisterScriptedAsset("file:///refusing", refusing));
    video::MediaError error;
    EXPECT_EQ(video::AssetReader::Make(video::URLAsset::Make("file:///refusing"), &error), nullptr);
    EXPECT_EQ(error.description, "No reader today");
    video::ScriptedAsset silent = Clip();
    // The frames stay in the script, yet the asset lists no video track, so the flag decides about
    // tracks and not the presence of frames.
    silent.hasVideoTrack = false;
    ASSERT_TRUE(video::RegisterScriptedAsset("file:///silent", silent));
    std::shared_ptr<video::URLAsset> silentAsset = video::URLAsset::Make("file:///silent");
    EXPECT_TRUE(silentAsset->GetTracks(video::kMediaTypeVideo).empty());
    std::unique_ptr<video::AssetReader> silentReader = video::AssetReader::Make(silentAsset, nullptr);
    video::AssetReaderTrackOutput audioOutput(silentAsset->GetTracks(video::kMediaTypeAudio)[0]);
    EXPECT_FALSE(silentReader->CanAddOutput(&audioOutput));
    EXPECT_FALSE(silentReader->StartReading());
}
}  // namespace
}  // namespace playbacktests
