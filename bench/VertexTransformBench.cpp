// The vectorised vertex-stream transform against a plain per-vertex loop: positions and normals
// plus the first texture coordinate (8 bytes copied), stride 32, 10 000 vertices.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/TransformVertexKernels.h"

namespace
{
const int kVertices = 10000;
// In bytes: 12 of position, 12 of normal and 8 of texture coordinate.
const int kStride = 32;
const int kOutStride = 32; // position, normal, uv

struct Fixture
{
    // Sized in floats, hence the division by 4: 10,000 * 32 / 4 = 80,000, or 8 per vertex.
    std::vector<float> source;
    std::vector<uint8_t> destination;
    Matrix4x4f matrix;

    Fixture() : source(size_t(kVertices) * kStride / 4), destination(size_t(kVertices) * kOutStride)
    {
        // Values climb from -12 to 12 in steps of 0.25 and start again every 97 floats: i = 96
        // gives 12, i = 97 gives -12.
        for (size_t i = 0; i < source.size(); ++i)
            source[i] = float(i % 97) * 0.25f - 12.0f;
        // The quaternion's squared components add up to 0.95, so it is normalised before use as a
        // rotation.
        matrix.SetTRS(Vector3f(1, 2, 3), Normalize(Quaternionf(0.1f, 0.3f, -0.2f, 0.9f)), Vector3f(2, 1, 0.5f));
    }
};

void BM_VertexKernel(benchmark::State& state)
{
    Fixture f;
    const uint8_t* begin = reinterpret_cast<const uint8_t*>(f.source.data());
    // Looked up once, outside the loop, so the timing covers the kernel call alone.
    TransformVertexKernel kernel = TransformVertexKernels[TransformVertexKernelIndex(true, false, 8)];
    for (auto _ : state)
    {
        // The end pointer lies 320,000 bytes past the start, and begin + 24 is the first vertex's
        // texture coordinate.
        kernel(begin, begin + size_t(kVertices) * kStride, begin + 24, f.matrix, f.destination.data(), kStride, nullptr);
        // Makes the compiler treat the output as read, so the writes cannot be dropped.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_VertexKernel);

void BM_PlainLoop(benchmark::State& state)
{
    Fixture f;
    const uint8_t* begin = reinterpret_cast<const uint8_t*>(f.source.data());
    for (auto _ : state)
    {
        uint8_t* out = f.destination.data();
        for (const uint8_t* in = begin; in < begin + size_t(kVertices) * kStride; in += kStride, out += kOutStride)
        {
            Vector3f position, normal;
            // Copied through memcpy because the stream is walked as raw bytes.
            std::memcpy(&position, in, 12);
            std::memcpy(&normal, in + 12, 12);
            position = f.matrix.MultiplyPoint3(position);
            normal = f.matrix.MultiplyVector3(normal);
            std::memcpy(out, &position, 12);
            std::memcpy(out + 12, &normal, 12);
            std::memcpy(out + 24, in + 24, 8);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_PlainLoop);
}

BENCHMARK_MAIN();
