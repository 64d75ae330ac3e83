// The CPU's colour conversions beside libyuv alone and the memory copy of the same frame.
//
// To the encoder's planes: the recorder's conversion of a presented frame (960 x 640 RGBA, rows
// bottom first, as the screen is read back) to I420 (BM_RecorderToI420; aim: within 1.2x of
// BM_LibyuvToI420, libyuv's call alone), and the whole encoding of such a frame (conversion
// included), to show the conversion's share of it.
//
// To BGRA: a decoded 960 x 640 I420 picture by BT.601's matrix in the video range, as the CPU's
// conversion makes it (BM_DecodedToBgra) and as libyuv's I420ToARGBMatrix does
// (BM_LibyuvToBgra). The project keeps its own there: libyuv's 6-bit coefficients cap blue's share
// of U at 2.0, so its video-range colours are up to 2.6 levels (BT.601) and 15 levels (BT.709) off
// the matrix, where the project's are within one and agree with the GPU's conversion.
//
// The frames are noise: no conversion path can take a short cut through them.

#include <benchmark/benchmark.h>

#include <libyuv/convert.h>
#include <libyuv/convert_argb.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Platform/Media/YuvToBgra.h"
#include "Platform/VideoWriter/BgraToI420.h"
#include "Platform/VideoWriter/H264Encoder.h"

namespace
{
constexpr int kWidth = 960, kHeight = 640;

std::vector<uint8_t> Noise(size_t bytes, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> noise(bytes);
    for (uint8_t& b : noise)
        b = uint8_t(random());
    return noise;
}

const std::vector<uint8_t>& Frame()
{
    static const std::vector<uint8_t> frame = Noise(size_t(kWidth) * kHeight * 4, 11);
    return frame;
}

videowriter::SourcePicture ReadBack()
{
    const ptrdiff_t row = ptrdiff_t(kWidth) * 4;
    return {Frame().data() + row * (kHeight - 1), -row, true};
}

void BM_RecorderToI420(benchmark::State& state)
{
    std::vector<uint8_t> planes(videowriter::I420Bytes(kWidth, kHeight));
    const videowriter::SourcePicture picture = ReadBack();
    for (auto _ : state)
    {
        videowriter::ConvertToI420(picture, kWidth, kHeight, false, planes.data());
        benchmark::DoNotOptimize(planes.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Frame().size()));
}

void BM_LibyuvToI420(benchmark::State& state)
{
    std::vector<uint8_t> planes(videowriter::I420Bytes(kWidth, kHeight));
    const videowriter::SourcePicture picture = ReadBack();
    uint8_t* u = planes.data() + kWidth * kHeight;
    uint8_t* v = u + (kWidth / 2) * (kHeight / 2);
    for (auto _ : state)
    {
        libyuv::ABGRToI420(picture.topRow, int(picture.rowStride), planes.data(), kWidth, u, kWidth / 2, v, kWidth / 2,
                           kWidth, kHeight);
        benchmark::DoNotOptimize(planes.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Frame().size()));
}

// The floor: the frame's bytes copied once.
void BM_MemoryCopy(benchmark::State& state)
{
    std::vector<uint8_t> copy(Frame().size());
    for (auto _ : state)
    {
        std::memcpy(copy.data(), Frame().data(), copy.size());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Frame().size()));
}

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

struct DecodedNoise
{
    std::vector<uint8_t> luma = Noise(size_t(kWidth) * kHeight, 3);
    std::vector<uint8_t> u = Noise(size_t(kWidth / 2) * (kHeight / 2), 4);
    std::vector<uint8_t> v = Noise(size_t(kWidth / 2) * (kHeight / 2), 5);

    media::DecodedPicture Picture() const
    {
        media::DecodedPicture picture;
        picture.width = kWidth;
        picture.height = kHeight;
        picture.planes[0] = luma.data();
        picture.planes[1] = u.data();
        picture.planes[2] = v.data();
        picture.strides[0] = kWidth;
        picture.strides[1] = kWidth / 2;
        return picture;
    }
};

void BM_DecodedToBgra(benchmark::State& state)
{
    const DecodedNoise decoded;
    const media::DecodedPicture picture = decoded.Picture();
    std::vector<uint8_t> bgra(size_t(kWidth) * kHeight * 4);
    for (auto _ : state)
    {
        media::ConvertToBgra(picture, media::VideoColour{false, false}, bgra.data(), std::ptrdiff_t(kWidth) * 4);
        benchmark::DoNotOptimize(bgra.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bgra.size()));
}

void BM_LibyuvToBgra(benchmark::State& state)
{
    const DecodedNoise decoded;
    std::vector<uint8_t> bgra(size_t(kWidth) * kHeight * 4);
    for (auto _ : state)
    {
        libyuv::I420ToARGBMatrix(decoded.luma.data(), kWidth, decoded.u.data(), kWidth / 2, decoded.v.data(), kWidth / 2,
                                 bgra.data(), kWidth * 4, &libyuv::kYuvI601Constants, kWidth, kHeight);
        benchmark::DoNotOptimize(bgra.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bgra.size()));
}
}  // namespace

BENCHMARK(BM_RecorderToI420)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibyuvToI420)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemoryCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EncodeFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodedToBgra)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibyuvToBgra)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
