#pragma once
// Small helpers the per-particle modules share: a particle's normalized age, the matrix that brings
// a module's values into simulation space, three per-axis random numbers from one seed, and the
// fast form of a gradient.

#include <cstdint>

#include "Runtime/Curves/GradientNEW.h"
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/Matrix4x4f.h"

class ParticleArrays;
struct ParticleSystemReadOnlyState;
struct ParticleSystemRuntimeState;

float NormalizedAge(const ParticleArrays& particles, size_t i);

// False when the module's space is the simulation space; else the 3 x 3 part of `out` applies.
bool GetModuleToSimulationMatrix(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemRuntimeState& state,
                                 bool inWorldSpace, Matrix4x4f& out);

// Three successive floats of an XorShift128 seeded with seed + offset.
void AxisRandoms(uint32_t seed, uint32_t offset, float out[3]);

// A baked gradient at a 16-bit time; opaque white without keys.
ColorRGBA32 EvaluateBakedGradient(const BakedGradient& gradient, uint32_t time);

// Each channel of `value` scaled by the matching channel of `by`: (v * (c + 1)) >> 8.
ColorRGBA32 ModulateColor(ColorRGBA32 value, ColorRGBA32 by);
