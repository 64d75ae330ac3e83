#pragma once
// NoiseOctave: one layer of fractal noise, random samples at equal spacing blended by a cosine.
#include "Platform/Managed/Array.h"
#include "Platform/Managed/Registration.h"

namespace Game
{
class NoiseOctave final : public managed::Object
{
    MANAGED_CLASS(NoiseOctave, managed::Object)
public:
    NoiseOctave() = default;
    NoiseOctave(int32_t sampleCount, float amplitude);

    // Every sample becomes amplitude times a random value.
    void Generate();
    // x in [0, 1]; values outside (and not-a-number, as 0) are clamped.
    float Sample(float x);

    float amplitude = 0;
    int32_t sampleCount = 0;
    managed::Ref<managed::Array<float>> samples;
};
}  // namespace Game
