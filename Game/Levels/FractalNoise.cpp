/*
 * Builds a stack of octaves whose sizes are fixed at construction, then passes Generate and Sample
 * on to each of them. A default-made object has a count of 0, so both loops skip the null array
 * and Sample gives 0.
 */
#include "Game/Levels/FractalNoise.h"

#include <algorithm>
#include <cmath>

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::FractalNoise, Game::kGameImage, "", "FractalNoise")
{
    builder.Sealed();
    MANAGED_FIELD(octaveCount);
    MANAGED_FIELD(octaves);
    MANAGED_METHOD(Generate);
    MANAGED_METHOD(Sample);
}

namespace Game
{
namespace
{
// How many octaves fit when each doubles the samples of the one before.
int32_t OctavesWithinBudget(int32_t requested, int32_t baseSampleCount)
{
    // With a base of 20000 and 4 octaves asked for, 40000 fits under 65536 but 80000 does not, so
    // 2 are made.
    int32_t count = 1;
    int64_t samples = baseSampleCount;
    while (count < requested && samples * 2 <= FractalNoise::kMaxSamplesPerOctave)
    {
        samples *= 2;
        ++count;
    }
    return count;
}
}  // namespace

FractalNoise::FractalNoise(int32_t octaveCount_, int32_t baseSampleCount, float amplitude, float persistence)
{
    octaveCount = std::max(octaveCount_, 1);
    baseSampleCount = std::clamp(baseSampleCount, 2, kMaxSamplesPerOctave);
    // Written as a negation so that a NaN amplitude is replaced too.
    if (!(amplitude > 0))
        amplitude = 0.1f;
    octaveCount = OctavesWithinBudget(octaveCount, baseSampleCount);
    octaves = managed::Array<managed::Ref<NoiseOctave>>::New(octaveCount);
    // The budget above keeps the shift within range. Amplitude 1 and persistence 0.5 give 1, 0.5,
    // 0.25 and so on.
    for (int32_t k = 0; k < octaveCount; ++k)
        (*octaves)[k] = managed::New<NoiseOctave>(baseSampleCount << k, amplitude * std::pow(persistence, static_cast<float>(k)));
}

void FractalNoise::Generate()
{
    for (int32_t k = 0; k < octaveCount; ++k)
        (*octaves)[k]->Generate();
}

float FractalNoise::Sample(float x)
{
    float sum = 0;
    for (int32_t k = 0; k < octaveCount; ++k)
        sum += (*octaves)[k]->Sample(x);
    return sum;
}
}  // namespace Game
