// The blitter's conversions of 1024 x 1024 images and a whole mip chain of a
// 2048 x 2048 BGRA32 image, beside pixman doing the same conversions
// (PIXMAN_OP_SRC between the matching formats) and the same 2:1 bilinear
// reductions; and FloatToHalf beside the processor's own half conversion.

#include <benchmark/benchmark.h>
#include <immintrin.h>
#include <pixman.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "Runtime/Textures/Image/Blitter.h"
#include "Runtime/Textures/Image/HalfFloat.h"
#include "Runtime/Textures/Image/ImageOperations.h"
#include "Runtime/Textures/Image/TextureFormat.h"

namespace
{
// Side of the square conversion images. Each buffer has one 32-bit word per pixel whatever the
// format, so a 16-bit image fills only the first 2 of its 4 MiB.
const int kSide = 1024;
// A power of two, so every halving gives a whole side: 2048, 1024 and so on to 1, twelve levels.
const int kMipSide = 2048;

// The seed is fixed, so a benchmark and its pixman peer start from the same pixels.
std::vector<uint32_t> RandomWords(size_t count)
{
    std::mt19937 random(7);
    std::vector<uint32_t> words(count);
    for (uint32_t& w : words)
        w = random();
    return words;
}

// Our layouts and pixman's share the memory order: BGRA32 is a8r8g8b8 on a
// little-endian machine, RGB565 is r5g6b5, ARGB4444 is a4r4g4b4.
struct Conversion
{
    // Both pairs must name the same memory layouts, or the two benchmarks would time different
    // work.
    int from, to;
    pixman_format_code_t pixmanFrom, pixmanTo;
};

// The benchmark argument is an index into this table. Both DenseRange(0, 2) registrations cover
// exactly these three rows, so a new row needs both ranges widened.
const Conversion kConversions[] = {
    { kTexFormatBGRA32, kTexFormatRGB565, PIXMAN_a8r8g8b8, PIXMAN_r5g6b5 },
    { kTexFormatRGB565, kTexFormatBGRA32, PIXMAN_r5g6b5, PIXMAN_a8r8g8b8 },
    { kTexFormatBGRA32, kTexFormatARGB4444, PIXMAN_a8r8g8b8, PIXMAN_a4r4g4b4 },
};

void BlitConversion(benchmark::State& state)
{
    const Conversion& c = kConversions[state.range(0)];
    std::vector<uint32_t> source = RandomWords(size_t(kSide) * kSide);
    std::vector<uint32_t> destination(size_t(kSide) * kSide);
    const int fromBytes = GetBytesFromTextureFormat(c.from), toBytes = GetBytesFromTextureFormat(c.to);
    // Rows are packed without padding: the stride is 4096 bytes for BGRA32 and 2048 for the 16-bit
    // formats.
    const PixelSurface from(kSide, kSide, kSide * fromBytes, GetTextureFormatPixelFormat(c.from),
                            reinterpret_cast<uint8_t*>(source.data()));
    const PixelSurface to(kSide, kSide, kSide * toBytes, GetTextureFormatPixelFormat(c.to),
                          reinterpret_cast<uint8_t*>(destination.data()));
    for (auto _ : state)
    {
        BlitSurface(to, from, kBlitNone);
        benchmark::DoNotOptimize(destination.data());
    }
    // Counts pixels rather than bytes, so conversions between different pixel sizes give
    // comparable rates.
    state.SetItemsProcessed(state.iterations() * int64_t(kSide) * kSide);
}
BENCHMARK(BlitConversion)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void PixmanConversion(benchmark::State& state)
{
    const Conversion& c = kConversions[state.range(0)];
    std::vector<uint32_t> source = RandomWords(size_t(kSide) * kSide);
    std::vector<uint32_t> destination(size_t(kSide) * kSide);
    const int fromBytes = GetBytesFromTextureFormat(c.from), toBytes = GetBytesFromTextureFormat(c.to);
    // Pixman takes the stride in bytes and works directly on the vector's memory without owning
    // it, so the vectors must outlive both images.
    pixman_image_t* from = pixman_image_create_bits(c.pixmanFrom, kSide, kSide, source.data(), kSide * fromBytes);
    pixman_image_t* to = pixman_image_create_bits(c.pixmanTo, kSide, kSide, destination.data(), kSide * toBytes);
    for (auto _ : state)
    {
        // The source operator overwrites the destination without blending. With no mask and zero
        // offsets this is a plain format conversion of the whole image.
        pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, 0, 0, 0, 0, 0, 0, kSide, kSide);
        benchmark::DoNotOptimize(destination.data());
    }
    pixman_image_unref(from);
    pixman_image_unref(to);
    state.SetItemsProcessed(state.iterations() * int64_t(kSide) * kSide);
}
BENCHMARK(PixmanConversion)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Pixels produced by one pass over the chain. The 2048 x 2048 base is input and is left out: 1024
// * 1024 + 512 * 512 + ... + 1 = 1398101.
int64_t MipChainPixels()
{
    int64_t pixels = 0;
    for (int side = kMipSide / 2; side >= 1; side /= 2)
        pixels += int64_t(side) * side;
    return pixels;
}

void MipChain(benchmark::State& state)
{
    // The size is used as bytes, hence the division by 4 to get 32-bit words. The buffer holds the
    // base level and the smaller ones made from it.
    std::vector<uint32_t> chain = RandomWords(size_t(ComputeFullMipmapSize(kMipSide, kMipSide, kTexFormatBGRA32)) / 4);
    for (auto _ : state)
    {
        CreateMipMap(reinterpret_cast<uint8_t*>(chain.data()), kMipSide, kMipSide, 1, kTexFormatBGRA32);
        benchmark::DoNotOptimize(chain.data());
    }
    state.SetItemsProcessed(state.iterations() * MipChainPixels());
}
BENCHMARK(MipChain)->Unit(benchmark::kMillisecond);

// Each level a 2:1 bilinear reduction of the one above it.
void PixmanMipChain(benchmark::State& state)
{
    std::vector<uint32_t> chain = RandomWords(size_t(ComputeFullMipmapSize(kMipSide, kMipSide, kTexFormatBGRA32)) / 4);
    std::vector<pixman_image_t*> levels;
    size_t offset = 0;
    for (int side = kMipSide; side >= 1; side /= 2)
    {
        // The levels lie back to back in one buffer. The offset counts pixels, so the 1024 level
        // starts at word 4194304, right after the base.
        levels.push_back(pixman_image_create_bits(PIXMAN_a8r8g8b8, side, side, chain.data() + offset, side * 4));
        offset += size_t(side) * side;
    }
    pixman_transform_t halve;
    // A pixman transform maps destination coordinates to source coordinates, so a scale of 2
    // shrinks the image. The centre of destination pixel 0, at 0.5, lands on 1.0, midway between
    // source pixels 0 and 1, so the bilinear filter weighs each 2 x 2 block equally.
    pixman_transform_init_scale(&halve, pixman_double_to_fixed(2.0), pixman_double_to_fixed(2.0));
    // The last level, 1 x 1, is never a source and needs no transform.
    for (size_t i = 0; i + 1 < levels.size(); ++i)
    {
        pixman_image_set_transform(levels[i], &halve);
        pixman_image_set_filter(levels[i], PIXMAN_FILTER_BILINEAR, nullptr, 0);
        pixman_image_set_repeat(levels[i], PIXMAN_REPEAT_PAD);
    }
    for (auto _ : state)
    {
        // Must run from large to small: each level is the destination of one step and the source
        // of the next. The transform set on it counts only when it is the source.
        for (size_t i = 0; i + 1 < levels.size(); ++i)
        {
            const int side = kMipSide >> (i + 1);
            pixman_image_composite32(PIXMAN_OP_SRC, levels[i], nullptr, levels[i + 1], 0, 0, 0, 0, 0, 0, side, side);
        }
        benchmark::DoNotOptimize(chain.data());
    }
    for (pixman_image_t* level : levels)
        pixman_image_unref(level);
    state.SetItemsProcessed(state.iterations() * MipChainPixels());
}
BENCHMARK(PixmanMipChain)->Unit(benchmark::kMillisecond);

// 16777216 values. ConvertWithF16C relies on this being a multiple of 8.
const size_t kFloatCount = size_t(16) << 20;

std::vector<float> RandomFloats()
{
    std::mt19937 random(11);
    // The range stays well below 65504, the largest finite half, so no value overflows to
    // infinity.
    std::uniform_real_distribution<float> range(-2048.0f, 2048.0f);
    std::vector<float> values(kFloatCount);
    for (float& v : values)
        v = range(random);
    return values;
}

void FloatToHalfTable(benchmark::State& state)
{
    const std::vector<float> values = RandomFloats();
    std::vector<uint16_t> halves(kFloatCount);
    for (auto _ : state)
    {
        for (size_t i = 0; i < kFloatCount; ++i)
            halves[i] = FloatToHalf(values[i]);
        benchmark::DoNotOptimize(halves.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kFloatCount));
}
BENCHMARK(FloatToHalfTable)->Unit(benchmark::kMillisecond);

// The attribute enables these instructions for this function alone, so callers must check the
// processor first. Only whole groups of 8 are converted; a remainder of count / 8 would be left
// unwritten.
__attribute__((target("avx,f16c"))) void ConvertWithF16C(const float* in, uint16_t* out, size_t count)
{
    for (size_t i = 0; i + 8 <= count; i += 8)
    {
        const __m128i h = _mm256_cvtps_ph(_mm256_loadu_ps(in + i), _MM_FROUND_TO_NEAREST_INT);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), h);
    }
}

void FloatToHalfF16C(benchmark::State& state)
{
    // This has to come before the conversion, which would raise an illegal instruction on a
    // processor without F16C.
    if (!__builtin_cpu_supports("f16c") || !__builtin_cpu_supports("avx"))
    {
        state.SkipWithError("no F16C on this processor");
        return;
    }
    const std::vector<float> values = RandomFloats();
    std::vector<uint16_t> halves(kFloatCount);
    for (auto _ : state)
    {
        ConvertWithF16C(values.data(), halves.data(), kFloatCount);
        benchmark::DoNotOptimize(halves.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kFloatCount));
}
BENCHMARK(FloatToHalfF16C)->Unit(benchmark::kMillisecond);
}

BENCHMARK_MAIN();
