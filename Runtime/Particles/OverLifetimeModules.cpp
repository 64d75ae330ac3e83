/*
 * Applies colour, size and rotation settings to a span of particles, driven by either normalized
 * age or speed. Small input functors supply the curve time, so that one set of templates serves
 * both kinds of module. Each module passes its own offset along with the particle's seed to get
 * the random number that picks between the min and max sides. Colour and size change buffers
 * handed in by the caller, while rotation adds to the particle arrays. A separate closed form
 * computes rotation from age alone by integrating the curve.
 */
#include "Runtime/Particles/OverLifetimeModules.h"

#include <algorithm>

#include "Runtime/Particles/MultiSegmentCurve.h"
#include "Runtime/Particles/ParticleArrays.h"
#include "Runtime/Particles/ParticleModuleMath.h"
#include "Runtime/Particles/ParticleRandom.h"

namespace
{
constexpr uint32_t kColorOffset = 0x591BC05Cu;
constexpr uint32_t kColorBySpeedOffset = 0x40EB95E4u;
constexpr uint32_t kSizeOffset = 0x8D2C8431u;
constexpr uint32_t kSizeBySpeedOffset = 0xF3857F6Fu;
// Used by both the stepped and the closed form of the rotation module, so that a particle gets the
// same random pick in each. Changing it in one place only would make the two disagree.
constexpr uint32_t kRotationOffset = 0x6AED452Eu;
constexpr uint32_t kRotationBySpeedOffset = 0xDEC4AEA1u;

// The curve's input for particle i: its normalized age, or its speed mapped into [0, 1].
struct AgeInput
{
    float operator()(const ParticleArrays& p, size_t i) const { return NormalizedAge(p, i); }
};

struct SpeedInput
{
    float scale, offset;
    // The range is converted once here, leaving one multiply and one add per particle.
    SpeedInput(float x, float y) { SpeedRangeToScaleOffset(x, y, scale, offset); }
    float operator()(const ParticleArrays& p, size_t i) const
    {
        // The velocity added by modules counts toward the speed as well.
        const float speed = Magnitude(p.velocity[i] + p.moduleVelocity[i]);
        return std::clamp(speed * scale + offset, 0.0f, 1.0f);
    }
};

template <class Input>
void ApplyGradient(MinMaxGradient& gradient, const ParticleArrays& p, ColorRGBA32* colors, size_t first, size_t end,
                   uint32_t offset, Input input)
{
    // Baking is done once per call, before the loop. The tables start zeroed because fastMin is
    // filled only when blending between two gradients.
    BakedGradient fastMax{}, fastMin{};
    gradient.BuildFastGradients(fastMax, fastMin);
    const int state = gradient.minMaxState;
    for (size_t i = first; i < end; ++i)
    {
        const uint32_t r8 = SeedRandomByte(p.randomSeed[i], offset);
        ColorRGBA32 c;
        if (state == kMinMaxGradientRandomBetweenGradients)
        {
            const uint32_t time = GradientTimeFromNormalized(input(p, i));
            // The min side comes first, so a random byte of 0 gives exactly the min gradient's
            // colour.
            c = LerpPackedColor(EvaluateBakedGradient(fastMin, time), EvaluateBakedGradient(fastMax, time), r8);
        }
        else if (state == kMinMaxGradientGradient)
            c = EvaluateBakedGradient(fastMax, GradientTimeFromNormalized(input(p, i)));
        else
            c = gradient.Evaluate(state == kMinMaxGradientColor ? 0.0f : input(p, i), r8);
        colors[i] = ModulateColor(colors[i], c);
    }
}

// The curve value of particle i with the per-particle random float of `offset`.
template <class Input>
float CurveValue(MinMaxCurve& curve, const ParticleArrays& p, size_t i, uint32_t offset, Input input)
{
    // A constant needs neither the input nor a random number.
    if (curve.minMaxState == kMinMaxConstant)
        return curve.scalar;
    return curve.EvaluatePerParticle(input(p, i), SeedRandom(p.randomSeed[i], offset));
}

template <class Input>
void ApplySize(MinMaxCurve& curve, const ParticleArrays& p, float* sizes, size_t first, size_t end, uint32_t offset,
               Input input)
{
    // Factors multiply into the buffer, so several size modules combine: 0.5 and then 2 restore
    // the size. A negative curve value counts as 0 and so cannot flip a size's sign.
    for (size_t i = first; i < end; ++i)
        sizes[i] *= std::max(CurveValue(curve, p, i, offset, input), 0.0f);
}

template <class Input>
void AddRotationSpeed(MinMaxCurve& curve, ParticleArrays& p, size_t first, size_t end, uint32_t offset, Input input)
{
    // Without the rotation speed array there is nothing to add to.
    if (!p.hasRotationSpeed)
        return;
    for (size_t i = first; i < end; ++i)
        p.rotationSpeed[i] += CurveValue(curve, p, i, offset, input);
}
}  // namespace

void ColorModule::Apply(const ParticleArrays& particles, ColorRGBA32* colors, size_t first, size_t end)
{
    ApplyGradient(gradient, particles, colors, first, end, kColorOffset, AgeInput());
}

void ColorBySpeedModule::Apply(const ParticleArrays& particles, ColorRGBA32* colors, size_t first, size_t end)
{
    ApplyGradient(value, particles, colors, first, end, kColorBySpeedOffset, SpeedInput(rangeX, rangeY));
}

void SizeModule::Apply(const ParticleArrays& particles, float* sizes, size_t first, size_t end)
{
    ApplySize(curve, particles, sizes, first, end, kSizeOffset, AgeInput());
}

void SizeBySpeedModule::Apply(const ParticleArrays& particles, float* sizes, size_t first, size_t end)
{
    ApplySize(value, particles, sizes, first, end, kSizeBySpeedOffset, SpeedInput(rangeX, rangeY));
}

void RotationModule::Update(const ParticleSystemReadOnlyState&, const ParticleSystemRuntimeState&,
                            ParticleArrays& particles, size_t first, size_t end)
{
    AddRotationSpeed(curve, particles, first, end, kRotationOffset, AgeInput());
}

void RotationBySpeedModule::Update(const ParticleSystemReadOnlyState&, const ParticleSystemRuntimeState&,
                                   ParticleArrays& particles, size_t first, size_t end)
{
    AddRotationSpeed(value, particles, first, end, kRotationBySpeedOffset, SpeedInput(rangeX, rangeY));
}

void RotationModule::UpdateProcedural(const ParticleSystemRuntimeState&, ParticleArrays& particles)
{
    // Covers the whole array and adds to the rotation already there, so running it twice on the
    // same values would add the turn twice.
    const size_t count = particles.GetCount();
    if (curve.hasFastForm)
    {
        // Integrate rewrites the coefficients in place, so it works on copies; the curve's own
        // fast forms must stay usable for plain evaluation.
        TwoSegmentCurve high = curve.fastMax, low = curve.fastMin;
        high.Integrate();
        low.Integrate();
        for (size_t i = 0; i < count; ++i)
        {
            const float t = NormalizedAge(particles, i);
            const float r = SeedRandom(particles.randomSeed[i], kRotationOffset);
            // The integral runs over normalized age, and the start lifetime turns it back into
            // time: a constant speed of 90 at half of a 4 second life gives 4 * 45 = 180.
            particles.rotation[i] += particles.startLifetime[i] *
                                     (r * high.EvaluateIntegrated(t) + (1.0f - r) * low.EvaluateIntegrated(t));
        }
        return;
    }
    MultiSegmentCurve high, low;
    // These are built from the raw curves, so the scalar is passed as a factor here, while the
    // fast forms already carry it.
    curve.BuildMultiSegmentPair(high, low, curve.scalar);
    high.Integrate();
    low.Integrate();
    for (size_t i = 0; i < count; ++i)
    {
        const float t = NormalizedAge(particles, i);
        const float r = SeedRandom(particles.randomSeed[i], kRotationOffset);
        particles.rotation[i] +=
            particles.startLifetime[i] * (r * high.EvaluateIntegrated(t) + (1.0f - r) * low.EvaluateIntegrated(t));
    }
}
