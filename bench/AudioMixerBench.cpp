// The audio kit's mixer through its manual output: 64 playing 3D voices (16-bit 44,100 Hz mono clips,
// looping) resampled to a 48,000 Hz stereo float output in blocks of 1,024 frames, with the roll-off
// callback, pan and Doppler. Its peers in the same run: SDL2's audio streams converting the same 64
// clips to 48,000 Hz stereo float and SDL_MixAudioFormat summing them (a windowed-sinc resampler,
// more work than the kit's), and a plain mixer of the same 64 voices that, like the kit, resamples
// by linear interpolation, pans with two gains and sums (the equal-work peer).
// MixWithFilters adds a low-pass on every voice (each in a group of its own), a reverb unit on the
// master and a 3D reverb around the listener, and reports the share of one core mixing takes at real time and the allocations
// made while mixing in steady state. SourceUpdates reports the longest single hold of the mixer lock
// by the main thread during a frame of 64 source updates. Mix64Streams plays the same 64 clips as
// streams, decoded ahead by the stream thread into rings, and reports the allocations while mixing.

#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "Platform/Audio/System.h"
#include "Platform/Audio/WavWriter.h"

using namespace audiokit;

namespace
{
std::atomic<bool> g_Counting{false};
std::atomic<long> g_Allocations{0};
}  // namespace

// Counts the allocations made while g_Counting is set; the pairs below only forward to malloc/free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size)
{
    if (g_Counting.load(std::memory_order_relaxed))
        g_Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace
{
constexpr int kVoices = 64;
constexpr int kClipRate = 44100;
constexpr int kOutRate = 48000;
constexpr unsigned kBlock = 1024;

std::vector<int16_t> Clip(int voice)
{
    std::vector<int16_t> samples(kClipRate);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(12000.0 * std::sin(2.0 * 3.14159265 * (200.0 + voice * 13.0) * double(i) / kClipRate));
    return samples;
}

float Rolloff(Channel, void*, float distance) { return 1.0f / std::max(1.0f, distance); }

struct KitScene
{
    std::unique_ptr<System> system = CreateSoftwareSystem();
    std::vector<Channel> channels;

    explicit KitScene(bool filters, bool streams = false)
    {
        system->setOutput(kOutputManual);
        system->setSoftwareFormat(kOutRate, kFormatNone, 0);
        system->setDSPBufferSize(kBlock, 4);
        system->init(128, kInitNormal, nullptr);
        system->set3DRolloffCallback(Rolloff);
        const Vector origin{0, 0, 0}, forward{0, 0, 1}, up{0, 1, 0}, moving{1, 0, 0};
        system->set3DListenerAttributes(0, &origin, &moving, &forward, &up);
        for (int v = 0; v < kVoices; ++v)
        {
            std::vector<int16_t> pcm = Clip(v);
            CreateSoundInfo info;
            info.length = unsigned(pcm.size() * 2);
            info.format = kFormatPCM16;
            info.numChannels = 1;
            info.defaultFrequency = kClipRate;
            Sound sound = 0;
            system->createSound(reinterpret_cast<const char*>(pcm.data()),
                                kModeOpenMemory | kModeOpenRaw | kMode3D | kModeLoopNormal | kModeCustomRolloff |
                                    (streams ? kModeCreateStream : 0),
                                &info, &sound);
            Channel channel = 0;
            system->playSound(sound, true, &channel);
            const Vector position{float(v % 8) - 4.0f, 0.0f, float(v / 8) + 1.0f}, velocity{0, 0, float(v % 5)};
            system->channelSet3DAttributes(channel, &position, &velocity);
            system->channelSetVolume(channel, 0.1f);
            if (filters)
            {
                ChannelGroup group = 0;
                system->createChannelGroup("voice", &group);
                DSP lowPass = 0;
                system->createDSPByType(kDSPTypeLowPass, &lowPass);
                system->dspSetParameter(lowPass, 0, 2000.0f + 100.0f * float(v));
                system->groupAddDSP(group, lowPass);
                system->channelSetChannelGroup(channel, group);
            }
            system->channelSetPaused(channel, false);
            channels.push_back(channel);
        }
        if (filters)
        {
            ChannelGroup master = 0;
            system->getMasterChannelGroup(&master);
            // A reverb filter on the listener, and a reverb zone around it that every voice sends to.
            DSP reverb = 0;
            system->createDSPByType(kDSPTypeReverb, &reverb);
            system->groupAddDSP(master, reverb);
            Reverb zone = 0;
            system->createReverb(&zone);
            const Vector centre;
            system->reverbSet3DAttributes(zone, &centre, 10.0f, 50.0f);
            ReverbProperties hall;
            hall.room = -1000;
            hall.roomHF = -500;
            hall.decayTime = 3.92f;
            hall.reflections = -1230;
            hall.reflectionsDelay = 0.02f;
            hall.reverb = -2;
            hall.reverbDelay = 0.029f;
            hall.diffusion = hall.density = 100.0f;
            system->reverbSetProperties(zone, hall);
            system->reverbSetActive(zone, true);
        }
    }
};

void KitMix64Voices(benchmark::State& state)
{
    KitScene scene(false);
    std::vector<float> out(kBlock * 2);
    for (auto _ : state)
    {
        scene.system->mix(out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["blocks/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(KitMix64Voices)->Unit(benchmark::kMicrosecond);

void SDLStreamMix64Voices(benchmark::State& state)
{
    std::vector<std::vector<int16_t>> clips;
    std::vector<SDL_AudioStream*> streams;
    for (int v = 0; v < kVoices; ++v)
    {
        clips.push_back(Clip(v));
        streams.push_back(SDL_NewAudioStream(AUDIO_S16SYS, 1, kClipRate, AUDIO_F32SYS, 2, kOutRate));
    }
    std::vector<size_t> read(kVoices, 0);
    std::vector<float> voice(kBlock * 2), out(kBlock * 2);
    const int bytes = int(kBlock * 2 * sizeof(float));
    for (auto _ : state)
    {
        std::fill(out.begin(), out.end(), 0.0f);
        for (int v = 0; v < kVoices; ++v)
        {
            while (SDL_AudioStreamAvailable(streams[v]) < bytes)
            {
                const size_t n = 512;
                if (read[v] + n > clips[v].size())
                    read[v] = 0;
                SDL_AudioStreamPut(streams[v], clips[v].data() + read[v], int(n * 2));
                read[v] += n;
            }
            SDL_AudioStreamGet(streams[v], voice.data(), bytes);
            SDL_MixAudioFormat(reinterpret_cast<Uint8*>(out.data()), reinterpret_cast<const Uint8*>(voice.data()),
                               AUDIO_F32SYS, Uint32(bytes), SDL_MIX_MAXVOLUME / 10);
        }
        benchmark::DoNotOptimize(out.data());
    }
    for (SDL_AudioStream* s : streams)
        SDL_FreeAudioStream(s);
}
BENCHMARK(SDLStreamMix64Voices)->Unit(benchmark::kMicrosecond);

void LinearMix64Voices(benchmark::State& state)
{
    std::vector<std::vector<int16_t>> clips;
    std::vector<double> position(kVoices, 0.0), step(kVoices);
    std::vector<float> left(kVoices), right(kVoices);
    for (int v = 0; v < kVoices; ++v)
    {
        clips.push_back(Clip(v));
        // A slight pitch per voice, as Doppler gives the kit's moving voices.
        step[size_t(v)] = double(kClipRate) / kOutRate * (1.0 + 0.001 * (v % 5));
        const float pan = (float(v % 8) - 3.5f) / 4.0f;
        left[size_t(v)] = 0.1f * 0.5f * (1.0f - pan);
        right[size_t(v)] = 0.1f * 0.5f * (1.0f + pan);
    }
    std::vector<float> out(kBlock * 2);
    for (auto _ : state)
    {
        std::fill(out.begin(), out.end(), 0.0f);
        for (size_t v = 0; v < size_t(kVoices); ++v)
        {
            const int16_t* samples = clips[v].data();
            const size_t count = clips[v].size();
            double at = position[v];
            for (unsigned frame = 0; frame < kBlock; ++frame)
            {
                const size_t i = size_t(at);
                const size_t next = i + 1 == count ? 0 : i + 1;
                const float fraction = float(at - double(i));
                const float x = (float(samples[i]) + float(samples[next] - samples[i]) * fraction) * (1.0f / 32768.0f);
                out[2 * frame] += x * left[v];
                out[2 * frame + 1] += x * right[v];
                at += step[v];
                if (at >= double(count))
                    at -= double(count);
            }
            position[v] = at;
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(LinearMix64Voices)->Unit(benchmark::kMicrosecond);

void MixWithFilters(benchmark::State& state)
{
    KitScene scene(true);
    std::vector<float> out(kBlock * 2);
    for (int i = 0; i < 4; ++i)
        scene.system->mix(out.data(), kBlock);  // warm up
    g_Allocations = 0;
    g_Counting = true;
    double seconds = 0.0;
    for (auto _ : state)
    {
        const auto t0 = std::chrono::steady_clock::now();
        scene.system->mix(out.data(), kBlock);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        benchmark::DoNotOptimize(out.data());
    }
    g_Counting = false;
    state.counters["allocations"] = double(g_Allocations.load());
    // Mixing time over the time the mixed audio lasts.
    state.counters["realtime_share_%"] =
        100.0 * seconds / (double(state.iterations()) * double(kBlock) / double(kOutRate));
}
BENCHMARK(MixWithFilters)->Unit(benchmark::kMicrosecond);

void Mix64Streams(benchmark::State& state)
{
    KitScene scene(false, true);
    std::vector<float> out(kBlock * 2);
    for (int i = 0; i < 4; ++i)
        scene.system->mix(out.data(), kBlock);  // warm up
    g_Allocations = 0;
    g_Counting = true;
    for (auto _ : state)
    {
        scene.system->mix(out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
    }
    g_Counting = false;
    state.counters["allocations"] = double(g_Allocations.load());
}
BENCHMARK(Mix64Streams)->Unit(benchmark::kMicrosecond);

// 64 sources' per-frame updates (position, velocity, cone, pan level, spread), each call taking the
// lock on its own; the mixer is idle, so a call's duration is its hold of the lock.
void SourceUpdates(benchmark::State& state)
{
    KitScene scene(true);
    double longest = 0.0, total = 0.0;
    long calls = 0;
    for (auto _ : state)
    {
        for (int v = 0; v < kVoices; ++v)
        {
            const Channel c = scene.channels[size_t(v)];
            const Vector p{float(v), 0, 1}, vel{0, 0, 1}, fwd{0, 0, 1};
            const auto t0 = std::chrono::steady_clock::now();
            scene.system->channelSet3DAttributes(c, &p, &vel);
            const auto t1 = std::chrono::steady_clock::now();
            scene.system->channelSet3DConeOrientation(c, &fwd);
            scene.system->channelSet3DPanLevel(c, 1.0f);
            scene.system->channelSet3DSpread(c, 0.0f);
            const double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
            longest = std::max(longest, us);
            total += us;
            ++calls;
        }
    }
    state.counters["longest_call_us"] = longest;
    state.counters["mean_call_us"] = calls ? total / double(calls) : 0.0;
}
BENCHMARK(SourceUpdates)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
