// Outline and tight mesh of a 512 x 512 sprite: a wavy disc with round holes,
// with the settings the sprite code uses (alpha tolerance 0, holes, extrusion 1,
// area-cost simplification, offset 1).

#include "Runtime/Math/Vector2f.h"
#include "Runtime/Sprites/OutlineGenerator.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// Paints one RGBA image on first use, then times tracing its outline, building triangles from that
// outline, and both in a row. The three cases get their outline from GenerateOutline, so they
// share every setting but the detail value. BuildTightMesh works from the outline held by the
// generator, so Generate has to run on that generator first.
const int kSize = 512;

std::vector<uint8_t> MakeSprite()
{
    // Zero-filled, so the colour bytes stay 0 and only alpha tells the shape.
    std::vector<uint8_t> rgba(size_t(kSize) * kSize * 4, 0);
    const float holes[3][3] = { { 180, 200, 40 }, { 330, 220, 55 }, { 256, 350, 30 } };
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const float dx = x - 256.0f, dy = y - 256.0f;
            // Seven waves around the rim move the radius between 218 and 242, which leaves at
            // least 14 clear pixels to each edge of the image.
            const float radius = 230.0f + 12.0f * std::sin(7.0f * std::atan2(dy, dx));
            bool opaque = dx * dx + dy * dy < radius * radius;
            for (const auto& h : holes)
                if ((x - h[0]) * (x - h[0]) + (y - h[1]) * (y - h[1]) < h[2] * h[2])
                    opaque = false;
            // Alpha is the fourth byte of a pixel: for x = 2, y = 1 the index is (512 + 2) * 4 + 3
            // = 2059.
            rgba[(size_t(y) * kSize + x) * 4 + 3] = opaque ? 255 : 0;
        }
    return rgba;
}

const std::vector<uint8_t>& Sprite()
{
    // Built by the first call and kept until exit, so the pointer handed to Generate stays valid.
    static const std::vector<uint8_t> sprite = MakeSprite();
    return sprite;
}

void GenerateOutline(OutlineGenerator& generator, float detail)
{
    generator.Generate(Sprite().data(), kSize, kSize, 0, true, 1, kOutlineSimplifyAreaCost, detail, 1.0f);
}

void BM_SpriteOutline(benchmark::State& state)
{
    // Benchmark arguments are integers, so the detail comes in hundredths: 75 gives 0.75.
    const float detail = float(state.range(0)) / 100.0f;
    for (auto _ : state)
    {
        // A new generator each iteration keeps results of the last one out and counts its
        // construction and destruction.
        OutlineGenerator generator;
        GenerateOutline(generator, detail);
        benchmark::DoNotOptimize(generator.GetPathCount());
    }
}
BENCHMARK(BM_SpriteOutline)->Arg(75)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_SpriteTightMesh(benchmark::State& state)
{
    // The outline is made once outside the loop, so only the triangulation is timed.
    OutlineGenerator generator;
    GenerateOutline(generator, 0.75f);
    std::vector<Vector2f> vertices;
    std::vector<int32_t> indices;
    for (auto _ : state)
    {
        generator.BuildTightMesh(vertices, indices);
        benchmark::DoNotOptimize(indices.data());
    }
    // Three indices make a triangle; the count is that of the last iteration.
    state.counters["triangles"] = double(indices.size() / 3);
}
BENCHMARK(BM_SpriteTightMesh)->Unit(benchmark::kMillisecond);

void BM_SpriteOutlineAndTightMesh(benchmark::State& state)
{
    std::vector<Vector2f> vertices;
    std::vector<int32_t> indices;
    for (auto _ : state)
    {
        OutlineGenerator generator;
        GenerateOutline(generator, 0.75f);
        generator.BuildTightMesh(vertices, indices);
        benchmark::DoNotOptimize(indices.data());
    }
}
BENCHMARK(BM_SpriteOutlineAndTightMesh)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
