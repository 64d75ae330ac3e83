// The recorder's conversion of a presented frame (960 x 640 RGBA, rows bottom first, as the screen
// is read back) to the encoder's I420 planes, one pixel at a time, in SSE2 lanes and in the widest
// lanes the processor has (AVX2 where it has them); beside them, the whole encoding of such a
// frame (conversion included), to show the conversion's share of it.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Platform/VideoWriter/BgraToI420.h"
#include "Platform/VideoWriter/H264Encoder.h"

namespace
{
constexpr int kWidth = 960, kHeight = 640;

// A frame of noise: no conversion path can take a short cut through it.
const std::vector<uint8_t>& Frame()
{
    static const std::vector<uint8_t> frame = [] {
        std::mt19937 random(11);
        std::vector<uint8_t> bytes(size_t(kWidth) * kHeight * 4);
        for (uint8_t& b : bytes)
            b = uint8_t(random());
        return bytes;
    }();
    return frame;
}

videowriter::SourcePicture ReadBack()
{
    const ptrdiff_t row = ptrdiff_t(kWidth) * 4;
    return {Frame().data() + row * (kHeight - 1), -row, true};
}

void BM_Convert(benchmark::State& state, videowriter::I420Lanes lanes)
{
    std::vector<uint8_t> planes(videowriter::I420Bytes(kWidth, kHeight));
    const videowriter::SourcePicture picture = ReadBack();
    for (auto _ : state)
    {
        videowriter::ConvertToI420(picture, kWidth, kHeight, false, planes.data(), lanes);
        benchmark::DoNotOptimize(planes.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Frame().size()));
}

void BM_OneByOne(benchmark::State& state) { BM_Convert(state, videowriter::I420Lanes::kOneByOne); }
void BM_Sse2(benchmark::State& state) { BM_Convert(state, videowriter::I420Lanes::kSse2); }
void BM_Widest(benchmark::State& state) { BM_Convert(state, videowriter::I420Lanes::kWidest); }

// The recorder's settings: a sync frame a second at 60 frames a second, 2 Mbit/s.
void BM_EncodeFrame(benchmark::State& state)
{
    videowriter::EncoderSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.framesPerSecond = 60.0;
    settings.keyFrameInterval = 60;
    settings.bitrate = 2000000;
    videowriter::H264Encoder encoder;
    std::string error;
    if (!encoder.Start(settings, error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    videowriter::EncodedFrame frame;
    for (auto _ : state)
        if (!encoder.Encode(ReadBack(), frame, error))
        {
            state.SkipWithError(error.c_str());
            return;
        }
}
}  // namespace

BENCHMARK(BM_OneByOne)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sse2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Widest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EncodeFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
