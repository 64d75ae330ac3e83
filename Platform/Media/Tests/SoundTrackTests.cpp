// A movie's AAC sound: what the reader takes from another encoder's files, the decode on the movie's
// timeline against ffmpeg's own (the MD5 of every frame of 16-bit PCM), moves that give what an
// unbroken decode gives, and the tracks that are not heard, each with its line, the video playing
// all the same.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Platform/Media/ArrivingSource.h"
#include "Platform/Media/AvCodecLibrary.h"
#include "Platform/Media/MediaLog.h"
#include "Platform/Media/MovieFile.h"
#include "Platform/Media/SoundTrackDecoder.h"
#include "Platform/Media/Tests/BoxPatches.h"
#include "TestSupport/VideoFixtures/EncodedSound.h"
#include "TestSupport/VideoFixtures/EncodedVideos.h"

namespace
{
std::vector<std::string> g_SoundLines;

void CollectSound(const char* line) { g_SoundLines.push_back(line); }

class SoundTrackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        media::ForgetMediaFaults();
        g_SoundLines.clear();
        media::SetMediaLogSink(&CollectSound);
    }
    void TearDown() override
    {
        media::SetMediaLogSink(nullptr);
        media::TurnOffAvCodec(false);
    }

    static std::vector<uint8_t> FixtureBytes(const std::string& name)
    {
        std::ifstream file(testsupport::EncodedVideoPath(name), std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }
    static std::shared_ptr<const media::MovieFile> Read(const std::vector<uint8_t>& bytes)
    {
        return media::ReadMovieFile(media::MakeMemorySource("patched.mp4", bytes));
    }

    // The whole sound, read in pieces of an odd size.
    static std::vector<float> ReadAll(media::SoundTrackDecoder& decoder)
    {
        std::vector<float> all(size_t(decoder.LengthFrames()) * size_t(decoder.Channels()));
        for (size_t at = 0; at < decoder.LengthFrames(); at += 777)
        {
            const size_t frames = std::min<size_t>(777, size_t(decoder.LengthFrames()) - at);
            decoder.Read(all.data() + at * size_t(decoder.Channels()), frames);
        }
        return all;
    }

    static bool Logged(const std::string& text)
    {
        return std::any_of(g_SoundLines.begin(), g_SoundLines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
};

// The tone's track as its boxes give it, and the track of a file whose sound comes first.
TEST_F(SoundTrackTest, TheReaderTakesTheFirstAacTrackWithItsConfigurationSamplesAndEdit)
{
    const std::shared_ptr<const media::MovieFile> tone = media::ReadMovieFile(testsupport::EncodedVideoPath("tone"));
    ASSERT_NE(tone, nullptr);
    ASSERT_NE(tone->sound, nullptr);
    const media::SoundTrack& sound = *tone->sound;
    EXPECT_EQ(sound.trackID, 2u);
    EXPECT_EQ(sound.index, 0);
    EXPECT_EQ(sound.timescale, 48000u);
    // AAC LC, 48,000 Hz, one channel, and no SBR said outright.
    EXPECT_EQ(sound.decoderConfig, (std::vector<uint8_t>{0x11, 0x88, 0x56, 0xE5, 0x00}));
    ASSERT_EQ(sound.samples.size(), 114u);
    EXPECT_EQ(sound.samples[5].decodeTime, 5 * 1024);
    EXPECT_EQ(sound.samples[5].duration, 1024u);
    EXPECT_EQ(sound.firstMissingSample, 114u);
    EXPECT_EQ(sound.mediaStart, 1024);
    EXPECT_DOUBLE_EQ(sound.leadSeconds, 0.0);
    EXPECT_DOUBLE_EQ(sound.shownSeconds, 2.4);
    ASSERT_NE(tone->video, nullptr);
    EXPECT_EQ(tone->video->shown.size(), 60u);

    const std::shared_ptr<const media::MovieFile> first = media::ReadMovieFile(testsupport::EncodedVideoPath("sound-first"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->sound, nullptr);
    EXPECT_EQ(first->sound->trackID, 1u);
    EXPECT_EQ(first->sound->timescale, 22050u);
    EXPECT_TRUE(g_SoundLines.empty()) << g_SoundLines.front();
}

// Every frame ffmpeg decodes within the sound heard is the same to the bit as 16-bit PCM, from the
// first sample the edit list plays to its end: the tone's (2.4 s at 48,000 Hz) and the sound of the
// file whose sound track comes first (1.6 s at 22,050 Hz).
TEST_F(SoundTrackTest, TheDecodeIsFfmpegsFrameByFrame)
{
    ASSERT_NE(media::AvCodec(), nullptr);
    struct Case
    {
        const char* name;
        int rate;
        uint64_t frames;
        size_t ffmpegsFrames;
        size_t wholeFramesHeard;
    };
    for (const Case c : {Case{"tone", 48000, 115200, 113, 112}, Case{"sound-first", 22050, 35280, 35, 34}})
    {
        std::unique_ptr<media::SoundTrackDecoder> decoder =
            media::SoundTrackDecoder::Open(media::ReadMovieFile(testsupport::EncodedVideoPath(c.name)));
        ASSERT_NE(decoder, nullptr) << c.name;
        EXPECT_EQ(decoder->SampleRate(), c.rate);
        EXPECT_EQ(decoder->Channels(), 1);
        EXPECT_EQ(decoder->LengthFrames(), c.frames);
        const std::vector<float> all = ReadAll(*decoder);
        const std::vector<testsupport::SoundFrameDigest> digests = testsupport::EncodedSoundDigests(c.name);
        ASSERT_EQ(digests.size(), c.ffmpegsFrames);
        size_t compared = 0;
        for (const testsupport::SoundFrameDigest& frame : digests)
        {
            if (frame.start + frame.length > int64_t(decoder->LengthFrames()))
                continue;
            EXPECT_EQ(testsupport::Pcm16Digest(all.data() + frame.start, size_t(frame.length)), frame.md5)
                << c.name << " frame at " << frame.start;
            ++compared;
        }
        EXPECT_EQ(compared, c.wholeFramesHeard);
    }
}

// A move lands where it says, and what follows is what the unbroken decode gives, to the bit: into
// the middle of a sample, back to the start, over the end (then silence), onto a sample's first
// frame, and back by less than a second.
TEST_F(SoundTrackTest, AMoveGivesWhatTheUnbrokenDecodeGives)
{
    ASSERT_NE(media::AvCodec(), nullptr);
    const std::shared_ptr<const media::MovieFile> movie = media::ReadMovieFile(testsupport::EncodedVideoPath("tone"));
    std::unique_ptr<media::SoundTrackDecoder> decoder = media::SoundTrackDecoder::Open(movie);
    ASSERT_NE(decoder, nullptr);
    const std::vector<float> all = ReadAll(*decoder);
    for (const size_t frame : {size_t(60000), size_t(1500), size_t(0), size_t(113000), size_t(3 * 1024), size_t(100001),
                               size_t(90000)})
    {
        decoder->Seek(frame);
        std::vector<float> piece(4096, 1.0f);
        decoder->Read(piece.data(), piece.size());
        for (size_t i = 0; i < piece.size(); ++i)
        {
            const float expected = frame + i < all.size() ? all[frame + i] : 0.0f;
            ASSERT_EQ(piece[i], expected) << "from " << frame << ", frame " << i;
        }
    }
}

// Of a movie still arriving, a sample whose bytes have not come is silence, said as missed; once
// they have, the same frames read again are the unbroken decode's.
TEST_F(SoundTrackTest, ASampleNotArrivedYetIsSilentUntilItHas)
{
    ASSERT_NE(media::AvCodec(), nullptr);
    const std::vector<uint8_t> bytes = FixtureBytes("tone");
    std::unique_ptr<media::SoundTrackDecoder> whole = media::SoundTrackDecoder::Open(Read(bytes));
    ASSERT_NE(whole, nullptr);
    const std::vector<float> all = ReadAll(*whole);
    auto source = std::make_shared<media::ArrivingSource>("arriving.mp4");
    source->DeclareLength(bytes.size());
    const size_t cut = size_t(Read(bytes)->sound->samples[60].offset);
    source->Append(bytes.data(), cut);
    std::unique_ptr<media::SoundTrackDecoder> decoder = media::SoundTrackDecoder::Open(media::ReadMovieFile(source));
    ASSERT_NE(decoder, nullptr);
    // Sample 60 is heard from frame 59 x 1024 on (the priming before the first one is not).
    const size_t missing = 59 * 1024;
    std::vector<float> read(70000);
    decoder->Read(read.data(), read.size());
    EXPECT_TRUE(std::equal(read.begin(), read.begin() + missing, all.begin()));
    EXPECT_TRUE(std::all_of(read.begin() + missing, read.end(), [](float sample) { return sample == 0.0f; }));
    EXPECT_TRUE(decoder->MissedBytes());
    EXPECT_FALSE(decoder->MissedBytes());

    source->Append(bytes.data() + cut, bytes.size() - cut);
    decoder->Seek(missing);
    read.resize(all.size() - missing);
    decoder->Read(read.data(), read.size());
    EXPECT_TRUE(std::equal(read.begin(), read.end(), all.begin() + missing));
    EXPECT_FALSE(decoder->MissedBytes());
    EXPECT_TRUE(g_SoundLines.empty()) << g_SoundLines.front();
}

// Without libavcodec the sound is not heard, said once for the file; a sound track of another codec
// is passed over, said too; a track the reader cannot follow (an edit list that does not read) is not
// heard; and each video plays.
TEST_F(SoundTrackTest, ASoundThatIsNotHeardIsSaidOnceAndTheVideoPlays)
{
    media::TurnOffAvCodec(true);
    const std::shared_ptr<const media::MovieFile> tone = media::ReadMovieFile(testsupport::EncodedVideoPath("tone"));
    EXPECT_EQ(media::SoundTrackDecoder::Open(tone), nullptr);
    EXPECT_EQ(media::SoundTrackDecoder::Open(tone), nullptr);
    EXPECT_EQ(g_SoundLines.size(), 1u);
    EXPECT_TRUE(Logged("tone.mp4: its sound is not heard: libavcodec, which decodes it, is not used")) << g_SoundLines.front();
    media::TurnOffAvCodec(false);

    // The decoder configuration's object type made MPEG-1 audio's.
    std::vector<uint8_t> bytes = FixtureBytes("tone");
    const size_t stream = boxpatches::PayloadOf(bytes, "esds");
    ASSERT_EQ(bytes[stream + 17], 0x40);
    bytes[stream + 17] = 0x6B;
    std::shared_ptr<const media::MovieFile> other = Read(bytes);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->sound, nullptr);
    EXPECT_EQ(other->audioTrackCount, 1);
    EXPECT_EQ(media::SoundTrackDecoder::Open(other), nullptr);
    EXPECT_TRUE(Logged("patched.mp4: its sound is not AAC; it is not heard"));
    EXPECT_NE(other->video, nullptr);
    EXPECT_TRUE(other->unplayable.empty());

    // The sound's edit list (its track is the second, so its edit list the last) made to claim a
    // second edit it has no room for.
    bytes = FixtureBytes("tone");
    size_t edits = 0;
    for (size_t at = 0; at + 4 <= bytes.size(); ++at)
        if (std::memcmp(&bytes[at], "elst", 4) == 0)
            edits = at + 4;
    ASSERT_EQ(boxpatches::Get32(bytes, edits + 12), 1024u);
    ASSERT_NE(edits, 0u);
    boxpatches::Put32(bytes, edits + 4, 2);
    g_SoundLines.clear();
    media::ForgetMediaFaults();
    other = Read(bytes);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->sound, nullptr);
    EXPECT_TRUE(Logged("patched.mp4: its sound's edit list cannot be followed; it is not heard"));
    EXPECT_NE(other->video, nullptr);
    EXPECT_TRUE(other->unplayable.empty());
}
}  // namespace
