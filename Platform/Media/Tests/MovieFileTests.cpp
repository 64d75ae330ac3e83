// The project's MP4 reader and the H.264 decoding path against files of the project's writer: what
// the reader takes from a file, the frame that shows at a time (read back from the bar code each
// frame carries), seeking, the decoder's determinism, and files that are bad in every way the
// reader guards against.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Platform/Media/ContainerTimeline.h"
#include "Platform/Media/MediaLog.h"
#include "Platform/Media/MovieFile.h"
#include "Platform/Media/Tests/BoxPatches.h"
#include "Platform/Media/Tests/OnlyOpenH264.h"
#include "Platform/Media/URLAsset.h"
#include "Platform/Media/VideoPictures.h"
#include "Platform/Media/YuvToBgra.h"
#include "TestSupport/TempDirectory.h"
#include "TestSupport/VideoFixtures/VideoFileWriter.h"
#include "tools/Writers/Video/FrameBarCode.h"
#include "tools/Writers/Video/NumberedVideo.h"

namespace
{
std::vector<std::string> g_Lines;

void Collect(const char* line) { g_Lines.push_back(line); }

class MovieFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        media::ForgetMediaFaults();
        g_Lines.clear();
        media::SetMediaLogSink(&Collect);
    }
    void TearDown() override { media::SetMediaLogSink(nullptr); }

    // Two seconds at 25 frames a second, a sync frame each second.
    static std::vector<uint8_t> Clip(videofiles::NumberedVideo video = videofiles::NumberedVideoOf(2.0, 320, 180))
    {
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_TRUE(videofiles::WriteNumberedVideo(video, bytes, error)) << error;
        return bytes;
    }

    std::shared_ptr<const media::MovieFile> Read(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        return media::ReadMovieFile(media::MakeMemorySource(name, bytes));
    }

    static int NumberOf(const uikit::LayerImage& image)
    {
        return videofiles::ReadFrameBarCode(
            [&](int x, int y) {
                const uint8_t* p = &image.bgra[(size_t(y) * image.width + x) * 4];
                return (p[0] + p[1] + p[2]) / 3;
            },
            0, 0, image.width, image.height);
    }
};

// The writer's frames come back: count, duration, size, metadata, each time's frame by its bar
// code, and colours close to what was drawn, in either range and with 64-bit chunk offsets.
TEST_F(MovieFileTest, TheWritersFramesComeBackAtTheirTimes)
{
    struct Case
    {
        const char* name;
        bool fullRange;
        bool longOffsets;
    };
    for (const Case c : {Case{"video range", false, false}, Case{"full range", true, false}, Case{"64-bit offsets", false, true}})
    {
        videofiles::NumberedVideo video = videofiles::NumberedVideoOf(2.0, 320, 180);
        video.file.video.fullRange = c.fullRange;
        video.file.longChunkOffsets = c.longOffsets;
        video.file.metadata = {{"level", "Demo3"}, {"note", ""}};
        const std::shared_ptr<const media::MovieFile> movie = Read(c.name, Clip(video));
        ASSERT_NE(movie, nullptr) << c.name;
        ASSERT_NE(movie->video, nullptr) << c.name;
        EXPECT_TRUE(movie->unplayable.empty()) << c.name;
        EXPECT_EQ(movie->video->samples.size(), 50u) << c.name;
        EXPECT_EQ(movie->video->firstMissingSample, 50u) << c.name;
        EXPECT_DOUBLE_EQ(movie->duration, 2.0) << c.name;
        EXPECT_EQ(movie->video->width, 320) << c.name;
        EXPECT_EQ(movie->video->height, 180) << c.name;
        EXPECT_EQ(movie->video->colour.fullRange, c.fullRange) << c.name;
        EXPECT_EQ(movie->metadata, video.file.metadata) << c.name;

        media::VideoPictures pictures(movie);
        bool failed = false;
        for (const auto& [seconds, frame] : std::vector<std::pair<double, int>>{{0.0, 0}, {0.5, 12}, {1.0, 25}, {1.96, 49}, {5.0, 49}})
        {
            std::shared_ptr<const uikit::LayerImage> image = pictures.PictureAt(seconds, failed);
            ASSERT_NE(image, nullptr) << c.name << " at " << seconds;
            EXPECT_EQ(NumberOf(*image), frame) << c.name << " at " << seconds;
        }
        std::shared_ptr<const uikit::LayerImage> last = pictures.PictureAt(1.96, failed);
        std::vector<uint8_t> drawn;
        videofiles::DrawNumberedFrame(49, 50, 320, 180, drawn);
        long difference = 0;
        for (size_t i = 0; i < drawn.size(); ++i)
            difference += std::abs(int(drawn[i]) - int(last->bgra[i]));
        EXPECT_LT(double(difference) / double(drawn.size()), 4.0) << c.name << ": the colours as they were drawn";
        EXPECT_TRUE(g_Lines.empty()) << c.name << ": " << (g_Lines.empty() ? "" : g_Lines[0]);
    }
}

// Between frames nothing is decoded; a seek backwards decodes from the sync sample before the
// frame; the same frame decoded again, by another decoder, is the same to the byte.
TEST_F(MovieFileTest, SeeksDecodeFromTheSyncSampleBeforeAndTheSameFrameDecodesTheSame)
{
    const std::shared_ptr<const media::MovieFile> movie = Read("seek", Clip());
    ASSERT_NE(movie, nullptr);
    media::VideoPictures pictures(movie);
    bool failed = false;
    std::shared_ptr<const uikit::LayerImage> at = pictures.PictureAt(1.5, failed);
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(NumberOf(*at), 37);
    EXPECT_EQ(pictures.Decoder().DecodedSamples(), 13u) << "from the sync frame at 1 s, 25 to 37";
    EXPECT_EQ(pictures.PictureAt(1.51, failed), at) << "the same frame: nothing decoded";
    EXPECT_EQ(pictures.Decoder().DecodedSamples(), 13u);
    ASSERT_NE(pictures.PictureAt(1.6, failed), nullptr);
    EXPECT_EQ(pictures.Decoder().DecodedSamples(), 16u) << "onward from 37 to 40";
    std::shared_ptr<const uikit::LayerImage> back = pictures.PictureAt(0.2, failed);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(NumberOf(*back), 5);
    EXPECT_EQ(pictures.Decoder().DecodedSamples(), 22u) << "backwards: from the sync frame at 0, 0 to 5";
    EXPECT_EQ(NumberOf(*at), 37) << "a picture given out keeps its frame";

    media::VideoPictures again(movie);
    std::shared_ptr<const uikit::LayerImage> second = again.PictureAt(1.5, failed);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->bgra, at->bgra);
}

// Two samples at one time (sample 10's composition offset puts it beside sample 9, ties shown in
// decode order): read frame by frame, as the asset reader does, each frame is its own sample's
// picture and each sample is decoded once, through either decoder.
TEST_F(MovieFileTest, TwoSamplesAtOneTimeEachGiveTheirOwnPictureThroughEitherDecoder)
{
    videofiles::NumberedVideo video = videofiles::NumberedVideoOf(2.0, 320, 180);
    video.file.compositionOffsets.assign(50, 3600);
    video.file.compositionOffsets[10] = 0;
    const std::vector<uint8_t> bytes = Clip(video);
    for (const bool openH264 : {false, true})
    {
        SCOPED_TRACE(openH264 ? "OpenH264" : "libavcodec");
        const OnlyOpenH264 choice(openH264);
        const std::shared_ptr<const media::MovieFile> movie = Read("one time", bytes);
        ASSERT_NE(movie, nullptr);
        media::VideoFrameDecoder decoder(movie);
        ASSERT_EQ(decoder.FrameCount(), 50u);
        EXPECT_EQ(decoder.FrameTime(9), decoder.FrameTime(10));
        for (size_t frame = 0; frame < decoder.FrameCount(); ++frame)
        {
            ASSERT_TRUE(decoder.Decode(frame)) << decoder.GetFailure();
            const media::DecodedPicture& picture = decoder.Picture();
            std::vector<uint8_t> bgra(size_t(picture.width) * size_t(picture.height) * 4);
            media::ConvertToBgra(picture, decoder.Track().colour, bgra.data(), std::ptrdiff_t(picture.width) * 4);
            EXPECT_EQ(videofiles::ReadPictureBarCode(bgra.data(), picture.width, picture.height), int(frame));
        }
        EXPECT_EQ(decoder.DecodedSamples(), 50u) << "each sample once";
    }
    EXPECT_TRUE(g_Lines.empty()) << g_Lines.front();
}

using boxpatches::PayloadOf;
using boxpatches::Put32;

// Bad files of every kind: none crashes or allocates without bound, each says what is wrong in one
// line however often it is read, and playback ends where it must: an item whose tracks cannot be
// read fails, one whose samples stop early fails there, one the reader can mend plays.
TEST_F(MovieFileTest, BadFilesSayWhatIsWrongOnceAndEndPlaybackWhereTheyMust)
{
    const std::vector<uint8_t> good = Clip();
    const auto patched = [&](const char* type, size_t offset, uint32_t value) {
        std::vector<uint8_t> bytes = good;
        Put32(bytes, PayloadOf(bytes, type) + offset, value);
        return bytes;
    };
    std::vector<uint8_t> corrupt = good;
    // Sample 5's first NAL size: far past the sample.
    {
        const size_t sizes = PayloadOf(corrupt, "stsz") + 12, data = PayloadOf(corrupt, "mdat");
        size_t at = data;
        for (int i = 0; i < 5; ++i)
            at += uint32_t(corrupt[sizes + 4 * i]) << 24 | uint32_t(corrupt[sizes + 4 * i + 1]) << 16 |
                  uint32_t(corrupt[sizes + 4 * i + 2]) << 8 | corrupt[sizes + 4 * i + 3];
        Put32(corrupt, at, 0x7FFFFFF0);
    }
    videofiles::NumberedVideo backwards = videofiles::NumberedVideoOf(2.0, 320, 180);
    backwards.file.compositionOffsets.assign(50, 3600);
    backwards.file.compositionOffsets[10] = -7200;
    std::vector<uint8_t> wideSize = good;
    // The avc1 entry's width (a 16-bit field) at 9000.
    wideSize[PayloadOf(wideSize, "avc1") + 24] = 9000 >> 8;
    wideSize[PayloadOf(wideSize, "avc1") + 25] = 9000 & 0xFF;

    enum Ending
    {
        kNoMovie,
        kTracksFail,
        kFailsAt,
        kPlays,
    };
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        Ending ending;
        // Frames that play, and where playback fails for kFailsAt.
        size_t frames;
        double failAt;
        // Lines told, and a word of the one told.
        size_t lines;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"empty", {}, kNoMovie, 0, 0, 1, "empty"},
        {"text", {'n', 'o', 't', ' ', 'm', 'p', '4', '\n'}, kNoMovie, 0, 0, 1, "not an MP4"},
        {"cut in its header", std::vector<uint8_t>(good.begin(), good.begin() + 200), kNoMovie, 0, 0, 1, "cut short"},
        {"cut in its frames", std::vector<uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2)), kFailsAt, 0, 0, 1,
         "past the file's end"},
        {"header only", testsupport::WriteVideoFile(testsupport::VideoFileDescription{}), kPlays, 0, 0, 0, ""},
        {"frame size 0", patched("avc1", 24, 0x00000000 | 180), kTracksFail, 0, 0, 1, "frame size 0 x 180"},
        {"frame size 9000", wideSize, kTracksFail, 0, 0, 1, "9000 x 180"},
        {"sample 3 too large", patched("stsz", 12 + 4 * 3, 0x7FFFFFFF), kFailsAt, 3, 0.12, 1, "sample 3"},
        {"second chunk past the end", patched("stco", 8 + 4, 0xFFFFFF00), kFailsAt, 25, 1.0, 1, "sample 25"},
        {"a billion samples", patched("stsz", 8, 1000000000), kTracksFail, 0, 0, 1, "1000000000 samples"},
        {"a billion times", patched("stts", 8, 1000000000), kPlays, 50, 0, 0, ""},
        {"ten seconds long", patched("mvhd", 16, 10000), kPlays, 50, 0, 1, "disagrees"},
        {"corrupt sample 5", corrupt, kPlays, 50, 0, 1, "frame 5"},
        {"times out of decode order", Clip(backwards), kPlays, 50, 0, 0, ""},
    };
    for (const Case& c : cases)
    {
        g_Lines.clear();
        // Read twice: the second reading says nothing new.
        std::shared_ptr<const media::MovieFile> movie = Read(c.name, c.bytes);
        Read(c.name, c.bytes);
        if (c.ending == kNoMovie)
        {
            EXPECT_EQ(movie, nullptr) << c.name;
        }
        else
        {
            ASSERT_NE(movie, nullptr) << c.name;
            const media::Timeline timeline = media::TimelineOfMovie(*movie);
            EXPECT_EQ(timeline.tracksLoad, c.ending != kTracksFail) << c.name;
            EXPECT_DOUBLE_EQ(timeline.duration, 2.0) << c.name;
            if (c.ending == kFailsAt && c.frames > 0)
            {
                EXPECT_NEAR(timeline.failAt, c.failAt, 1e-9) << c.name;
            }
            EXPECT_EQ(c.ending == kFailsAt, timeline.failAt >= 0.0) << c.name;
            const size_t frames = movie->video != nullptr && c.ending != kTracksFail ? movie->video->firstMissingSample : 0;
            if (c.ending != kFailsAt || c.frames > 0)
            {
                EXPECT_EQ(frames, c.frames) << c.name;
            }
            // Every frame there, twice over: a sample that does not decode fails its frame alone.
            if (frames > 0)
            {
                media::VideoPictures pictures(movie);
                size_t shown = 0;
                for (int pass = 0; pass < 2; ++pass)
                    for (size_t frame = 0; frame < frames; ++frame)
                    {
                        bool failed = false;
                        shown += pictures.PictureAt(pictures.Decoder().FrameSeconds(frame) + 0.001, failed) != nullptr ? 1 : 0;
                    }
                const size_t expected = c.bytes == corrupt ? 2u * 25 + 2u * 5 : 2 * frames;
                EXPECT_EQ(shown, expected) << c.name << ": a corrupt frame fails until the next sync frame";
            }
        }
        ASSERT_EQ(g_Lines.size(), c.lines) << c.name << (g_Lines.empty() ? "" : ": " + g_Lines[0]);
        if (c.lines > 0)
        {
            EXPECT_NE(g_Lines[0].find(c.says), std::string::npos) << g_Lines[0];
            EXPECT_EQ(g_Lines[0].rfind(c.name, 0), 0u) << "the line names its file: " << g_Lines[0];
        }
    }
}
}  // namespace
