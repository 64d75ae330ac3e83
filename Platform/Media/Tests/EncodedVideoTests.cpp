// The reader and the decoding path against files another encoder made (TestSupport/VideoFixtures/
// Encoded): Baseline, Main and High streams, B-frames with their reordering and edit lists, a group
// of x264's default length, a weighted fade, intra-only, level 6.2, an uneven size at 60 fps, a
// turned picture, a fragmented file, one whose sound track comes first, and High 10 and 4:4:4.
// Through libavcodec every frame's planes are ffmpeg's own decode, at its own time, the last frame
// included; through OpenH264 those without B-frames are, the rest come close, and the profiles it
// cannot decode are refused when the file is read.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Platform/Media/AvCodecLibrary.h"
#include "Platform/Media/ContainerTimeline.h"
#include "Platform/Media/EditList.h"
#include "Platform/Media/MediaLog.h"
#include "Platform/Media/MovieFile.h"
#include "Platform/Media/Tests/BoxPatches.h"
#include "Platform/Media/Tests/OnlyOpenH264.h"
#include "Platform/Media/VideoPictures.h"
#include "TestSupport/VideoFixtures/EncodedVideos.h"
#include "tools/Writers/Video/FrameBarCode.h"

namespace
{
std::vector<std::string> g_EncodedLines;

void CollectEncoded(const char* line) { g_EncodedLines.push_back(line); }

class EncodedVideoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        media::ForgetMediaFaults();
        g_EncodedLines.clear();
        media::SetMediaLogSink(&CollectEncoded);
        ASSERT_NE(media::AvCodec(), nullptr) << "the test machine has libavcodec (scripts/install-deps.sh)";
    }
    void TearDown() override { media::SetMediaLogSink(nullptr); }

    static std::shared_ptr<const media::MovieFile> Open(const std::string& name)
    {
        return media::ReadMovieFile(testsupport::EncodedVideoPath(name));
    }

    static std::string DigestOf(const media::DecodedPicture& picture)
    {
        return testsupport::PlanesDigest(picture.width, picture.height, picture.planes, picture.strides);
    }

    // ffmpeg's picture of the frame: to the byte, or of a converted video its luma within a level
    // once scaled.
    static void ExpectFfmpegsFrame(const testsupport::EncodedVideo& video, int frame, const media::DecodedPicture& picture,
                                   const std::vector<testsupport::FfmpegFrame>& frames)
    {
        if (!video.converted)
        {
            EXPECT_EQ(DigestOf(picture), frames[size_t(frame)].digest) << "frame " << frame;
            return;
        }
        EXPECT_LE(testsupport::ScaledLumaDifference(video.name, frame, picture.width, picture.height, picture.planes[0],
                                                    picture.strides[0]),
                  1.0)
            << "frame " << frame;
    }

    static int NumberOf(const uikit::LayerImage& image)
    {
        return videofiles::ReadPictureBarCode(image.bgra.data(), image.width, image.height);
    }
};

// Every file: its size, length and frames, and at each frame's own time (and between it and the
// next) that frame, its planes as ffmpeg decoded them and its number in its pixels; played through
// once, each sample is decoded once.
TEST_F(EncodedVideoTest, EveryFrameShowsAtItsOwnTimeAsFfmpegDecodedIt)
{
    for (const testsupport::EncodedVideo& video : testsupport::EncodedVideos())
    {
        SCOPED_TRACE(video.name);
        const std::vector<testsupport::FfmpegFrame> frames = testsupport::EncodedVideoFrames(video.name);
        ASSERT_EQ(frames.size(), size_t(video.frames));
        const std::shared_ptr<const media::MovieFile> movie = Open(video.name);
        ASSERT_NE(movie, nullptr);
        ASSERT_NE(movie->video, nullptr);
        EXPECT_TRUE(movie->unplayable.empty()) << movie->unplayable;
        const double length = video.frames / video.framesPerSecond;
        EXPECT_NEAR(movie->duration, length, 1e-6);
        EXPECT_EQ(movie->video->width, video.width);
        EXPECT_EQ(movie->video->height, video.height);
        EXPECT_EQ(movie->video->rotation, video.rotation);

        media::VideoPictures pictures(movie);
        media::VideoFrameDecoder& decoder = pictures.Decoder();
        ASSERT_EQ(decoder.FrameCount(), size_t(video.frames));
        for (int frame = 0; frame < video.frames; ++frame)
        {
            const double at = frames[size_t(frame)].seconds;
            EXPECT_NEAR(at, frame / video.framesPerSecond, 1e-6) << "frame " << frame;
            EXPECT_NEAR(decoder.FrameSeconds(size_t(frame)), at, 1e-6) << "frame " << frame;
            for (const double seconds : {at, at + 0.5 / video.framesPerSecond})
            {
                bool failed = false;
                const std::shared_ptr<const uikit::LayerImage> image = pictures.PictureAt(seconds, failed);
                ASSERT_NE(image, nullptr) << "at " << seconds << ": " << decoder.GetFailure();
                EXPECT_EQ(NumberOf(*image), frame) << "at " << seconds;
                ExpectFfmpegsFrame(video, frame, decoder.Picture(), frames);
            }
        }
        EXPECT_EQ(decoder.DecodedSamples(), size_t(video.frames)) << "each sample once";
        bool failed = false;
        const std::shared_ptr<const uikit::LayerImage> end = pictures.PictureAt(length, failed);
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(NumberOf(*end), video.frames - 1) << "the last frame stays at the end";
        EXPECT_TRUE(g_EncodedLines.empty()) << g_EncodedLines.front();
    }
}

// A frame's luma as one plane of width x height bytes.
std::vector<uint8_t> LumaOf(const media::DecodedPicture& picture)
{
    std::vector<uint8_t> luma(size_t(picture.width) * size_t(picture.height));
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(&luma[size_t(y) * size_t(picture.width)], picture.planes[0] + std::ptrdiff_t(y) * picture.strides[0],
                    size_t(picture.width));
    return luma;
}

// The peak signal-to-noise ratio of one luma plane against another of the same size, in dB
// (infinite when they are the same).
double LumaPsnr(const std::vector<uint8_t>& ours, const std::vector<uint8_t>& reference)
{
    double squares = 0.0;
    for (size_t i = 0; i < ours.size(); ++i)
        squares += (double(ours[i]) - reference[i]) * (double(ours[i]) - reference[i]);
    return squares == 0.0 ? INFINITY : 10.0 * std::log10(255.0 * 255.0 * double(ours.size()) / squares);
}

// Every frame's luma in the order shown, through the library that decodes now; failed when one
// does not show or shows another frame's number.
std::vector<std::vector<uint8_t>> EveryLuma(const std::shared_ptr<const media::MovieFile>& movie,
                                           std::vector<std::string>& digests)
{
    std::vector<std::vector<uint8_t>> lumas;
    media::VideoPictures pictures(movie);
    for (size_t frame = 0; frame < pictures.Decoder().FrameCount(); ++frame)
    {
        bool failed = false;
        const std::shared_ptr<const uikit::LayerImage> image = pictures.PictureAt(pictures.Decoder().FrameSeconds(frame), failed);
        if (image == nullptr)
        {
            ADD_FAILURE() << "frame " << frame << ": " << pictures.Decoder().GetFailure();
            return lumas;
        }
        EXPECT_EQ(videofiles::ReadPictureBarCode(image->bgra.data(), image->width, image->height), int(frame));
        const media::DecodedPicture& picture = pictures.Decoder().Picture();
        lumas.push_back(LumaOf(picture));
        digests.push_back(testsupport::PlanesDigest(picture.width, picture.height, picture.planes, picture.strides));
    }
    return lumas;
}

// The same files with libavcodec turned off: OpenH264 gives ffmpeg's planes where there are no
// B-frames, and close to them (luma against libavcodec's, which is ffmpeg's) where there are, the
// long group included; the level 6.2 stream plays; High 10 and 4:4:4 are refused when the file is
// read, naming their profile.
TEST_F(EncodedVideoTest, ThroughOpenH264StreamsWithoutBFramesAreExactTheRestCloseAndOtherProfilesAreRefused)
{
    // The smallest luma PSNR of a B-frame stream's frame through OpenH264: 56.7 dB measured, on the
    // long group (x264's default of 250 frames: the error grows over it).
    constexpr double kLeastPsnr = 50.0;
    for (const testsupport::EncodedVideo& video : testsupport::EncodedVideos())
    {
        SCOPED_TRACE(video.name);
        std::vector<std::string> exactDigests;
        const std::vector<std::vector<uint8_t>> exact = EveryLuma(Open(video.name), exactDigests);
        const OnlyOpenH264 openH264;
        const std::shared_ptr<const media::MovieFile> movie = Open(video.name);
        ASSERT_NE(movie, nullptr);
        if (video.converted)
        {
            EXPECT_EQ(movie->unplayable.rfind(std::string("its H.264 profile ") + video.profile + " (", 0), 0u)
                << movie->unplayable;
            EXPECT_NE(movie->unplayable.find("is not one OpenH264 decodes"), std::string::npos) << movie->unplayable;
            continue;
        }
        EXPECT_TRUE(movie->unplayable.empty()) << movie->unplayable;
        std::vector<std::string> digests;
        const std::vector<std::vector<uint8_t>> lumas = EveryLuma(movie, digests);
        ASSERT_EQ(lumas.size(), exact.size());
        double least = INFINITY;
        for (size_t frame = 0; frame < lumas.size(); ++frame)
        {
            if (!video.reordered)
            {
                EXPECT_EQ(digests[frame], exactDigests[frame]) << "frame " << frame;
            }
            least = std::min(least, LumaPsnr(lumas[frame], exact[frame]));
        }
        RecordProperty(std::string(video.name) + "_least_psnr_db", std::to_string(least));
        EXPECT_GE(least, kLeastPsnr);
    }
}

std::vector<uint8_t> FileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The B-frame file's times as other writers put them: the same frames at the same times, whether
// the first frame's delay is taken away by the edit list or by signed (version 1) composition
// offsets; an edit list the reader cannot follow (another rate) is told once and the file plays
// from its first frame.
TEST_F(EncodedVideoTest, CompositionOffsetsAndEditListsPlaceEachFrameAtItsTime)
{
    using boxpatches::Get32;
    using boxpatches::PayloadOf;
    using boxpatches::Put32;
    const std::vector<uint8_t> original = FileBytes(testsupport::EncodedVideoPath("high-bframes"));
    std::vector<uint8_t> signedOffsets = original;
    {
        const size_t offsets = PayloadOf(signedOffsets, "ctts");
        signedOffsets[offsets] = 1;
        for (uint32_t entry = 0; entry < Get32(signedOffsets, offsets + 4); ++entry)
        {
            const size_t at = offsets + 8 + 8 * entry + 4;
            Put32(signedOffsets, at, Get32(signedOffsets, at) - 1024);
        }
        // The edit's media start: 0.
        Put32(signedOffsets, PayloadOf(signedOffsets, "elst") + 8 + 4, 0);
    }
    std::vector<uint8_t> otherRate = original;
    Put32(otherRate, PayloadOf(otherRate, "elst") + 8 + 8, 0x00020000);
    struct Case
    {
        const char* name;
        const std::vector<uint8_t>& bytes;
        size_t lines;
    };
    for (const Case& c : {Case{"as written", original, 0}, Case{"signed offsets", signedOffsets, 0},
                          Case{"another rate", otherRate, 1}})
    {
        SCOPED_TRACE(c.name);
        g_EncodedLines.clear();
        for (int reading = 0; reading < 2; ++reading)
        {
            const std::shared_ptr<const media::MovieFile> movie = media::ReadMovieFile(media::MakeMemorySource(c.name, c.bytes));
            ASSERT_NE(movie, nullptr);
            media::VideoPictures pictures(movie);
            ASSERT_EQ(pictures.Decoder().FrameCount(), 40u);
            EXPECT_NEAR(movie->duration, 1.6, 1e-9);
            for (const int frame : {0, 1, 2, 3, 20, 38, 39})
            {
                bool failed = false;
                EXPECT_NEAR(pictures.Decoder().FrameSeconds(size_t(frame)), frame / 25.0, 1e-9);
                const std::shared_ptr<const uikit::LayerImage> image = pictures.PictureAt(frame / 25.0, failed);
                ASSERT_NE(image, nullptr) << "frame " << frame;
                EXPECT_EQ(NumberOf(*image), frame);
            }
        }
        ASSERT_EQ(g_EncodedLines.size(), c.lines);
        if (c.lines > 0)
        {
            EXPECT_NE(g_EncodedLines[0].find("edit list cannot be followed"), std::string::npos) << g_EncodedLines[0];
        }
    }
}

// The edit list as the reader follows it: empty edits delay the media, the media's length ends it,
// the frame on screen at the media's start shows from it; other forms are not followed.
TEST(EditListTest, EmptyEditsDelayTheMediaAndItsLengthEndsIt)
{
    // Of a movie at 1000 a second: half a second empty, then a second of the media from 1024 of its
    // 12800 a second.
    const auto elst = [](uint32_t version, std::vector<std::vector<int64_t>> entries) {
        std::vector<uint8_t> bytes = {0, 0, 0, 0, 'e', 'l', 's', 't', uint8_t(version), 0, 0, 0};
        const auto put = [&](uint64_t value, int size) {
            for (int shift = (size - 1) * 8; shift >= 0; shift -= 8)
                bytes.push_back(uint8_t(value >> shift));
        };
        put(entries.size(), 4);
        for (const std::vector<int64_t>& entry : entries)
        {
            put(uint64_t(entry[0]), version == 1 ? 8 : 4);
            put(uint64_t(entry[1]), version == 1 ? 8 : 4);
            put(uint64_t(entry[2]), 4);
        }
        bytes[3] = uint8_t(bytes.size());
        return bytes;
    };
    const auto read = [](const std::vector<uint8_t>& box, media::EditList& list) {
        const media::IsoBox edits{media::BoxType("edts"), 0, box.size()};
        return media::ReadEditList(box, &edits, list);
    };
    media::EditList list;
    ASSERT_EQ(read(elst(0, {{500, -1, 0x10000}, {1000, 1024, 0x10000}}), list), media::EditListResult::kRead);
    EXPECT_EQ(list.emptyTime, 500u);
    EXPECT_EQ(list.mediaStart, 1024);
    EXPECT_EQ(list.shownTime, 1000u);
    media::VideoTrack track;
    track.timescale = 12800;
    for (int i = 0; i < 40; ++i)
    {
        media::VideoSample sample;
        sample.decodeTime = 512 * i;
        sample.duration = 512;
        // Composition a frame or two late, in decode order I P B B ...: shown from 1024 on, except
        // the first frame's 512 ticks before.
        sample.presentationTime = 512 * i + (i == 0 ? 512 : 1024);
        track.samples.push_back(sample);
    }
    ASSERT_TRUE(media::PlaceOnTimeline(&list, 1000, track));
    ASSERT_EQ(track.shown.size(), 25u) << "the frame on screen at the start, then those of the second after it";
    EXPECT_EQ(track.samples[track.shown[0]].presentationTime, 6400) << "half a second in";
    EXPECT_EQ(track.samples[track.shown[1]].presentationTime, 6400 + 512);
    EXPECT_EQ(track.endTime, 6400 + 12800);
    EXPECT_EQ(read(elst(1, {{1000, 0, 0x10000}}), list), media::EditListResult::kRead) << "64-bit fields";

    for (const auto& [what, box] : std::vector<std::pair<const char*, std::vector<uint8_t>>>{
             {"another rate", elst(0, {{1000, 0, 0x20000}})},
             {"two media edits", elst(0, {{500, 0, 0x10000}, {500, 2048, 0x10000}})},
             {"an empty edit last", elst(0, {{500, 0, 0x10000}, {500, -1, 0x10000}})},
             {"version 2", elst(2, {{1000, 0, 0x10000}})}})
        EXPECT_EQ(read(box, list), media::EditListResult::kUnfollowable) << what;
    EXPECT_EQ(read(elst(0, {}), list), media::EditListResult::kNone) << "no edits";
}

// What the files' headers say: the turned picture's size as shown, the sound track before the
// video counted and passed over, the fragmented file's length.
TEST_F(EncodedVideoTest, TheHeadersSizeTracksAndLengthAreThoseTheFilesGive)
{
    const media::Timeline turned = media::TimelineOfMovie(*Open("rotate-90"));
    EXPECT_EQ(turned.naturalWidth, 108);
    EXPECT_EQ(turned.naturalHeight, 192);
    const media::Timeline upright = media::TimelineOfMovie(*Open("high-bframes"));
    EXPECT_EQ(upright.naturalWidth, 192);
    EXPECT_EQ(upright.naturalHeight, 108);

    const std::shared_ptr<const media::MovieFile> sound = Open("sound-first");
    EXPECT_EQ(sound->audioTrackCount, 1);
    EXPECT_EQ(sound->video->trackID, 2u);

    const std::shared_ptr<const media::MovieFile> fragmented = Open("fragmented");
    EXPECT_NEAR(fragmented->duration, 1.6, 1e-9);
    EXPECT_NEAR(media::TimelineOfMovie(*fragmented).duration, 1.6, 1e-9);
    EXPECT_EQ(fragmented->video->samples.size(), 40u);
    size_t syncs = 0;
    for (const media::VideoSample& sample : fragmented->video->samples)
        syncs += sample.sync ? 1 : 0;
    EXPECT_EQ(syncs, 4u) << "a sync frame every 12";
    EXPECT_TRUE(g_EncodedLines.empty()) << g_EncodedLines.front();
}

// A seek into the middle of a file with B-frames decodes from the sync sample before the frame
// (not from the start), backwards too, and gives ffmpeg's frame; the same frame decoded again, by
// the same decoder after a seek or by another, is the same to the byte.
TEST_F(EncodedVideoTest, SeeksIntoBFramesDecodeFromTheSyncSampleBeforeAndTheSameFrameDecodesTheSame)
{
    for (const char* name : {"high-bframes", "fragmented", "size-334x186-60fps"})
    {
        SCOPED_TRACE(name);
        const testsupport::EncodedVideo& video = testsupport::EncodedVideoNamed(name);
        const std::vector<testsupport::FfmpegFrame> digests = testsupport::EncodedVideoFrames(name);
        const std::shared_ptr<const media::MovieFile> movie = Open(name);
        ASSERT_NE(movie, nullptr);
        media::VideoPictures pictures(movie);
        bool failed = false;
        // A frame between two sync frames (one every 12 samples), then one before it, then again.
        const std::vector<int> seeks = {30, 17, 5, 30};
        std::vector<std::shared_ptr<const uikit::LayerImage>> seen;
        size_t decodedBefore = 0;
        for (const int frame : seeks)
        {
            seen.push_back(pictures.PictureAt(frame / video.framesPerSecond, failed));
            ASSERT_NE(seen.back(), nullptr) << pictures.Decoder().GetFailure();
            EXPECT_EQ(NumberOf(*seen.back()), frame);
            ExpectFfmpegsFrame(video, frame, pictures.Decoder().Picture(), digests);
            const size_t decoded = pictures.Decoder().DecodedSamples() - decodedBefore;
            decodedBefore = pictures.Decoder().DecodedSamples();
            EXPECT_LE(decoded, size_t(frame % 12) + 6) << "frame " << frame << ": from the sync sample before it";
        }
        EXPECT_EQ(seen[0]->bgra, seen[3]->bgra) << "the same frame after seeking away and back";
        media::VideoPictures again(movie);
        const std::shared_ptr<const uikit::LayerImage> other = again.PictureAt(30 / video.framesPerSecond, failed);
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(other->bgra, seen[0]->bgra) << "the same frame from another decoder";
    }
}
}  // namespace
