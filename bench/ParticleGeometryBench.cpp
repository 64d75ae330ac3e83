// Billboard geometry for 10,000 particles: the renderer's path for one system (its render data,
// then the quad writer) into a vertex buffer of 52-byte vertices; and its peer in the same run, a
// bare loop writing the same four corners, colour and uvs per particle from the same arrays with the
// normal fixed to the camera-facing one. No device is involved: both write into the same memory
// that a dynamic vertex buffer chunk would hand out.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Runtime/Particles/ParticleArrays.h"
#include "Runtime/Particles/ParticleGeometry.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleRenderData.h"

namespace
{
constexpr size_t kParticles = 10000;

struct Scene
{
    ParticleArrays particles;
    std::vector<ColorRGBA32> colors = std::vector<ColorRGBA32>(kParticles);
    std::vector<float> sizes = std::vector<float>(kParticles);
    std::vector<ParticleQuadVertex> vertices = std::vector<ParticleQuadVertex>(kParticles * 4);

    Scene()
    {
        XorShift128 random(7);
        particles.Resize(kParticles);
        for (size_t i = 0; i < kParticles; ++i)
        {
            particles.position[i] = Vector3f(random.GetFloat() * 10 - 5, random.GetFloat() * 10 - 5, -random.GetFloat() * 20 - 1);
            particles.velocity[i] = Vector3f(0, 1, 0);
            particles.moduleVelocity[i] = Vector3f(0, 0, 0);
            particles.rotation[i] = random.GetFloat() * 6.28f;
            particles.size[i] = 0.5f + random.GetFloat();
            particles.color[i] = ColorRGBA32(200, 100, 50, 255);
        }
    }
};

void BM_ParticleBillboards_Renderer(benchmark::State& state)
{
    Scene scene;
    ParticleQuadSettings settings;
    settings.renderMode = 0;
    settings.sizeBase = 1e9f;
    ParticleRenderData data;
    data.colors = scene.colors.data();
    data.sizes = scene.sizes.data();
    data.capacity = kParticles;
    for (auto _ : state)
    {
        // The system's render data: colours and sizes copied for drawing.
        for (size_t i = 0; i < kParticles; ++i)
        {
            data.colors[i] = scene.particles.color[i];
            data.sizes[i] = scene.particles.size[i];
        }
        for (size_t first = 0; first < kParticles; first += kMaxParticlesPerChunk)
        {
            const size_t count = std::min(kMaxParticlesPerChunk, kParticles - first);
            WriteParticleQuads(settings, scene.particles, data, first, count, scene.vertices.data() + first * 4);
        }
        benchmark::DoNotOptimize(scene.vertices.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kParticles));
}

void BM_ParticleBillboards_PeerBareLoop(benchmark::State& state)
{
    Scene scene;
    const float uvs[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (auto _ : state)
    {
        for (size_t i = 0; i < kParticles; ++i)
        {
            const Vector3f c = scene.particles.position[i];
            const float h = scene.particles.size[i] * 0.5f;
            const float s = std::sin(scene.particles.rotation[i]), k = std::cos(scene.particles.rotation[i]);
            const Vector3f e0(s - k, s + k, 0), e1(s + k, k - s, 0);
            const Vector3f corners[4] = {c + e0 * h, c + e1 * h, c - e0 * h, c - e1 * h};
            ParticleQuadVertex* v = scene.vertices.data() + i * 4;
            for (int q = 0; q < 4; ++q)
            {
                v[q].position = corners[q];
                v[q].normal = Vector3f(0, 0, 1);
                v[q].color = scene.particles.color[i];
                v[q].uv[0] = uvs[q][0];
                v[q].uv[1] = uvs[q][1];
                v[q].tangent[0] = uvs[q][0];
                v[q].tangent[1] = uvs[q][1];
                v[q].tangent[2] = 0;
                v[q].tangent[3] = 0;
            }
        }
        benchmark::DoNotOptimize(scene.vertices.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kParticles));
}
}  // namespace

BENCHMARK(BM_ParticleBillboards_Renderer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticleBillboards_PeerBareLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
