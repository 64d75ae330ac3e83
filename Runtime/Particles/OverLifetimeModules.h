/*
 * Declares the modules that vary colour, size and rotation speed with a particle's age or speed,
 * each pairing an enabled flag with a gradient or curve. The by-speed modules share one template
 * that also holds the speed range and repairs it when asked. Transfer is a template, so one field
 * list serves every transfer type, and its order and names define the stored layout. Callers pass
 * half-open index spans, from first up to but not including end.
 */
#pragma once
// The colour, size and rotation modules over lifetime and by speed. Colour and size scale the
// drawing buffers only; rotation adds to the particles' rotation speed in every sub-step.

#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/MinMaxGradient.h"
#include "Runtime/Particles/ParticleModuleTransfer.h"
#include "Runtime/Particles/ParticleSystemModule.h"

class ParticleArrays;
struct ParticleSystemReadOnlyState;
struct ParticleSystemRuntimeState;

class ColorModule : public ParticleSystemModule
{
public:
    ColorModule() : ParticleSystemModule(false) {}
    // Nothing to repair: the gradient's lookups clamp their own time.
    void CheckConsistency() {}
    void Apply(const ParticleArrays& particles, ColorRGBA32* colors, size_t first, size_t end);
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferModuleEnabled(transfer, enabled);
        TransferMinMaxGradient(transfer, gradient, "gradient");
    }
    MinMaxGradient gradient;
};

class SizeModule : public ParticleSystemModule
{
public:
    SizeModule() : ParticleSystemModule(false) {}
    void CheckConsistency() {}
    void Apply(const ParticleArrays& particles, float* sizes, size_t first, size_t end);
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferModuleEnabled(transfer, enabled);
        TransferMinMaxCurve(transfer, curve, "curve");
    }
    MinMaxCurve curve;
};

// Derives from the size module to reuse its curve, enabled flag and transfer, so both are stored
// with the same fields. A change to the base's Transfer therefore changes this module's data too.
class RotationModule : public SizeModule
{
public:
    void Update(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemRuntimeState& state,
                ParticleArrays& particles, size_t first, size_t end);
    // The closed form: adds the integral of the rotation speed over each particle's age.
    void UpdateProcedural(const ParticleSystemRuntimeState& state, ParticleArrays& particles);
};

// The by-speed members: a value over a speed range kept at least 0.001 wide.
template <class Value, bool MoveUpperEnd>
class BySpeedModule : public ParticleSystemModule
{
public:
    BySpeedModule() : ParticleSystemModule(false) {}
    void CheckConsistency()
    {
        // Only a non-number differs from itself. Both ends must be repaired before the width test,
        // since comparisons with a non-number are false.
        if (!(rangeX == rangeX))
            rangeX = 0.0f;
        if (!(rangeY == rangeY))
            rangeY = 1.0f;
        // One end is held and the other gives way. For a range of 2 to 1, moving the upper end
        // gives 2 to 2.001, and moving the lower end gives 0.999 to 1. This keeps the range from
        // being empty or reversed when it is turned into a scale.
        if (MoveUpperEnd)
            rangeY = rangeY > rangeX + 0.001f ? rangeY : rangeX + 0.001f;
        else
            rangeX = rangeX < rangeY - 0.001f ? rangeX : rangeY - 0.001f;
    }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferModuleEnabled(transfer, enabled);
        // The member is called value for both types, but the stored name follows the type.
        if constexpr (std::is_same_v<Value, MinMaxGradient>)
            TransferMinMaxGradient(transfer, value, "gradient");
        else
            TransferMinMaxCurve(transfer, value, "curve");
        TransferSpeedRange(transfer, rangeX, rangeY, "range");
    }
    Value value;
    float rangeX = 0.0f;
    float rangeY = 1.0f;
};

class ColorBySpeedModule : public BySpeedModule<MinMaxGradient, false>
{
public:
    void Apply(const ParticleArrays& particles, ColorRGBA32* colors, size_t first, size_t end);
};
class SizeBySpeedModule : public BySpeedModule<MinMaxCurve, false>
{
public:
    void Apply(const ParticleArrays& particles, float* sizes, size_t first, size_t end);
};
// Here the upper end moves to keep the width, unlike in the colour and size versions.
class RotationBySpeedModule : public BySpeedModule<MinMaxCurve, true>
{
public:
    void Update(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemRuntimeState& state,
                ParticleArrays& particles, size_t first, size_t end);
};
