/*
 * Fills an array with scaled random samples and reads it back as a smooth curve; Generate has to
 * run before Sample gives noise, and sampleCount must be at least 1.
 */
#include "Game/Levels/NoiseOctave.h"

#include <cmath>

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/Random.h"

MANAGED_REGISTER(Game::NoiseOctave, Game::kGameImage, "", "NoiseOctave")
{
    builder.Sealed();
    MANAGED_FIELD(amplitude);
    MANAGED_FIELD(sampleCount);
    MANAGED_FIELD(samples);
    MANAGED_METHOD(Generate);
    MANAGED_METHOD(Sample);
}

namespace Game
{
NoiseOctave::NoiseOctave(int32_t sampleCount_, float amplitude_)
    : amplitude(amplitude_), sampleCount(sampleCount_), samples(managed::Array<float>::New(sampleCount_))
{
}

void NoiseOctave::Generate()
{
    for (int32_t i = 0; i < sampleCount; ++i)
        (*samples)[i] = amplitude * ZelvoEngine::Random::get_value();
}

float NoiseOctave::Sample(float x)
{
    // Not-a-number is caught first, because it could not be turned into a valid index.
    x = std::isnan(x) ? 0.0f : ZelvoEngine::Mathf::Clamp01(x);
    const float p = static_cast<float>(sampleCount - 1) * x;
    const float i0 = std::floor(p), i1 = std::ceil(p);
    // The weight eases from 0 to 1 between neighbours: 5 samples and x 0.375 give p 1.5 and s 0.5,
    // an even mix of samples 1 and 2. At a whole p both indices are equal, so x 1 stays inside the
    // array.
    const float s = (1.0f - std::cos((p - i0) * 3.1415927f)) / 2.0f;
    return (*samples)[static_cast<int32_t>(i0)] * (1.0f - s) + (*samples)[static_cast<int32_t>(i1)] * s;
}
}  // namespace Game
