// Streams: decoded on the stream thread into a ring that the mixer reads. Each codec's stream
// mixes to exactly what the same data mixes to as a decoded sample; loops, seeks, user sounds'
// callbacks (on the stream thread, never the caller's) and a release while a callback runs.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Audio/System.h"
#include "Platform/Audio/WavWriter.h"
#include "TestSupport/AudioFixtures/AudioFixtureWriters.h"
#include "TestSupport/WaitFor.h"

using namespace audiokit;

namespace streamtests
{
constexpr int kStreamRate = 48000;

// The manual output makes the test the only one to pull frames, while streams are still decoded on
// their own thread.
std::unique_ptr<System> MakeStreamPump()
{
    auto system = CreateSoftwareSystem();
    EXPECT_EQ(kOk, system->setOutput(kOutputManual));
    EXPECT_EQ(kOk, system->setSoftwareFormat(kStreamRate, kFormatNone, 0));
    EXPECT_EQ(kOk, system->setDSPBufferSize(1024, 4));
    EXPECT_EQ(kOk, system->init(8, kInitNormal, nullptr));
    return system;
}

// The same bytes become a decoded sample or a stream through `mode` alone, so the two can be
// compared like for like.
Sound CreateFromBytes(System& system, const std::vector<uint8_t>& bytes, uint32_t mode)
{
    CreateSoundInfo info;
    info.length = unsigned(bytes.size());
    info.decodeBufferSize = 4096;
    Sound sound = 0;
    EXPECT_EQ(kOk, system.createSound(reinterpret_cast<const char*>(bytes.data()), mode | kModeOpenMemory | kMode2D,
                                      &info, &sound));
    return sound;
}

std::vector<float> PumpFrames(System& system, unsigned frames)
{
    std::vector<float> out(size_t(frames) * 2);
    EXPECT_EQ(kOk, system.mix(out.data(), frames));
    return out;
}

// The phase follows the frame, i / channels, and odd samples are shifted by one radian. In stereo
// this makes right differ from left, so swapped channels are noticed.
std::vector<float> SineOf(size_t frames, int channels, int frequency)
{
    std::vector<float> samples(frames * size_t(channels));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = float(0.5 * std::sin(2.0 * M_PI * 440.0 * double(i / size_t(channels)) / frequency + double(i % 2)));
    return samples;
}

// No value is zero and neighbours differ, so a gap, a repeat or a seek that is one frame off is
// seen.
std::vector<float> RampOf(size_t n)
{
    std::vector<float> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = float(i + 1) / float(n + 1);
    return v;
}

// A paused channel does not count as ended; only a handle that is no longer valid does.
bool ChannelEnded(System& system, Channel channel)
{
    bool playing = false;
    return system.channelIsPlaying(channel, &playing) == kErrInvalidHandle;
}
}  // namespace streamtests

using namespace streamtests;

TEST(AudioKitStreams, EachCodecStreamsToTheSamplesItsDecodedSampleGives)
{
    // At 44.1 kHz the mono clip also passes through resampling: 30000 frames become about 32653 at
    // the output, so it still ends within the 48000 pumped.
    const std::vector<float> mono = SineOf(30000, 1, 44100);
    const std::vector<float> stereo = SineOf(20000, 2, 48000);
    const struct
    {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"wav float", EncodeWav(kFormatPCMFloat, 1, 44100, mono.data(), mono.size())},
        {"wav 16", EncodeWav(kFormatPCM16, 2, 48000, stereo.data(), stereo.size())},
        {"mp3", testsupport::EncodeMp3(mono, 1, 44100)},
        {"ogg", testsupport::EncodeOggVorbis(stereo, 2, 48000)},
        {"mod", testsupport::WriteMinimalMod(4, 32, 428)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto system = MakeStreamPump();
        const Sound sample = CreateFromBytes(*system, c.bytes, kModeCreateSample);
        const Sound stream = CreateFromBytes(*system, c.bytes, kModeCreateStream);
        unsigned sampleLength = 0, streamLength = 0;
        system->soundGetLength(sample, &sampleLength, kTimeUnitPCM);
        system->soundGetLength(stream, &streamLength, kTimeUnitPCM);
        if (std::string(c.name) != "mod")  // a module's length is known to the millisecond only
        {
            EXPECT_EQ(sampleLength, streamLength);
        }
        int type = 0, channels = 0;
        system->soundGetFormat(stream, &type, nullptr, &channels, nullptr);
        int sampleType = 0;
        system->soundGetFormat(sample, &sampleType, nullptr, nullptr, nullptr);
        EXPECT_EQ(sampleType, type);

        Channel a = 0, b = 0;
        ASSERT_EQ(kOk, system->playSound(sample, false, &a));
        // The sample's mix is the reference. It plays out completely first, so the two channels
        // never sound together.
        const std::vector<float> expected = PumpFrames(*system, 48000);
        EXPECT_TRUE(ChannelEnded(*system, a));
        ASSERT_EQ(kOk, system->playSound(stream, false, &b));
        std::vector<float> got = PumpFrames(*system, 48000);
        EXPECT_TRUE(ChannelEnded(*system, b));
        // Differences are counted and reported once, as a check on each of the 96000 values could
        // flood the log.
        size_t differing = 0;
        for (size_t i = 0; i < expected.size(); ++i)
            differing += std::fabs(expected[i] - got[i]) > 1e-6f;
        EXPECT_EQ(0u, differing);
        // Two silent mixes would also be equal, so some sound is required.
        EXPECT_GT(std::fabs(got[2 * 100]) + std::fabs(got[2 * 5000]), 0.0f);  // not silence
    }
}

TEST(AudioKitStreams, ALoopingStreamJoinsWithoutAGapAndSeeksPlayFromTheirFrame)
{
    auto system = MakeStreamPump();
    const std::vector<float> ramp = RampOf(1000);
    const std::vector<uint8_t> wav = EncodeWav(kFormatPCMFloat, 1, kStreamRate, ramp.data(), ramp.size());
    const Sound stream = CreateFromBytes(*system, wav, kModeCreateStream);
    Channel channel = 0;
    // Paused until loop mode and position are set, so the first frame heard is already frame 600.
    ASSERT_EQ(kOk, system->playSound(stream, true, &channel));
    ASSERT_EQ(kOk, system->channelSetMode(channel, kModeLoopNormal));
    ASSERT_EQ(kOk, system->channelSetPosition(channel, 600, kTimeUnitPCM));
    ASSERT_EQ(kOk, system->channelSetPaused(channel, false));
    const std::vector<float> out = PumpFrames(*system, 2500);
    // The stream wraps at output frames 400, 1400 and 2400, where ramp[0] must follow ramp[999]
    // directly.
    for (size_t i = 0; i < 2500; ++i)
        ASSERT_FLOAT_EQ(ramp[(600 + i) % 1000], out[2 * i]) << i;
    unsigned position = 0;
    system->channelGetPosition(channel, &position, kTimeUnitPCM);
    // 3100 % 1000 = 100. This is the frame the mixer has reached, not how far the stream thread
    // has decoded ahead.
    EXPECT_EQ((600u + 2500u) % 1000u, position);

    // A seek while it plays drops what was decoded ahead.
    ASSERT_EQ(kOk, system->channelSetPosition(channel, 250, kTimeUnitPCM));
    const std::vector<float> after = PumpFrames(*system, 100);
    EXPECT_FLOAT_EQ(ramp[250], after[0]);
    EXPECT_FLOAT_EQ(ramp[349], after[2 * 99]);

    // Played again, a stream starts from the start; the old channel gave it up.
    Channel again = 0;
    // The first channel loops and would never end by itself, so its end below comes from this
    // second play. A stream has one reading position and cannot serve two channels.
    ASSERT_EQ(kOk, system->playSound(stream, false, &again));
    EXPECT_TRUE(ChannelEnded(*system, channel));
    EXPECT_FLOAT_EQ(ramp[0], PumpFrames(*system, 1)[0]);
}

namespace streamtests
{
// Atomic because the stream thread writes these while the test reads them.
std::atomic<int> g_Reads{0};
std::atomic<int> g_ReadsOnCaller{0};
std::atomic<unsigned> g_LastSeek{0};
// Plain variables that the callback reads, so both must be set before the sound is created.
std::thread::id g_Caller;
System* g_Kit = nullptr;
// g_Block holds a read inside the callback, and g_Inside tells the test that one has got there.
std::atomic<bool> g_Block{false}, g_Inside{false};
// g_Order hands out rising numbers; whichever of the callback and the release finishes first gets
// the smaller one.
std::atomic<int> g_Order{0}, g_CallbackDone{0}, g_ReleaseDone{0};

Result CountingRead(Sound sound, void* data, unsigned bytes)
{
    ++g_Reads;
    if (std::this_thread::get_id() == g_Caller)
        ++g_ReadsOnCaller;
    void* user = nullptr;
    // If the stream thread held a lock of the kit during the callback, this call could deadlock.
    g_Kit->soundGetUserData(sound, &user);  // callbacks may call the kit
    auto* out = static_cast<float*>(data);
    for (unsigned i = 0; i < bytes / 4; ++i)
        out[i] = 0.25f;
    if (g_Block)
    {
        g_Inside = true;
        testsupport::WaitFor([] { return !g_Block.load(); });
        // Taken as the last act before returning, so a release that really waited gets a higher
        // number.
        g_CallbackDone = ++g_Order;
    }
    return kOk;
}

Result RecordSeek(Sound, int, unsigned position, uint32_t timeUnit)
{
    if (timeUnit == kTimeUnitPCM)
        g_LastSeek = position;
    return kOk;
}
}  // namespace streamtests

TEST(AudioKitStreams, UserSoundsAreReadOnTheStreamThreadAndReleaseWaitsForTheirCallback)
{
    auto system = MakeStreamPump();
    g_Kit = system.get();
    g_Caller = std::this_thread::get_id();
    g_Reads = g_ReadsOnCaller = 0;
    g_Block = false;
    CreateSoundInfo info;
    info.numChannels = 2;
    info.defaultFrequency = kStreamRate;
    // One second: 48000 frames of two channels at 4 bytes, or 384000 bytes.
    info.length = 48000 * 2 * 4;
    info.decodeBufferSize = 4096;
    info.pcmReadCallback = CountingRead;
    info.pcmSetPositionCallback = RecordSeek;
    Sound sound = 0;
    ASSERT_EQ(kOk, system->createSound("script", kModeOpenUser | kModeCreateStream | kMode2D, &info, &sound));
    // Reading begins before anything is played, as the stream fills ahead.
    ASSERT_TRUE(testsupport::WaitFor([] { return g_Reads > 0; }));

    Channel channel = 0;
    ASSERT_EQ(kOk, system->playSound(sound, false, &channel));
    const std::vector<float> out = PumpFrames(*system, 4096);
    EXPECT_FLOAT_EQ(0.25f, out[0]);
    EXPECT_FLOAT_EQ(0.25f, out[2 * 4095 + 1]);
    ASSERT_EQ(kOk, system->channelSetPosition(channel, 12000, kTimeUnitPCM));
    // This mix needs frames from the new position, so the seek callback has run by the time it
    // returns.
    PumpFrames(*system, 16);
    EXPECT_EQ(12000u, g_LastSeek.load());
    EXPECT_EQ(0, g_ReadsOnCaller.load());

    // A release while the thread is inside the callback returns only after it has come out.
    g_Order = g_CallbackDone = g_ReleaseDone = 0;
    // Cleared before g_Block is set. The other way round, a read could enter and raise the flag
    // just before it was wiped, and the wait below would miss it.
    g_Inside = false;
    g_Block = true;
    // A pump waits for the ring to fill before each block it mixes, so it runs beside the test: the
    // blocked read holds up only the pump, which must go on once the sound is released.
    std::atomic<bool> pumped{false};
    std::thread pump([&] {
        PumpFrames(*system, 4096);
        pumped = true;
    });
    if (!testsupport::WaitFor([] { return g_Inside.load(); }))
    {
        ADD_FAILURE() << "the stream thread never read again";
        // The read must be let go before the join, or the pump could go on waiting for it;
        // destroying a thread that is not joined would end the program.
        g_Block = false;
        pump.join();
        return;
    }
    std::thread releaser([&] {
        EXPECT_EQ(kOk, system->soundRelease(sound));
        g_ReleaseDone = ++g_Order;
    });
    // Expected to time out, so the result is not checked. It gives a release that fails to wait
    // the time to return early and take the first number.
    testsupport::WaitFor([] { return g_ReleaseDone.load() != 0; }, 0.2);  // it must not come back yet
    g_Block = false;
    releaser.join();
    // Well inside the pump's own time-out for a starving stream.
    EXPECT_TRUE(testsupport::WaitFor([&] { return pumped.load(); }, 2.0)) << "a mix still waits for a released stream";
    pump.join();
    // The expected numbers are 1 for the callback and 2 for the release. The next check is needed
    // because a callback that never finished would leave 0, which is also smaller.
    EXPECT_LT(g_CallbackDone.load(), g_ReleaseDone.load());
    EXPECT_GT(g_CallbackDone.load(), 0);
    g_Kit = nullptr;
}
