// The streaming MP4 writer against the project's reader: the frames of several chunks come back at
// their times (a lengthened frame holding its place), with the metadata, and a writer that does not
// finish leaves the file that was there before and no temporary.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Platform/Media/MovieFile.h"
#include "Platform/Media/VideoPictures.h"
#include "Platform/VideoWriter/Mp4FileWriter.h"
#include "TestSupport/TempDirectory.h"
#include "tools/Writers/Video/FrameBarCode.h"
#include "tools/Writers/Video/NumberedVideo.h"

namespace
{
constexpr int kWidth = 320, kHeight = 180;

// At 25 frames a second a frame lasts 90000 / 25 = 3600 ticks. Chunks of four and sync frames
// every five do not line up, so a chunk may start on a frame that is not a sync frame.
videowriter::Mp4FileSettings Settings()
{
    videowriter::Mp4FileSettings settings;
    settings.video.width = kWidth;
    settings.video.height = kHeight;
    settings.video.framesPerSecond = 25.0;
    settings.video.keyFrameInterval = 5;
    settings.framesPerChunk = 4;
    return settings;
}

// Reports a failure with its reason and also returns it, because gtest's ASSERT macros cannot be
// used in a function that returns a value. Callers wrap the call in ASSERT_TRUE to stop the test.
bool AddNumberedFrame(videowriter::Mp4FileWriter& writer, int number)
{
    std::vector<uint8_t> bgra;
    videofiles::DrawNumberedFrame(number, 100, kWidth, kHeight, bgra);
    std::string error;
    const bool added = writer.AddFrame(bgra.data(), bgra.size(), error);
    EXPECT_TRUE(added) << error;
    return added;
}

// Reads back the number that AddNumberedFrame drew, which tells which frame a decoded picture is.
int NumberOf(const uikit::LayerImage& image)
{
    return videofiles::ReadPictureBarCode(image.bgra.data(), image.width, image.height);
}

// Lists whatever the folder holds, so comparing it with a single name also proves that nothing
// else is left. The iterator's order is unspecified; a comparison with several names would need
// sorting.
std::vector<std::string> NamesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}
}  // namespace

TEST(Mp4FileWriterTest, FramesOfSeveralChunksComeBackAtTheirTimesWithTheMetadata)
{
    testsupport::TempDirectory folder;
    const std::string path = folder.File("clip.mp4");
    videowriter::Mp4FileWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Open(path, Settings(), error)) << error;
    // Ten frames in chunks of four; frame 5 holds for two frames more (two left out after it).
    for (int number = 0; number < 10; ++number)
    {
        // The lengthening applies to the frame added last, so it has to come after frame 5 and
        // before frame 6.
        ASSERT_TRUE(AddNumberedFrame(writer, number));
        if (number == 5)
            writer.LengthenLastFrame(2 * writer.GetFrameTicks());
    }
    EXPECT_FALSE(std::filesystem::exists(path)) << "nothing is in place before Finish";
    // Taken before Finish, so that the size check below shows that finishing added bytes to those
    // of the frames.
    const uint64_t written = writer.GetByteCount();
    const std::vector<std::pair<std::string, std::string>> metadata = {{"level", "Level 1"}, {"stars", "3"}};
    ASSERT_TRUE(writer.Finish(metadata, error)) << error;
    EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"clip.mp4"}) << "the temporary became the file";
    EXPECT_GT(std::filesystem::file_size(path), written) << "the header after the frames";

    const std::shared_ptr<const media::MovieFile> movie = media::ReadMovieFile(path);
    ASSERT_NE(movie, nullptr);
    ASSERT_NE(movie->video, nullptr);
    EXPECT_TRUE(movie->unplayable.empty()) << movie->unplayable;
    EXPECT_EQ(movie->metadata, metadata);
    // Ten and not twelve: the held time makes sample 5 longer and adds no samples.
    ASSERT_EQ(movie->video->samples.size(), 10u);
    EXPECT_EQ(movie->video->firstMissingSample, 10u) << "every chunk's samples are in the file";
    EXPECT_DOUBLE_EQ(movie->duration, 12 / 25.0) << "ten frames and the two held";
    EXPECT_TRUE(movie->video->samples[5].sync) << "a sync frame every five";
    // Sample 6 starts after six frames and the two held ones, 8 / 25 = 0.32 s; without the
    // lengthening it would be 0.24 s.
    EXPECT_DOUBLE_EQ(movie->video->Seconds(movie->video->samples[6].decodeTime), 8 / 25.0);

    media::VideoPictures pictures(movie);
    bool failed = false;
    // The frame of each time: frame 5 shows from 0.2 s until 0.32 s.
    for (const auto& [seconds, number] : std::vector<std::pair<double, int>>{{0.0, 0}, {0.13, 3}, {0.21, 5}, {0.3, 5}, {0.33, 6}, {0.47, 9}})
    {
        // A frame lasts 0.04 s. So 0.13 s falls in frame 3, 0.21 s and 0.3 s in the long frame 5,
        // and 0.33 s just after it in frame 6. At 0.47 s, slot 11 less the two held ones is frame
        // 9.
        std::shared_ptr<const uikit::LayerImage> image = pictures.PictureAt(seconds, failed);
        ASSERT_NE(image, nullptr) << seconds;
        EXPECT_EQ(NumberOf(*image), number) << "at " << seconds << " s";
    }
    EXPECT_FALSE(failed);
}

// The title and comment go into the movie's metadata item list in the form an independent muxer
// writes: the same reader finds them in our file and in one that ffmpeg made (Tests/Data/README.md).
TEST(Mp4FileWriterTest, TheTitleAndCommentAreStandardTagsReadAsInAFileAnotherProgramMade)
{
    testsupport::TempDirectory folder;
    const std::string path = folder.File("clip.mp4");
    videowriter::Mp4FileWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Open(path, Settings(), error)) << error;
    ASSERT_TRUE(AddNumberedFrame(writer, 0));
    // The level's text equals the title on purpose of neither box: pairs and tags are stored
    // apart, and the checks below read each from its own place.
    const std::vector<std::pair<std::string, std::string>> metadata = {{"level", "H\u00fcgelland 2"}, {"stars", "3"}};
    ASSERT_TRUE(writer.Finish(metadata, videowriter::Mp4Tags{"H\u00fcgelland 2", "12.40 s - 3 stars"}, error)) << error;

    const std::shared_ptr<const media::MovieFile> ours = media::ReadMovieFile(path);
    ASSERT_NE(ours, nullptr);
    EXPECT_EQ(ours->metadata, metadata) << "the project's own boxes are kept";
    EXPECT_EQ(ours->tags.title, "H\u00fcgelland 2");
    EXPECT_EQ(ours->tags.comment, "12.40 s - 3 stars");

    const std::shared_ptr<const media::MovieFile> theirs = media::ReadMovieFile(std::string(VIDEOWRITER_TEST_DATA) + "/tagged-by-ffmpeg.mp4");
    ASSERT_NE(theirs, nullptr);
    EXPECT_EQ(theirs->tags.title, ours->tags.title);
    EXPECT_EQ(theirs->tags.comment, ours->tags.comment);
    // The standard tags must not turn up as key/value pairs as well.
    EXPECT_TRUE(theirs->metadata.empty());

    // A file without tags has none.
    videowriter::Mp4FileWriter plain;
    // Opens the same path again, so this also replaces a finished file. The pairs are still given
    // but no tags, so the user data is there without the item list.
    ASSERT_TRUE(plain.Open(path, Settings(), error)) << error;
    ASSERT_TRUE(AddNumberedFrame(plain, 0));
    ASSERT_TRUE(plain.Finish(metadata, error)) << error;
    const std::shared_ptr<const media::MovieFile> untagged = media::ReadMovieFile(path);
    ASSERT_NE(untagged, nullptr);
    EXPECT_EQ(untagged->tags.title, "");
    EXPECT_EQ(untagged->tags.comment, "");
}

TEST(Mp4FileWriterTest, AWriterThatDoesNotFinishLeavesTheFileThatWasThere)
{
    testsupport::TempDirectory folder;
    const std::string path = folder.File("clip.mp4");
    // Plain text that no writer here would produce, so any replacement of the file shows.
    ASSERT_TRUE(testsupport::WriteFileText(path, "the last recording"));
    struct Case
    {
        const char* name;
        bool discard;
        bool finishEmpty;
    };
    // The second case sets neither flag: the writer just goes out of scope with frames added, and
    // its destructor has to clean up.
    for (const Case c : {Case{"discarded", true, false}, Case{"dropped", false, false}, Case{"finished without frames", false, true}})
    {
        {
            // The inner block ends the writer's life before the folder is looked at; with the
            // writer still alive the dropped case would prove nothing.
            videowriter::Mp4FileWriter writer;
            std::string error;
            ASSERT_TRUE(writer.Open(path, Settings(), error)) << error;
            // Six frames are more than one chunk of four, so the writer is abandoned with one
            // chunk full and another begun.
            for (int number = 0; number < (c.finishEmpty ? 0 : 6); ++number)
                ASSERT_TRUE(AddNumberedFrame(writer, number));
            // Shows that there was a temporary to remove, without which the last check would pass
            // for nothing.
            EXPECT_TRUE(std::filesystem::exists(writer.GetTemporaryPath())) << c.name;
            if (c.discard)
                writer.Discard();
            if (c.finishEmpty)
            {
                // An empty recording must fail with a reason, and must not put an empty movie in
                // place of the old file.
                EXPECT_FALSE(writer.Finish({}, error)) << c.name;
                EXPECT_NE(error.find("nothing was recorded"), std::string::npos) << error;
            }
        }
        std::string kept;
        ASSERT_TRUE(testsupport::ReadFileBytes(path, kept));
        EXPECT_EQ(kept, "the last recording") << c.name;
        EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"clip.mp4"}) << c.name << ": no temporary left";
    }
}
