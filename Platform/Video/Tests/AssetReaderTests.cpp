// The frames of the video layer's script: registering keeps them up to the first unsound one, and
// readers hand them out in order from their start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Media/Timeline.h"
#include "Platform/Media/URLAsset.h"
#include "Platform/Video/AssetReader.h"
#include "Platform/Video/ScriptedAssets.h"
#include "Platform/Video/VideoLog.h"

namespace assetreadertests
{
namespace
{
constexpr const char* kURL = "file:///movies/clip.mov";

// The log sink is handed over as a plain function, so the lines it receives are gathered here.
// They are emptied before each test and again before each case that counts them.
std::vector<std::string> g_Lines;
void CollectLine(int, const char* line)
{
    g_Lines.push_back(line);
}

// Every byte of the picture is set to the tag, and the default 2 by 2 frame holds 2 x 2 x 4 = 16
// bytes. With a timescale of 1000 the time's value is the millisecond count itself.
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
    video::ScriptedAsset asset;
    for (int i = 0; i < 25; ++i)
        asset.frames.push_back(Frame(i * 40, uint8_t(i)));
    return asset;
}

// One second covers the clip's last frame, which starts at 24 x 40 = 960 ms. The single audio
// track is what the silent asset further down still offers once its video track is taken away.
media::Timeline ClipTimeline()
{
    media::Timeline timeline;
    timeline.duration = 1.0;
    timeline.naturalWidth = timeline.naturalHeight = 2;
    timeline.audioTrackCount = 1;
    return timeline;
}

class AssetReaderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        video::RemoveAllScriptedAssets();
        g_Lines.clear();
        video::SetVideoLogSink(&CollectLine);
    }
    // Scripts, timelines and the log sink are set through free functions and not held by the
    // fixture, so they have to be taken back here or they would reach into the next test.
    void TearDown() override
    {
        video::RemoveAllScriptedAssets();
        media::ClearTimelines();
        video::SetVideoLogSink(nullptr);
    }
};

TEST_F(AssetReaderTest, RegisteredFramesAreKeptUpToTheFirstUnsoundOne)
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
    // Each row breaks one rule. The early frame has the same 40 ms as the frame before it, so an
    // equal time is refused too: times must strictly rise.
    const Case cases[] = {{"short", shortBytes, "has 15 bytes for 16"},
                          {"size", noSize, "is outside 1 to 8192 a side"},
                          {"early", Frame(40, 2), "not after the frame before it"},
                          {"invalid", invalidTime, "not valid"}};
    for (const Case& c : cases)
    {
        g_Lines.clear();
        video::ScriptedAsset asset;
        // The bad frame sits at index 2 with two sound frames before it. The frame at 120 ms is
        // sound as well, but it goes with the bad one, which leaves 2 of 4 and still counts as a
        // successful registration.
        asset.frames = {Frame(0, 0), Frame(40, 1), c.bad, Frame(120, 3)};
        const std::string url = std::string("file:///") + c.name;
        ASSERT_TRUE(video::RegisterScriptedAsset(url, asset));
        ASSERT_EQ(g_Lines.size(), 1u) << c.name;
        EXPECT_NE(g_Lines[0].find("Video frame 2 of " + url + " and the 1 after it are left out"), std::string::npos)
            << g_Lines[0];
        EXPECT_NE(g_Lines[0].find(c.reason), std::string::npos) << g_Lines[0];
        EXPECT_EQ(video::FindScriptedAsset(url)->frames.size(), 2u);
    }
    EXPECT_FALSE(video::RegisterScriptedAsset("", Clip()));
    EXPECT_EQ(video::FindScriptedAsset("file:///nothing"), nullptr);
}

TEST_F(AssetReaderTest, AReaderHandsOutTheFramesInOrderFromItsStart)
{
    ASSERT_TRUE(video::RegisterScriptedAsset(kURL, Clip()));
    media::SetTimeline(kURL, ClipTimeline());
    auto asset = std::make_shared<media::URLAsset>(kURL);
    std::unique_ptr<video::AssetReader> reader = video::AssetReader::Make(asset, nullptr);
    ASSERT_NE(reader, nullptr);
    // The range starts at 100 ms and lasts 100 ms. Of the frames at 80, 120, 160 and 200 ms only
    // 120 and 160 are handed out, so the end of the range is exclusive.
    reader->SetTimeRange(video::MakeTime(1, 10), video::MakeTime(1, 10));
    auto output = std::make_shared<video::AssetReaderTrackOutput>(asset->GetTracks(media::kMediaTypeVideo)[0]);
    EXPECT_EQ(output->CopyNextSampleBuffer(), nullptr) << "not added";
    ASSERT_TRUE(reader->CanAddOutput(output.get()));
    reader->AddOutput(output);
    EXPECT_FALSE(reader->CanAddOutput(output.get()));
    ASSERT_TRUE(reader->StartReading());
    std::vector<int64_t> times;
    // A null sample ends the loop, and only after it is the reader expected to be completed.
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
    // The asset and its frames are in order here; the script alone makes the reader fail, and its
    // error must come out through the second argument.
    refusing.readerFails = true;
    refusing.readerError = video::MediaError{"No reader today"};
    ASSERT_TRUE(video::RegisterScriptedAsset("file:///refusing", refusing));
    media::SetTimeline("file:///refusing", ClipTimeline());
    video::MediaError error;
    EXPECT_EQ(video::AssetReader::Make(std::make_shared<media::URLAsset>("file:///refusing"), &error), nullptr);
    EXPECT_EQ(error.description, "No reader today");
    media::Timeline silent = ClipTimeline();
    silent.hasVideoTrack = false;
    media::SetTimeline("file:///silent", silent);
    auto silentAsset = std::make_shared<media::URLAsset>("file:///silent");
    EXPECT_TRUE(silentAsset->GetTracks(media::kMediaTypeVideo).empty());
    std::unique_ptr<video::AssetReader> silentReader = video::AssetReader::Make(silentAsset, nullptr);
    video::AssetReaderTrackOutput audioOutput(silentAsset->GetTracks(media::kMediaTypeAudio)[0]);
    // The reader itself can be made for this asset, but it takes no output on an audio track and,
    // left without any output, does not start.
    EXPECT_FALSE(silentReader->CanAddOutput(&audioOutput));
    EXPECT_FALSE(silentReader->StartReading());
}
}  // namespace
}  // namespace assetreadertests
