/*
 * Plays known signals through the mixer and compares what comes out with values worked out by
 * hand. The typical path is samples encoded to WAV bytes in memory, a sound made from them, a
 * channel set up and started, then a call to mix for an exact number of frames, whose interleaved
 * stereo floats are checked. With the manual output, time moves only as frames are pulled, so
 * results do not depend on the machine's speed. Codec tests stop at the decoder, while the output
 * tests use a WAV file, no sound, or SDL's dummy device. Globals carry results out of callbacks
 * that are plain functions.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "Platform/Audio/Codec.h"
#include "Platform/Audio/SoftwareSystem.h"
#include "Platform/Audio/WavWriter.h"
#include "TestSupport/TempDirectory.h"

using namespace audiokit;

namespace
{
// Sounds made at this rate on a system of the same rate give one source sample per output frame,
// so output index i can be compared with clip[i] directly.
constexpr int kRate = 48000;
// Many tests pump lengths that are not a multiple of this, such as 1000 or 3000 frames, so that
// reads also end inside a block.
constexpr unsigned kBlock = 1024;
constexpr double kPi = 3.14159265358979323846;

// The output, format and block size are set before init; setOutput, for one, is refused once the
// system is running. A small maxChannels makes channel stealing easy to bring about.
std::unique_ptr<System> MakeManualSystem(int maxChannels = 32)
{
    auto system = CreateSoftwareSystem();
    EXPECT_EQ(kOk, system->setOutput(kOutputManual));
    EXPECT_EQ(kOk, system->setSoftwareFormat(kRate, kFormatNone, 0));
    EXPECT_EQ(kOk, system->setDSPBufferSize(kBlock, 4));
    EXPECT_EQ(kOk, system->init(maxChannels, kInitNormal, nullptr));
    return system;
}

// The count given to EncodeWav is samples over all channels, not frames. The length must be filled
// in because a bare memory pointer carries no size. The WAV bytes are freed on return while
// callers play the sound afterwards, so the tests rely on createSound needing them no longer.
Sound MakeSound(System& system, const std::vector<float>& samples, int channels = 1, int frequency = kRate,
                uint32_t mode = kModeOpenMemory | kMode2D, int format = kFormatPCMFloat)
{
    const std::vector<uint8_t> wav = EncodeWav(format, channels, frequency, samples.data(), samples.size());
    CreateSoundInfo info;
    info.length = unsigned(wav.size());
    Sound sound = 0;
    EXPECT_EQ(kOk, system.createSound(reinterpret_cast<const char*>(wav.data()), mode, &info, &sound));
    return sound;
}

// Rising values strictly between 0 and 1: for n = 3 they are 0.25, 0.5 and 0.75. As none is zero
// and no two neighbours are equal, a shift by one frame, a gap or a repeated sample shows up in a
// comparison.
std::vector<float> Ramp(size_t n)
{
    std::vector<float> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = float(i + 1) / float(n + 1);
    return v;
}

// Full amplitude, starting at phase 0, so its RMS level over whole periods is 1/sqrt(2).
std::vector<float> Sine(double hz, size_t n, int rate = kRate)
{
    std::vector<float> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = float(std::sin(2.0 * kPi * hz * double(i) / rate));
    return v;
}

// Left of frame i is at 2 * i and right at 2 * i + 1. Successive calls continue the same timeline,
// so a second pump hears what follows the first.
std::vector<float> Pump(System& system, unsigned frames)
{
    std::vector<float> out(size_t(frames) * 2);
    EXPECT_EQ(kOk, system.mix(out.data(), frames));
    return out;
}

// Measures the left channel only, from frame `from` to the end. With 8192 frames and from = 2048
// it averages 6144 samples; `from` must be below the frame count or the division is by zero.
double Rms(const std::vector<float>& stereo, size_t from)
{
    double sum = 0.0;
    for (size_t i = from * 2; i < stereo.size(); i += 2)
        sum += double(stereo[i]) * stereo[i];
    return std::sqrt(sum / double(stereo.size() / 2 - from));
}

// The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
uint64_t Clock(System& system)
{
    unsigned hi = 0, lo = 0;
    system.getDSPClock(&hi, &lo);
    return uint64_t(hi) << 32 | lo;
}
}  // namespace

TEST(AudioKitCodec, WavFormatsDecodeToTheirSamplesWithinEachFormatsStep)
{
    // -1.0 is the lowest value of a signed format, but +1.0 is left out: in 16 bits it would be
    // 32768, one more than the type holds.
    const std::vector<float> source = {0.0f, 0.5f, -0.5f, 0.25f, -1.0f, 0.75f};
    const struct
    {
        // The allowed error is one step of the format: 1/128 for 8 bits, 1/32768 for 16. For
        // 32-bit integers the limit is a float's own precision, and float data must come back
        // exactly.
        int format;
        float tolerance;
    } cases[] = {{kFormatPCM8, 1.0f / 128}, {kFormatPCM16, 1.0f / 32768}, {kFormatPCM24, 1.0f / 8388608},
                 {kFormatPCM32, 1e-7f}, {kFormatPCMFloat, 0.0f}};
    for (const auto& c : cases)
    {
        const std::vector<uint8_t> wav = EncodeWav(c.format, 2, 22050, source.data(), source.size());
        DecodedAudio audio;
        // The unknown type makes the decoder recognise the container from its bytes, which the
        // check on audio.type below confirms.
        ASSERT_EQ(kOk, DecodeAudio(kSoundTypeUnknown, wav.data(), wav.size(), nullptr, audio)) << c.format;
        EXPECT_EQ(kSoundTypeWAV, audio.type);
        EXPECT_EQ(c.format, audio.format);
        EXPECT_EQ(2, audio.channels);
        EXPECT_EQ(22050, audio.frequency);
        // A wrong size must stop the test here, because the loop below indexes both vectors by the
        // source's length.
        ASSERT_EQ(source.size(), audio.samples.size());
        for (size_t i = 0; i < source.size(); ++i)
            EXPECT_NEAR(source[i], audio.samples[i], c.tolerance) << c.format << " sample " << i;
    }
}

TEST(AudioKitCodec, RawDataTakesItsFormatFromTheCreateInfo)
{
    // There is no header, so width, channel count and rate can come only from the create info. Six
    // bytes of 16-bit mono give three samples, and 16384 / 32768 = 0.5.
    const int16_t raw[] = {16384, -16384, 0};
    CreateSoundInfo info;
    info.format = kFormatPCM16;
    info.numChannels = 1;
    info.defaultFrequency = 8000;
    DecodedAudio audio;
    ASSERT_EQ(kOk, DecodeAudio(kSoundTypeRaw, reinterpret_cast<const uint8_t*>(raw), sizeof(raw), &info, audio));
    ASSERT_EQ(3u, audio.samples.size());
    EXPECT_FLOAT_EQ(0.5f, audio.samples[0]);
    EXPECT_FLOAT_EQ(-0.5f, audio.samples[1]);
}

TEST(AudioKitCodec, BadDataGivesTheFormatErrorAndNoSamples)
{
    const std::vector<float> one = {0.5f, 0.5f};
    const std::vector<uint8_t> good = EncodeWav(kFormatPCM16, 1, 44100, one.data(), one.size());
    // Overwrites bytes of a good file in place, keeping its length. The offsets assume the plain
    // 44-byte WAV header: 16 is the format chunk's size, 20 the format tag, 22 the channels, 24
    // the rate, 34 the bits per sample and 36 the data chunk's name.
    auto patched = [&](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> w = good;
        std::copy(bytes.begin(), bytes.end(), w.begin() + ptrdiff_t(at));
        return w;
    };
    // Each entry breaks one thing. The chunk size of 0x7fffffff also catches a bounds check that
    // adds an offset to the size in signed 32 bits, where the sum would overflow.
    const std::vector<std::vector<uint8_t>> cases = {
        {},
        std::vector<uint8_t>(good.begin(), good.begin() + 11),           // cut in the RIFF header
        std::vector<uint8_t>(good.begin(), good.begin() + 30),           // cut in the format chunk
        patched(16, {0xff, 0xff, 0xff, 0x7f}),                           // format chunk longer than the data
        patched(34, {12, 0}),                                            // 12-bit samples
        patched(22, {0, 0}),                                             // no channels
        patched(22, {200, 0}),                                           // too many channels
        patched(24, {0, 0, 0, 0}),                                       // rate 0
        patched(36, {'j', 'u', 'n', 'k'}),                               // no data chunk
        patched(12, {'d', 'a', 't', 'a'}),                               // data before format
        patched(20, {2, 0}),                                             // a compressed tag
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        DecodedAudio audio;
        EXPECT_EQ(kErrFormat, DecodeAudio(kSoundTypeWAV, cases[i].data(), cases[i].size(), nullptr, audio)) << i;
        // A failure found after some parsing must not leave partial samples that a caller might
        // play.
        EXPECT_TRUE(audio.samples.empty()) << i;
    }
    DecodedAudio audio;
    // Here the data is good and the requested type alone is the reason for the refusal.
    EXPECT_EQ(kErrFormat, DecodeAudio(kSoundTypeHardwareCodec, good.data(), good.size(), nullptr, audio));
    EXPECT_STREQ("Unsupported file or audio format.", ResultText(kErrFormat));
    // The space at the end belongs to the text and is compared too.
    EXPECT_STREQ("An invalid parameter was passed to this function. ", ResultText(kErrInvalidParam));
    EXPECT_STREQ("Unknown error.", ResultText(96));
}

TEST(AudioKitMixer, A2DChannelGivesItsSamplesThroughVolumePanAndGroupVolumes)
{
    auto system = MakeManualSystem();
    const std::vector<float> clip = Ramp(3000);
    const Sound sound = MakeSound(*system, clip);
    ChannelGroup group = 0, master = 0;
    ASSERT_EQ(kOk, system->createChannelGroup("Dry Group", &group));
    ASSERT_EQ(kOk, system->getMasterChannelGroup(&master));
    EXPECT_EQ(kOk, system->groupSetVolume(group, 2.5f));  // not clamped
    EXPECT_EQ(kOk, system->groupSetVolume(master, 0.5f));
    Channel channel = 0;
    // Started paused, so that group, volume and pan are all in place before the first frame is
    // mixed.
    ASSERT_EQ(kOk, system->playSound(sound, true, &channel));
    system->channelSetChannelGroup(channel, group);
    system->channelSetVolume(channel, 0.4f);
    system->channelSetPan(channel, 0.5f);
    system->channelSetPaused(channel, false);
    const std::vector<float> out = Pump(*system, 2048);
    for (size_t i = 0; i < 2048; ++i)
    {
        // The three volumes multiply to 0.4 x 2.5 x 0.5 = 0.5. Pan 0.5 halves the left side and
        // leaves the right at full level, so a clip sample of 0.8 comes out as 0.2 left and 0.4
        // right.
        const float gain = 0.4f * 2.5f * 0.5f;
        ASSERT_NEAR(clip[i] * gain * 0.5f, out[2 * i], 1e-6) << i;   // left at pan 0.5
        ASSERT_NEAR(clip[i] * gain * 1.0f, out[2 * i + 1], 1e-6) << i;
    }
}

TEST(AudioKitMixer, AStartOnTheMixerClockIsHonouredToTheSample)
{
    auto system = MakeManualSystem();
    const Sound sound = MakeSound(*system, std::vector<float>(kRate, 1.0f));
    // Moves the clock off zero. Neither 1000 nor 1000 + 24000 is a multiple of the 1024-frame
    // block, so a start rounded to a block's edge would miss the expected frame.
    Pump(*system, 1000);
    const uint64_t start = Clock(*system) + 24000;
    Channel channel = 0;
    ASSERT_EQ(kOk, system->playSound(sound, true, &channel));
    // The start is an absolute clock value split into two 32-bit halves, not a distance from now.
    // It is set while the channel is paused, so no sample can slip out early.
    system->channelSetDelay(channel, unsigned(start >> 32), unsigned(start));
    system->channelSetPaused(channel, false);
    const std::vector<float> out = Pump(*system, 30000);
    // The clip is all ones, so the first non-zero frame is the start itself. If the channel never
    // starts, the count stops at 30000 and the comparison fails without reading past the buffer.
    size_t first = 0;
    while (first < 30000 && out[2 * first] == 0.0f)
        ++first;
    EXPECT_EQ(24000u, first);
}

TEST(AudioKitMixer, NegativeFrequencyPlaysBackwardsAndALoopJoinsWithoutAGap)
{
    auto system = MakeManualSystem();
    const std::vector<float> clip = Ramp(700);
    const Sound sound = MakeSound(*system, clip);
    Channel backwards = 0;
    ASSERT_EQ(kOk, system->playSound(sound, false, &backwards));
    // The channel is already unpaused, but nothing is mixed until the pump, so the whole clip runs
    // at the new frequency. Reversed at position 0, it begins with the last sample: frame 0 is
    // clip[699] and frame 699 is clip[0].
    system->channelSetFrequency(backwards, -float(kRate));
    std::vector<float> out = Pump(*system, 800);
    for (size_t i = 0; i < 700; ++i)
        ASSERT_FLOAT_EQ(clip[699 - i], out[2 * i]) << i;
    EXPECT_EQ(0.0f, out[2 * 750]);
    bool playing = false;
    // A channel that has played out loses its handle, so the end is told by the error and not by a
    // false `playing`.
    EXPECT_EQ(kErrInvalidHandle, system->channelIsPlaying(backwards, &playing));

    Channel looping = 0;
    ASSERT_EQ(kOk, system->playSound(sound, true, &looping));
    system->channelSetMode(looping, kModeLoopNormal);
    system->channelSetPaused(looping, false);
    out = Pump(*system, 3000);  // crosses several block and loop ends
    // The joins fall at frames 700, 1400, 2100 and 2800. Frame 700 must be clip[0] at once, with
    // no silent or doubled sample at the turn.
    for (size_t i = 0; i < 3000; ++i)
        ASSERT_FLOAT_EQ(clip[i % 700], out[2 * i]) << i;
}

TEST(AudioKitMixer, EndedAndStolenChannelsAnswerInvalidHandle)
{
    // With room for two channels, the third play has to take one from another sound. All three
    // stay paused, so none can end by itself.
    auto system = MakeManualSystem(2);
    const Sound sound = MakeSound(*system, std::vector<float>(100, 0.5f));
    Channel a = 0, b = 0, c = 0;
    ASSERT_EQ(kOk, system->playSound(sound, true, &a));
    ASSERT_EQ(kOk, system->playSound(sound, true, &b));
    // A larger number means less important: 200 gives way before 10.
    system->channelSetPriority(a, 10);
    system->channelSetPriority(b, 200);
    ASSERT_EQ(kOk, system->playSound(sound, true, &c));  // steals b, the least important
    bool paused = false;
    EXPECT_EQ(kErrInvalidHandle, system->channelGetPaused(b, &paused));
    EXPECT_EQ(kOk, system->channelGetPaused(a, &paused));
    // The new channel must not reuse the stolen one's handle value, or the old owner would go on
    // to control a sound that is not its own.
    EXPECT_NE(b, c);

    int owner = 0;
    system->channelSetUserData(a, &owner);
    EXPECT_EQ(kOk, system->channelStop(a));
    void* data = nullptr;
    // User data is unreachable after the stop, so an owner cannot be fetched through a dead
    // handle.
    EXPECT_EQ(kErrInvalidHandle, system->channelGetUserData(a, &data));
    EXPECT_EQ(kErrInvalidHandle, system->channelStop(a));
    // Zero, the value handles are initialised to in these tests, names no channel and is refused
    // like an ended one.
    EXPECT_EQ(kErrInvalidHandle, system->channelSetVolume(0, 1.0f));
}

namespace
{
// Starts at a value no distance can have, so a callback that was never called is noticed.
float g_LastDistance = -1.0f;
void* g_LastOwner = nullptr;
// Returns a gain unlike both silence and full level, so its effect on the output can be told from
// either.
float HalfAtAnyDistance(Channel, void* owner, float distance)
{
    g_LastDistance = distance;
    g_LastOwner = owner;
    return 0.5f;
}
}  // namespace

TEST(AudioKitMixer, A3DChannelTakesTheRolloffCallbackAndPansToTheListenersRight)
{
    auto system = MakeManualSystem();
    system->set3DRolloffCallback(HalfAtAnyDistance);
    // With forward along +z and up along +y, the listener's right is +x, where the sound is placed
    // below.
    const Vector origin{0, 0, 0}, forward{0, 0, 1}, up{0, 1, 0};
    system->set3DListenerAttributes(0, &origin, nullptr, &forward, &up);
    const Sound sound = MakeSound(*system, std::vector<float>(4096, 1.0f), 1, kRate, kModeOpenMemory | kMode3D | kModeCustomRolloff);
    Channel channel = 0;
    ASSERT_EQ(kOk, system->playSound(sound, true, &channel));
    int owner = 0;
    system->channelSetUserData(channel, &owner);
    const Vector right{4, 0, 0};
    system->channelSet3DAttributes(channel, &right, nullptr);
    system->channelSet3DDopplerLevel(channel, 0.0f);
    system->channelSetPaused(channel, false);
    const std::vector<float> out = Pump(*system, 256);
    EXPECT_FLOAT_EQ(4.0f, g_LastDistance);
    // The callback gets the channel's user data as its owner, which is why that is set before the
    // channel is unpaused.
    EXPECT_EQ(&owner, g_LastOwner);
    EXPECT_NEAR(0.0f, out[0], 1e-6);  // fully right
    // The right side carries the callback's gain, 0.5 x 1.0; the distance itself adds no further
    // loss.
    EXPECT_NEAR(0.5f, out[1], 1e-6);

    // Half way between 2D and 3D: half the attenuation, half the pan.
    system->channelSet3DPanLevel(channel, 0.5f);
    // The gain moves halfway from 1 to the callback's 0.5, giving 0.75. The left pan moves halfway
    // from 1 to 0, giving 0.5, so left is 0.375 and right 0.75. The 4096-frame clip is still
    // playing at this point.
    const std::vector<float> blended = Pump(*system, 256);
    EXPECT_NEAR(0.75f * 0.5f, blended[0], 1e-6);
    EXPECT_NEAR(0.75f, blended[1], 1e-6);
}

TEST(AudioKitMixer, LowPassCutsATenKilohertzSineAndTheEchoTapLandsAtItsDelay)
{
    auto system = MakeManualSystem();
    const Sound sine = MakeSound(*system, Sine(10000.0, kRate));
    ChannelGroup group = 0;
    system->createChannelGroup("wet", &group);
    DSP lowPass = 0;
    ASSERT_EQ(kOk, system->createDSPByType(kDSPTypeLowPass, &lowPass));
    system->dspSetParameter(lowPass, 0, 1000.0f);
    system->groupAddDSP(group, lowPass);
    Channel channel = 0;
    system->playSound(sine, true, &channel);
    system->channelSetChannelGroup(channel, group);
    system->channelSetPaused(channel, false);
    // The first 2048 frames are left out, so that the filter's settling does not count towards the
    // level.
    const double filtered = Rms(Pump(*system, 8192), 2048);
    // An unfiltered full-scale sine has an RMS of about 0.707, the 0 dB point here. Below -20 dB
    // means the filtered RMS is under 0.0707.
    EXPECT_LT(20.0 * std::log10(filtered / (1.0 / std::sqrt(2.0))), -20.0);

    auto echoSystem = MakeManualSystem();
    // The clip lasts as long as the pump, so apart from its first sample the channel feeds the
    // echo silence throughout.
    std::vector<float> click(4800, 0.0f);
    click[0] = 1.0f;
    const Sound impulse = MakeSound(*echoSystem, click);
    ChannelGroup master = 0;
    echoSystem->getMasterChannelGroup(&master);
    DSP echo = 0;
    ASSERT_EQ(kOk, echoSystem->createDSPByType(kDSPTypeEcho, &echo));
    echoSystem->dspSetParameter(echo, 0, 50.0f);  // ms
    echoSystem->dspSetParameter(echo, 4, 0.5f);   // wet mix
    echoSystem->groupAddDSP(master, echo);
    Channel click1 = 0;
    echoSystem->playSound(impulse, false, &click1);
    const std::vector<float> out = Pump(*echoSystem, 4800);
    EXPECT_FLOAT_EQ(1.0f, out[0]);
    // 50 ms at 48 kHz is 2400 frames, and the click of 1.0 times the wet mix of 0.5 gives 0.5. The
    // dry click at frame 0 keeps its full level.
    EXPECT_FLOAT_EQ(0.5f, out[2 * 2400]);
    for (size_t i = 1; i < 4800; ++i)
    {
        // A second repeat could fall no earlier than frame 4800, just past the loop, so a single
        // tap is the only other sound allowed.
        if (i != 2400)
        {
            ASSERT_EQ(0.0f, out[2 * i]) << i;
        }
    }
}

namespace
{
// Turns silence into 1.0, so a test can see that the unit ran without playing any sound. The
// length is in frames, hence the multiplication by the channels.
Result AddOne(DSPState*, const float* in, float* out, unsigned length, int inChannels, int)
{
    for (unsigned i = 0; i < length * unsigned(inChannels); ++i)
        out[i] = in[i] + 1.0f;
    return kOk;
}
// Does not commute with AddOne, which is what makes the order of the two visible.
Result Double(DSPState*, const float* in, float* out, unsigned length, int inChannels, int)
{
    for (unsigned i = 0; i < length * unsigned(inChannels); ++i)
        out[i] = in[i] * 2.0f;
    return kOk;
}
}  // namespace

TEST(AudioKitMixer, UnitsAddedToAGroupProcessInTheOrderTheyWereAdded)
{
    auto system = MakeManualSystem();
    ChannelGroup master = 0;
    system->getMasterChannelGroup(&master);
    DSP first = 0, second = 0;
    ASSERT_EQ(kOk, system->createDSP({AddOne, nullptr}, &first));
    ASSERT_EQ(kOk, system->createDSP({Double, nullptr}, &second));
    system->groupAddDSP(master, first);
    system->groupAddDSP(master, second);
    // In the other order the result would be 0 x 2 + 1 = 1. Nothing is playing, so this also shows
    // that units on a group are run for silent input.
    EXPECT_FLOAT_EQ(2.0f, Pump(*system, 16)[0]);  // (0 + 1) x 2
    system->dspSetBypass(first, true);
    // A bypassed unit passes its input through: 0 x 2 = 0.
    EXPECT_FLOAT_EQ(0.0f, Pump(*system, 16)[0]);
    // Released while still in the group, and not removed from it first. The next pump must run
    // without it and give 0 + 1 = 1.
    EXPECT_EQ(kOk, system->dspRelease(second));
    system->dspSetBypass(first, false);
    EXPECT_FLOAT_EQ(1.0f, Pump(*system, 16)[0]);
    float value = 0.0f;
    EXPECT_EQ(kErrInvalidHandle, system->dspGetParameter(second, 0, &value));
}

TEST(AudioKitOutputs, TheFileOutputAdvancesByExactFramesPerFixedStepAndRepeatsByteForByte)
{
    testsupport::TempDirectory folder;
    // Each run builds and releases a whole system, so nothing is carried from the first file into
    // the second.
    auto run = [&](const std::string& path) {
        auto system = CreateSoftwareSystem();
        system->setOutput(kOutputWavWriter);
        system->setOutputFile(path.c_str());
        system->setSoftwareFormat(kRate, kFormatNone, 0);
        EXPECT_EQ(kOk, system->init(8, kInitEnableProfile, nullptr));
        // One step is 48000 / 60 = 800 frames, less than a default pump block in these tests, so
        // the output must advance by the step's frames and not by whole blocks. A fixed step also
        // keeps the wall clock out of the result.
        system->setFixedUpdateStep(1.0 / 60.0);
        const Sound sound = MakeSound(*system, Sine(440.0, 4000));
        Channel channel = 0;
        system->playSound(sound, false, &channel);
        for (int i = 0; i < 60; ++i)
            system->update();
        EXPECT_EQ(uint64_t(kRate), Clock(*system));  // 60 steps of 800 frames, no drift
        // The files are read only after this, when the output has been closed.
        system->release();
    };
    run(folder.File("a.wav"));
    run(folder.File("b.wav"));
    std::string a, b;
    ASSERT_TRUE(testsupport::ReadFileBytes(folder.File("a.wav"), a));
    ASSERT_TRUE(testsupport::ReadFileBytes(folder.File("b.wav"), b));
    EXPECT_EQ(a, b);
    DecodedAudio mixed;
    ASSERT_EQ(kOk, DecodeAudio(kSoundTypeWAV, reinterpret_cast<const uint8_t*>(a.data()), a.size(), nullptr, mixed));
    EXPECT_EQ(size_t(kRate), mixed.Frames());
    // Index 200 is the left side of frame 100. There the sine has made 440 x 100 / 48000 = 0.9167
    // of a turn, which gives -0.5.
    EXPECT_NEAR(std::sin(2.0 * kPi * 440.0 * 100 / kRate), mixed.samples[200], 1e-6);
}

TEST(AudioKitOutputs, AFileOutputThatCannotBeWrittenIsReportedWhenItCloses)
{
    testsupport::TempDirectory folder;
    const struct
    {
        // `opened` is what init must answer and `closed` what close must answer. In the last case
        // nothing was opened, so updating and closing must still be harmless and close has no
        // write error to tell.
        std::string path;
        Result opened;
        Result closed;
    } cases[] = {
        {folder.File("mix.wav"), kOk, kOk},
        // A full device takes the header into the buffer; the mix's blocks fail.
        {"/dev/full", kOk, kErrFileWrite},
        {folder.File("no folder/mix.wav"), kErrFileNotFound, kOk},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        auto system = CreateSoftwareSystem();
        system->setOutput(kOutputWavWriter);
        system->setOutputFile(c.path.c_str());
        system->setSoftwareFormat(kRate, kFormatNone, 0);
        ASSERT_EQ(c.opened, system->init(8, kInitNormal, nullptr));
        system->setFixedUpdateStep(1.0 / 60.0);
        for (int i = 0; i < 60; ++i)
            system->update();
        // The updates themselves return nothing that is checked here, so closing is where a failed
        // write comes to light.
        EXPECT_EQ(c.closed, system->close());
        // After an explicit close, release must not report the same write error again.
        EXPECT_EQ(kOk, system->release()) << "closed once";
    }
}

TEST(AudioKitOutputs, SetOutputTwoForcesNoSoundAndDriverDataIsKept)
{
    auto system = std::make_unique<SoftwareSystem>();
    ASSERT_EQ(kOk, system->setOutput(kOutputNoSound));
    const PlatformDriverData data{1, 2, 3};
    ASSERT_EQ(kOk, system->init(4, kInitNormal, &data));
    // Preset to a value that is not expected, so a call that leaves it untouched is noticed.
    int output = -1;
    system->getOutput(&output);
    EXPECT_EQ(kOutputNoSound, output);
    EXPECT_EQ(3, system->GetDriverData().mixing);
    // The output is fixed once init has succeeded.
    EXPECT_EQ(kErrInitialization, system->setOutput(kOutputManual));
    float buffer[4];
    // Pulling frames by hand is for the manual output. The buffer does hold two stereo frames, so
    // its size is not the reason for the refusal.
    EXPECT_EQ(kErrInvalidParam, system->mix(buffer, 2));
}

namespace
{
// The position lives outside the callback because each call fills only a part of the sound and the
// next must carry on from there. Floats hold whole numbers of this size exactly.
float g_NextSample = 0.0f;
// The size is in bytes, four for each float sample.
Result FillWithIndex(Sound, void* data, unsigned bytes)
{
    float& next = g_NextSample;
    auto* out = static_cast<float*>(data);
    for (unsigned i = 0; i < bytes / 4; ++i)
        out[i] = next++;
    return kOk;
}
}  // namespace

TEST(AudioKitSounds, AUserSoundReadsItsSamplesThroughThePCMCallback)
{
    auto system = MakeManualSystem();
    // Reset before the sound is created, since creating it may already call for samples.
    g_NextSample = 0.0f;
    CreateSoundInfo info;
    info.numChannels = 1;
    info.defaultFrequency = 44100;
    // The length is in bytes: 3000 mono floats of 4 bytes, which the check below reads back as
    // 3000 frames.
    info.length = 3000 * 4;
    info.decodeBufferSize = 1024;
    info.pcmReadCallback = FillWithIndex;
    Sound sound = 0;
    ASSERT_EQ(kOk, system->createSound("script", kModeOpenUser | kMode2D, &info, &sound));
    unsigned frames = 0;
    system->soundGetLength(sound, &frames, kTimeUnitPCM);
    EXPECT_EQ(3000u, frames);
    float frequency = 0;
    system->soundGetDefaults(sound, &frequency, nullptr);
    EXPECT_EQ(44100.0f, frequency);
    Channel channel = 0;
    system->playSound(sound, false, &channel);
    // At its own 44100 Hz the sound would advance only 0.919 samples per frame and frame 2999
    // would fall near sample 2755. At the output rate, frame i is sample i.
    system->channelSetFrequency(channel, float(kRate));  // one sample per output frame
    const std::vector<float> out = Pump(*system, 3000);
    // The last sample arrives in order after several callback reads, and unclipped although it is
    // far above 1.
    EXPECT_FLOAT_EQ(2999.0f, out[2 * 2999]);
}

TEST(AudioKitOutputs, TheDevicesCallbackPullsBlocksAndReleaseWaitsForIt)
{
    // SDL2's dummy driver stands for a device: its thread pulls blocks as a sound card's would.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto system = CreateSoftwareSystem();
    ASSERT_EQ(kOk, system->setOutput(kOutputSDL));
    ASSERT_EQ(kOk, system->init(8, kInitNormal, nullptr));
    const Sound sound = MakeSound(*system, std::vector<float>(100, 0.5f));
    Channel channel = 0;
    ASSERT_EQ(kOk, system->playSound(sound, false, &channel));
    // A device that never pulls then fails the test instead of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool playing = true;
    // The device's thread may finish the clip before the first query, so the loop takes an invalid
    // handle as the end from the start.
    while (system->channelIsPlaying(channel, &playing) == kOk && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_EQ(kErrInvalidHandle, system->channelIsPlaying(channel, &playing));  // the device played it out
    EXPECT_GT(Clock(*system), 100u);
    // The device's thread may be inside a pull at this moment, so release has to stop it before
    // the mixer goes away.
    EXPECT_EQ(kOk, system->release());
    // The variable belongs to the whole process, and later tests should not inherit it.
    unsetenv("SDL_AUDIODRIVER");
}

namespace
{
// Sums the squares of both channels over the frames [fromFrame, toFrame), stopping at the end of
// the buffer. For 1 to 3 that is indexes 2 to 5.
double Energy(const std::vector<float>& stereo, size_t fromFrame, size_t toFrame)
{
    double sum = 0.0;
    for (size_t i = fromFrame * 2; i < toFrame * 2 && i < stereo.size(); ++i)
        sum += double(stereo[i]) * stereo[i];
    return sum;
}

// A reverb unit on the master group, wet only, heard after one impulse.
std::vector<float> ReverbImpulseResponse(float decayTime, float reflections, float reflectionsDelay, float reverb,
                                         unsigned frames)
{
    // The parameters are set before the unit joins the group, so the impulse meets the final
    // settings. One sample of 1.0 at frame 0 is the whole input, and everything heard later is the
    // reverb's own.
    auto system = MakeManualSystem();
    ChannelGroup master = 0;
    system->getMasterChannelGroup(&master);
    DSP unit = 0;
    EXPECT_EQ(kOk, system->createDSPByType(kDSPTypeReverb, &unit));
    system->dspSetParameter(unit, 0, -10000.0f);  // dry level
    system->dspSetParameter(unit, 3, decayTime);
    system->dspSetParameter(unit, 4, 1.0f);  // decay HF ratio
    system->dspSetParameter(unit, 5, reflections);
    system->dspSetParameter(unit, 6, reflectionsDelay);
    system->dspSetParameter(unit, 7, reverb);
    system->groupAddDSP(master, unit);
    Channel channel = 0;
    system->playSound(MakeSound(*system, {1.0f}), false, &channel);
    return Pump(*system, frames);
}
}  // namespace

TEST(AudioKitReverb, TheReflectionTapLandsAtItsDelayAndTheTailFollowsTheDecayTime)
{
    // Reflections only: silence before 100 ms, the tap at 4,800 frames.
    const std::vector<float> early = ReverbImpulseResponse(1.0f, 0.0f, 0.1f, -10000.0f, 9600);
    // The impulse itself lies in this range, so an exact zero means that the lowest dry level is
    // full silence and not merely a very small gain.
    EXPECT_EQ(0.0, Energy(early, 0, 4800));
    EXPECT_GT(std::fabs(early[2 * 4800]), 0.1f);
    // Starts one frame after the tap, which shows that the reflection is a single frame and that
    // the late reverb is off.
    EXPECT_NEAR(0.0, Energy(early, 4801, 9600), 1e-12);

    // Late reverb: a tail that dies away, longer for a longer decay time.
    const std::vector<float> shortTail = ReverbImpulseResponse(0.5f, -10000.0f, 0.0f, 0.0f, 96000);
    const std::vector<float> longTail = ReverbImpulseResponse(4.0f, -10000.0f, 0.0f, 0.0f, 96000);
    // The windows are the first quarter second and the one from 0.75 to 1 s. Each tail is compared
    // with its own start, so a difference in level between the two does not matter.
    const double shortStart = Energy(shortTail, 0, 12000), shortLate = Energy(shortTail, 36000, 48000);
    EXPECT_GT(shortStart, 0.0);
    EXPECT_LT(shortLate, shortStart * 1e-3);  // past a 60 dB fall after 0.5 s
    EXPECT_GT(Energy(longTail, 36000, 48000), Energy(longTail, 0, 12000) * 0.1);
    // A reverb feeds back into itself, so an unstable gain would grow to infinity or NaN.
    for (float v : longTail)
        ASSERT_TRUE(std::isfinite(v));
}

TEST(AudioKitReverb, A3DReverbIsWeightedByTheListenersDistanceAndTheChannelsSend)
{
    ReverbProperties properties;
    properties.room = 0;
    properties.roomHF = 0;
    properties.decayTime = 1.0f;
    properties.reverb = 0;
    properties.reverbDelay = 0.01f;
    properties.diffusion = properties.density = 100.0f;
    // Returns the reverb's energy for one impulse, with a new system each time so that no tail
    // leaks from one case into the next.
    const auto tail = [&](float listenerX, bool active, int channelRoom) {
        auto system = MakeManualSystem();
        Reverb reverb = 0;
        EXPECT_EQ(kOk, system->createReverb(&reverb));
        const Vector origin;
        // Full strength up to distance 2, none from 6 on, and a straight line between. At 4 the
        // weight is (6 - 4) / (6 - 2) = 0.5, so the energy is a quarter.
        EXPECT_EQ(kOk, system->reverbSet3DAttributes(reverb, &origin, 2.0f, 6.0f));
        EXPECT_EQ(kOk, system->reverbSetProperties(reverb, properties));
        EXPECT_EQ(kOk, system->reverbSetActive(reverb, active));
        const Vector listener{listenerX, 0.0f, 0.0f};
        system->set3DListenerAttributes(0, &listener, nullptr, nullptr, nullptr);
        Channel channel = 0;
        system->playSound(MakeSound(*system, {1.0f}), true, &channel);
        ChannelReverbProperties send;
        send.room = channelRoom;
        system->channelSetReverbProperties(channel, send);
        system->channelSetPaused(channel, false);
        const std::vector<float> out = Pump(*system, 9600);
        EXPECT_EQ(kOk, system->reverbRelease(reverb));
        EXPECT_EQ(kErrInvalidHandle, system->reverbSetActive(reverb, true));
        // Frame 0 holds the dry impulse, which is there in every case, so counting begins after
        // it. The sound is 2D, so moving the listener changes the reverb alone.
        return Energy(out, 1, 9600);
    };
    const double inside = tail(1.0f, true, 0);
    // A floor for the reference: if it were zero, the ratios below would hold for a reverb that
    // makes no sound.
    EXPECT_GT(inside, 1e-4);
    EXPECT_NEAR(inside * 0.25, tail(4.0f, true, 0), inside * 1e-4);  // halfway: half the amplitude
    EXPECT_EQ(0.0, tail(6.5f, true, 0));
    EXPECT_EQ(0.0, tail(1.0f, false, 0));
    EXPECT_EQ(0.0, tail(1.0f, true, -10000));
    // Levels are in hundredths of a decibel: -2000 is an amplitude of 0.1 and so an energy of
    // 0.01. The lowest level, -10000, must give exactly nothing.
    EXPECT_NEAR(inside * 0.01, tail(1.0f, true, -2000), inside * 1e-4);  // -20 dB send
}

TEST(AudioKitReverb, BadReverbAttributesAreRefused)
{
    auto system = MakeManualSystem();
    Reverb reverb = 0;
    ASSERT_EQ(kOk, system->createReverb(&reverb));
    // Every ordered comparison with NaN is false, so a plain range check would let it through.
    const Vector bad{std::nanf(""), 0.0f, 0.0f};
    EXPECT_EQ(kErrInvalidParam, system->reverbSet3DAttributes(reverb, &bad, 1.0f, 2.0f));
    // The minimum distance may not be above the maximum, and the next line shows that it may not
    // be negative.
    EXPECT_EQ(kErrInvalidParam, system->reverbSet3DAttributes(reverb, nullptr, 3.0f, 2.0f));
    EXPECT_EQ(kErrInvalidParam, system->reverbSet3DAttributes(reverb, nullptr, -1.0f, 2.0f));
    EXPECT_EQ(kErrInvalidParam, system->reverbGetProperties(reverb, nullptr));
}
