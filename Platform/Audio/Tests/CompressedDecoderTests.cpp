// MPEG, Ogg Vorbis and tracker decoding against fixtures made from known samples, type detection,
// and bad data: cut short, corrupt, or not what its type says.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Platform/Audio/Codec.h"
#include "Platform/Audio/CompressedDecoders.h"
#include "Platform/Audio/System.h"
#include "TestSupport/AudioFixtures/AudioFixtureWriters.h"

namespace compresseddecodertests
{
// Interleaved samples at half of full scale. Each further channel runs 0.5 radians ahead, so
// swapped or duplicated channels show up as a difference.
std::vector<float> Sine(size_t frames, int channels, int frequency, double hertz)
{
    std::vector<float> samples(frames * size_t(channels));
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[i * size_t(channels) + size_t(c)] =
                float(0.5 * std::sin(2.0 * M_PI * hertz * double(i) / frequency + c * 0.5));
    return samples;
}

// Root-mean-square difference over the middle of the two signals.
double RmsDifference(const std::vector<float>& a, const std::vector<float>& b, size_t skip)
{
    // Only the length both signals share is compared, so callers check the frame count separately.
    // `skip` counts samples, not frames, and is left off both ends: with n 10 and skip 3, samples
    // 3 to 6 are used.
    const size_t n = std::min(a.size(), b.size());
    double sum = 0.0;
    size_t count = 0;
    for (size_t i = skip; i + skip < n; ++i, ++count)
        sum += double(a[i] - b[i]) * double(a[i] - b[i]);
    // With nothing to compare the answer is 1.0, far above the limits the tests set, so an empty
    // decode cannot pass as a perfect match.
    return count > 0 ? std::sqrt(sum / double(count)) : 1.0;
}

// Sign changes per second of the left channel.
double CrossingsPerSecond(const audiokit::DecodedAudio& audio)
{
    // The step of 2 reads the first of two interleaved channels, so the audio must be stereo. A
    // plain tone changes sign twice a period: 259 Hz gives about 518 crossings per second.
    size_t crossings = 0;
    const size_t frames = audio.Frames();
    for (size_t i = 1; i < frames; ++i)
        if ((audio.samples[(i - 1) * 2] < 0.0f) != (audio.samples[i * 2] < 0.0f))
            ++crossings;
    return double(crossings) / (double(frames) / audio.frequency);
}
}  // namespace compresseddecodertests

using namespace compresseddecodertests;

TEST(CompressedDecoders, Mp3DecodesToItsSamplesWithoutTheEncoderDelay)
{
    const std::vector<float> sine = Sine(22050, 1, 44100, 440.0);
    const std::vector<uint8_t> mp3 = testsupport::EncodeMp3(sine, 1, 44100);
    audiokit::DecodedAudio audio;
    ASSERT_EQ(audiokit::kOk, audiokit::DecodeAudio(audiokit::kSoundTypeMPEG, mp3.data(), mp3.size(), nullptr, audio));
    EXPECT_EQ(audiokit::kSoundTypeMPEG, audio.type);
    EXPECT_EQ(1, audio.channels);
    EXPECT_EQ(44100, audio.frequency);
    // An exact match, so any delay or padding frames left in by the decoder would fail here even
    // if the waveform were right.
    EXPECT_EQ(sine.size(), audio.Frames());
    // The codec's noise stays under 0.025; a one-sample shift alone would give 0.028.
    EXPECT_LT(RmsDifference(sine, audio.samples, 1152), 0.025);
}

TEST(CompressedDecoders, OggVorbisDecodesToItsSamplesExactlyAsLong)
{
    const std::vector<float> sine = Sine(24000, 2, 48000, 1000.0);
    const std::vector<uint8_t> ogg = testsupport::EncodeOggVorbis(sine, 2, 48000);
    audiokit::DecodedAudio audio;
    ASSERT_EQ(audiokit::kOk, audiokit::DecodeAudio(audiokit::kSoundTypeOggVorbis, ogg.data(), ogg.size(), nullptr, audio));
    EXPECT_EQ(audiokit::kSoundTypeOggVorbis, audio.type);
    EXPECT_EQ(2, audio.channels);
    EXPECT_EQ(48000, audio.frequency);
    EXPECT_EQ(24000u, audio.Frames());
    // In stereo, skipping 2048 samples leaves 1024 frames off each end. The sine's own RMS is
    // about 0.354, so silence in place of the sound would miss the limit of 0.01 by far.
    EXPECT_LT(RmsDifference(sine, audio.samples, 2048), 0.01);
}

TEST(CompressedDecoders, ModulePlaysItsRowsOnceAtItsNotesPitch)
{
    // Eight rows of 0.12 s; a 32-sample square wave at 8,287 Hz sounds at 259 Hz.
    const std::vector<uint8_t> mod = testsupport::WriteMinimalMod(8, 32, 428);
    audiokit::DecodedAudio audio;
    ASSERT_EQ(audiokit::kOk, audiokit::DecodeAudio(audiokit::kSoundTypeMOD, mod.data(), mod.size(), nullptr, audio));
    EXPECT_EQ(audiokit::kSoundTypeMOD, audio.type);
    EXPECT_EQ(2, audio.channels);
    EXPECT_EQ(44100, audio.frequency);
    // 0.96 s is 42336 frames and the tolerance of 882 is 20 ms. A module that played its rows
    // twice would give about 84672.
    EXPECT_NEAR(0.96 * 44100, double(audio.Frames()), 882.0);
    // 7093789.2 / 856 is 8287 samples per second, and over a 32-sample wave that is 258.97 Hz.
    // Doubled for two crossings a period it is about 517.9, so the tolerance of 15 allows some 7.5
    // Hz.
    EXPECT_NEAR(2.0 * 7093789.2 / (2.0 * 428.0) / 32.0, CrossingsPerSecond(audio), 15.0);
}

TEST(CompressedDecoders, UnknownTypeIsDetectedAndDataDecodesAsWhatItIs)
{
    const std::vector<float> sine = Sine(4410, 1, 44100, 440.0);
    const std::vector<uint8_t> mp3 = testsupport::EncodeMp3(sine, 1, 44100);
    const std::vector<uint8_t> ogg = testsupport::EncodeOggVorbis(sine, 1, 44100);
    const std::vector<uint8_t> mod = testsupport::WriteMinimalMod(2, 16, 428);
    // Rows point at the vectors above instead of copying them. The first three give no type, the
    // fourth gives a wrong one that the data overrules, and the last shows that a tracker type is
    // not overruled.
    const struct
    {
        const std::vector<uint8_t>* data;
        int suggested;
        int type;
    } cases[] = {
        {&mp3, audiokit::kSoundTypeUnknown, audiokit::kSoundTypeMPEG},
        {&ogg, audiokit::kSoundTypeUnknown, audiokit::kSoundTypeOggVorbis},
        {&mod, audiokit::kSoundTypeUnknown, audiokit::kSoundTypeMOD},
        {&ogg, audiokit::kSoundTypeMPEG, audiokit::kSoundTypeOggVorbis},
        {&mod, audiokit::kSoundTypeXM, audiokit::kSoundTypeXM},  // a tracker type is taken as given
    };
    for (const auto& c : cases)
    {
        audiokit::DecodedAudio audio;
        // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the streamed
        // type tells which row it was.
        EXPECT_EQ(audiokit::kOk, audiokit::DecodeAudio(c.suggested, c.data->data(), c.data->size(), nullptr, audio))
            << c.type;
        EXPECT_EQ(c.type, audio.type);
        EXPECT_GT(audio.Frames(), 0u);
    }
    EXPECT_EQ(audiokit::kSoundTypeMPEG, audiokit::DetectSoundType(mp3.data(), mp3.size()));
    // The pointer is to real MPEG data but the size is 0, so detection has to go by the size and
    // not look at the bytes.
    EXPECT_EQ(audiokit::kSoundTypeUnknown, audiokit::DetectSoundType(mp3.data(), 0));
}

TEST(CompressedDecoders, CutShortOrCorruptDataGivesTheFormatErrorAndNoSamples)
{
    const std::vector<float> sine = Sine(8820, 1, 44100, 440.0);
    std::vector<uint8_t> ogg = testsupport::EncodeOggVorbis(sine, 1, 44100);
    std::vector<uint8_t> mp3 = testsupport::EncodeMp3(sine, 1, 44100);
    std::vector<uint8_t> mod = testsupport::WriteMinimalMod(4, 32, 428);
    // Holds its data by value, since several rows are built in place and a pointer to such a
    // temporary would dangle.
    struct Case
    {
        const char* what;
        int type;
        std::vector<uint8_t> data;
    };
    std::vector<uint8_t> garbledOgg = ogg;
    // Changes bytes 40, 47, 54 and so on. XOR with a non-zero value alters every byte it meets,
    // while the untouched first 40 still begin like an Ogg stream.
    for (size_t i = 40; i < garbledOgg.size(); i += 7)
        garbledOgg[i] ^= 0x5A;
    // Together with the 600-byte row this cuts the same module at two depths: inside its header,
    // and after it but before any pattern.
    std::vector<uint8_t> modWithoutSamples(mod.begin(), mod.begin() + 1084);
    const Case cases[] = {
        {"ogg header only", audiokit::kSoundTypeOggVorbis, std::vector<uint8_t>(ogg.begin(), ogg.begin() + 30)},
        {"ogg garbled", audiokit::kSoundTypeOggVorbis, garbledOgg},
        {"mp3 of zeros", audiokit::kSoundTypeMPEG, std::vector<uint8_t>(4096, 0)},
        {"mp3 tag only", audiokit::kSoundTypeMPEG, std::vector<uint8_t>(mp3.begin(), mp3.begin() + 3)},
        {"module cut in its header", audiokit::kSoundTypeMOD, std::vector<uint8_t>(mod.begin(), mod.begin() + 600)},
        {"module with no pattern", audiokit::kSoundTypeMOD, modWithoutSamples},
        {"tracker type of text", audiokit::kSoundTypeIT, std::vector<uint8_t>(200, 'x')},
        {"empty", audiokit::kSoundTypeMPEG, {}},
    };
    for (const Case& c : cases)
    {
        audiokit::DecodedAudio audio;
        // For the empty row data() may be null, so the decoder must cope with a null pointer of
        // size 0.
        EXPECT_EQ(audiokit::kErrFormat, audiokit::DecodeAudio(c.type, c.data.data(), c.data.size(), nullptr, audio))
            << c.what;
        // Checked apart from the result: frames decoded before the error was met must not be left
        // in the output.
        EXPECT_TRUE(audio.samples.empty()) << c.what;
    }
}

TEST(CompressedDecoders, KitMakesSoundsOfCompressedDataFromMemory)
{
    auto kit = audiokit::CreateSoftwareSystem();
    // The output has to be chosen before init. With the manual one, frames are mixed on request
    // through mix(), which this test does not need.
    kit->setOutput(audiokit::kOutputManual);
    ASSERT_EQ(audiokit::kOk, kit->init(32, audiokit::kInitNormal, nullptr));
    const std::vector<uint8_t> ogg = testsupport::EncodeOggVorbis(Sine(4800, 1, 48000, 440.0), 1, 48000);
    audiokit::CreateSoundInfo info;
    // The first argument of createSound is a bare pointer to binary data here, so the byte count
    // has to travel in `info`.
    info.length = unsigned(ogg.size());
    audiokit::Sound sound = 0;
    ASSERT_EQ(audiokit::kOk, kit->createSound(reinterpret_cast<const char*>(ogg.data()),
                                              audiokit::kModeOpenMemory | audiokit::kMode2D, &info, &sound));
    int type = 0;
    unsigned frames = 0;
    kit->soundGetFormat(sound, &type, nullptr, nullptr, nullptr);
    kit->soundGetLength(sound, &frames, audiokit::kTimeUnitPCM);
    EXPECT_EQ(audiokit::kSoundTypeOggVorbis, type);
    EXPECT_EQ(4800u, frames);
    // These bytes opened a moment ago, so the format error below comes from the suggested type and
    // not from the data.
    info.suggestedSoundType = audiokit::kSoundTypeHardwareCodec;
    audiokit::Sound refused = 0;
    EXPECT_EQ(audiokit::kErrFormat, kit->createSound(reinterpret_cast<const char*>(ogg.data()),
                                                     audiokit::kModeOpenMemory, &info, &refused));
    // The handle keeps its starting value of 0, so a caller cannot mistake a refused sound for a
    // usable one.
    EXPECT_EQ(0u, refused);
    kit->release();
}
