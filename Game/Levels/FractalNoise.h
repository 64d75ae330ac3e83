#pragma once
// FractalNoise: a sum of noise octaves, each with twice the samples of the one before and its
// amplitude times the persistence.
#include "Game/Levels/NoiseOctave.h"

namespace Game
{
class FractalNoise final : public managed::Object
{
    MANAGED_CLASS(FractalNoise, managed::Object)
public:
    // Octaves below the finest one this many samples are dropped, so a level file cannot ask for
    // an unbounded allocation.
    static constexpr int32_t kMaxSamplesPerOctave = 1 << 16;

    FractalNoise() = default;
    // An octave count of 0 or less becomes 1, a base sample count of 1 or less 2, an amplitude of
    // 0 or less 0.1.
    FractalNoise(int32_t octaveCount, int32_t baseSampleCount, float amplitude, float persistence);

    void Generate();
    // The sum of every octave's sample at x.
    float Sample(float x);

    int32_t octaveCount = 0;
    managed::Ref<managed::Array<managed::Ref<NoiseOctave>>> octaves;
};
}  // namespace Game
