/*
 * Shared arithmetic for the particle modules: age as a fraction, conversion between a module's
 * space and the simulation space, per-axis randoms and integer colour maths. The functions keep no
 * state between calls. Colours are handled as packed 8-bit channels, each worked out alone in
 * fixed point with 256 standing for one.
 */
#include "Runtime/Particles/ParticleModuleMath.h"

#include "Runtime/Particles/ParticleArrays.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystemState.h"

float NormalizedAge(const ParticleArrays& particles, size_t i)
{
    // Runs from 0 at birth to 1 at death: 4 s with 1 s left gives 0.75.
    const float start = particles.startLifetime[i];
    return (start - particles.remainingLifetime[i]) / start;
}

bool GetModuleToSimulationMatrix(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemRuntimeState& state,
                                 bool inWorldSpace, Matrix4x4f& out)
{
    const bool simulatesInWorld = !readOnly.moveWithTransform;
    // `out` is left untouched on false, so the result must be tested before the matrix is used.
    if (simulatesInWorld == inWorldSpace)
        return false;
    if (simulatesInWorld)
        out = state.localToWorld;
    else
        state.localToWorld.InvertAffine(out);
    return true;
}

void AxisRandoms(uint32_t seed, uint32_t offset, float out[3])
{
    XorShift128 random(seed + offset);
    for (int axis = 0; axis < 3; ++axis)
        out[axis] = random.GetFloat();
}

ColorRGBA32 EvaluateBakedGradient(const BakedGradient& gradient, uint32_t time)
{
    const uint32_t count = gradient.count > 16 ? 16 : gradient.count;
    if (count == 0)
        return ColorRGBA32(255, 255, 255, 255);
    if (time <= gradient.times[0])
        return ColorRGBA32::FromUInt32(gradient.colors[0]);
    for (uint32_t i = 1; i < count; ++i)
    {
        // The first key at or after the time ends the segment. The key before it lies strictly
        // earlier, so the unsigned subtraction below cannot wrap.
        if (time > gradient.times[i])
            continue;
        // scales[i] is 2^24 / segment length, so this fraction runs from 0 to 256.
        const uint32_t f = ((time - gradient.times[i - 1]) * gradient.scales[i]) >> 16;
        const uint32_t a = gradient.colors[i - 1], b = gradient.colors[i];
        uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8)
        {
            const uint32_t ca = (a >> shift) & 0xFFu, cb = (b >> shift) & 0xFFu;
            // Halfway along, f is 128: channels 0 and 200 give (0 * 128 + 200 * 128) >> 8 = 100.
            const uint32_t c = (ca * (256u - f) + cb * f) >> 8;
            out |= (c > 255u ? 255u : c) << shift;
        }
        return ColorRGBA32::FromUInt32(out);
    }
    return ColorRGBA32::FromUInt32(gradient.colors[count - 1]);
}

ColorRGBA32 ModulateColor(ColorRGBA32 value, ColorRGBA32 by)
{
    const uint32_t v = value.AsUInt32(), c = by.AsUInt32();
    uint32_t out = 0;
    // The added 1 makes 255 neutral: 200 * 256 >> 8 stays 200, while 127 halves it to 100.
    for (int shift = 0; shift < 32; shift += 8)
        out |= ((((v >> shift) & 0xFFu) * (((c >> shift) & 0xFFu) + 1u)) >> 8) << shift;
    return ColorRGBA32::FromUInt32(out);
}
