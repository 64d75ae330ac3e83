/*
 * Turns each particle's age into a sheet position: the curve value times cycles wraps to its
 * fraction u, which runs over the whole sheet or is squeezed into one row.
 */
#include <cmath>

#include "Runtime/Particles/ParticleArrays.h"
#include "Runtime/Particles/ParticleModuleMath.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/SheetCollisionSubModules.h"

namespace
{
constexpr uint32_t kFrameOffset = 326370691u;
constexpr uint32_t kRowOffset = static_cast<uint32_t>(-1353703356);
}  // namespace

void UVModule::UpdateFrames(const ParticleArrays& particles, float* frames, size_t first, size_t end)
{
    const float rowHeight = (1.0f / static_cast<float>(tilesX * tilesY)) * static_cast<float>(tilesX);
    const float fixedRow = std::floor(static_cast<float>(tilesY) * rowHeight * static_cast<float>(rowIndex));
    for (size_t i = first; i < end; ++i)
    {
        const uint32_t seed = particles.randomSeed[i];
        const float v = frameOverTime.Evaluate(NormalizedAge(particles, i), SeedRandom(seed, kFrameOffset));
        const float cycle = cycles * v;
        const float u = cycle - std::floor(cycle);
        if (animationType == 0)
        {
            frames[i] = u;
            continue;
        }
        // A random row comes from the particle's seed, so it needs no stored state. With 4 by 2
        // tiles rowHeight is 0.5; row 1 and u 0.25 give 0.75 * 0.5 + 0.25 * 1.0 = 0.625.
        const float row =
            randomRow ? std::floor(static_cast<float>(tilesY) * SeedRandom(seed, kRowOffset)) : fixedRow;
        const float rowStart = rowHeight * row;
        frames[i] = (1.0f - u) * rowStart + u * (rowStart + rowHeight);
    }
}
