/*
 * Maintains an emitter's bounds and the three random generators shared by all legacy particle
 * code.
 */
#include "Runtime/Particles/LegacyParticles.h"

#include <limits>

void EmitterFrameInfo::ResetBounds()
{
    // Inverted bounds mark "empty": the first Grow with (1, 2, 3) sets both corners to that point.
    const float inf = std::numeric_limits<float>::infinity();
    boundsMin = Vector3f(inf, inf, inf);
    boundsMax = Vector3f(-inf, -inf, -inf);
}

void EmitterFrameInfo::Grow(const Vector3f& point)
{
    boundsMin = Min(boundsMin, point);
    boundsMax = Max(boundsMax, point);
}

namespace
{
// Indexed by LegacyRandomGenerator; the reseed functions repeat these seeds.
XorShift128 s_Generators[3] = {XorShift128(5), XorShift128(3), XorShift128(2)};
}  // namespace

XorShift128& GetLegacyRandom(LegacyRandomGenerator generator)
{
    return s_Generators[generator];
}

void ReseedLegacyEmissionRandom()
{
    s_Generators[kLegacyEmissionRandom].SetSeed(5);
}

void ReseedLegacyEllipsoidRandom()
{
    s_Generators[kLegacyEllipsoidRandom].SetSeed(3);
}

void ReseedLegacyAnimatorRandom()
{
    s_Generators[kLegacyAnimatorRandom].SetSeed(2);
}
