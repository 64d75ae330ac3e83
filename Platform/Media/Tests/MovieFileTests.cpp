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
#include "Platform/Media/URLAsset.h"
#include "Platform/Media/VideoPictures.h"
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
    static std::vector<uint8_t> Clip(videowriter::NumberedVideo video = videowriter::NumberedVideoOf(2.0, 320, 180))
    {
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_TRUE(videowriter::WriteNumberedVideo(video, bytes, error)) << error;
        return bytes;
    }

    std::shared_ptr<const media::MovieFile> Read(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        return media::ReadMovieFile(media::MakeMemorySource(name, bytes));
    }

    static int NumberOf(const uikit::LayerImage& image)
    {
        return videowriter::ReadFrameBarCode(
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
        videowriter::NumberedVideo video = videowriter::NumberedVideoOf(2.0, 320, 180);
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
        EXPECT_EQ(movie->video->fullRange, c.fullRange) << c.name;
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
        videowriter::DrawNumberedFrame(49, 50, 320, 180, drawn);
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
}  // namespace
