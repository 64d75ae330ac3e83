/*
 * Declares four modules that start disabled, unlike InitialModule, and whose Update methods work
 * on a first-to-end slice of the particle arrays. The velocity and force modules also have a
 * procedural path that takes the arrays without a slice and can report bounds. The external-forces
 * module relies on wind data placed in the runtime state before its updates run. Each Transfer
 * fixes the order of the stored fields, so reordering its calls changes the data layout.
 */
#pragma once
// The velocity, force, external-forces and clamp-velocity modules: per sub-step they add a module
// velocity, accelerate the particles' own velocity, or limit the total.

#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleModuleTransfer.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystemModule.h"

class ParticleArrays;
class Matrix4x4f;
struct ParticleSystemReadOnlyState;
struct ParticleSystemRuntimeState;

// Three per-axis curves.
template <class TransferFunction>
void TransferAxisCurves(TransferFunction& transfer, MinMaxCurve& x, MinMaxCurve& y, MinMaxCurve& z)
{
    TransferMinMaxCurve(transfer, x, "x");
    TransferMinMaxCurve(transfer, y, "y");
    TransferMinMaxCurve(transfer, z, "z");
}

class VelocityModule : public ParticleSystemModule
{
public:
    VelocityModule() : ParticleSystemModule(false) {}
    void CheckConsistency() {}
    // Takes no time step: a module velocity is a rate that InitialModule::Update clears again in
    // each sub-step, so it does not build up.
    void Update(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemRuntimeState& state,
                ParticleArrays& particles, size_t first, size_t end);
    void UpdateProcedural(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemRuntimeState& state,
                          ParticleArrays& particles);
    void GetProceduralBounds(Vector3f& min, Vector3f& max, const Matrix4x4f& localToWorld, float maxLifetime) const;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferModuleEnabled(transfer, enabled);
        TransferAxisCurves(transfer, x, y, z);
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        // Pads after the bool so that the next field starts on an aligned offset.
        transfer.Align();
    }
    MinMaxCurve x, y, z;
    bool inWorldSpace = false;
};

class ForceModule : public ParticleSystemModule
{
public:
    ForceModule() : ParticleSystemModule(false) {}
    void CheckConsistency() {}
    // Needs dt because an acceleration changes the particles' own velocity, which lasts from one
    // sub-step to the next.
    void Update(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemRuntimeState& state,
                ParticleArrays& particles, size_t first, size_t end, float dt);
    void UpdateProcedural(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemRuntimeState& state,
                          ParticleArrays& particles);
    void GetProceduralBounds(Vector3f& min, Vector3f& max, const Matrix4x4f& localToWorld, float maxLifetime) const;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferModuleEnabled(transfer, enabled);
        TransferAxisCurves(transfer, x, y, z);
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Transfer(randomizePerFrame, "randomizePerFrame");
        transfer.Align();
    }
    MinMaxCurve x, y, z;
    bool inWorldSpace = false;
    bool randomizePerFrame = false;
    // Not part of Transfer, so the generator's state is not stored with the settings.
    XorShift128 random;
};

class ExternalForcesModule : public ParticleSystemModule
{
public:
    ExternalForcesModule() : ParticleSystemModule(false) {}
    void CheckConsistency() {}
    // Main thread, before the job: copies the scene's wind sources into the runtime state.
    void GatherWindSources(const ParticleSystemReadOnlyState& readOnly, ParticleSystemRuntimeState& state) const;
    // Static because it works on the state alone. It belongs after the last Update that reads the
    // gathered sources.
    static void ReleaseWindSources(ParticleSystemRuntimeState& state);
    void Update(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemRuntimeState& state,
                ParticleArrays& particles, size_t first, size_t end, float dt) const;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferModuleEnabled(transfer, enabled);
        transfer.Transfer(multiplier, "multiplier");
    }
    float multiplier = 1.0f;
};

class ClampVelocityModule : public ParticleSystemModule
{
public:
    ClampVelocityModule() : ParticleSystemModule(false) {}
    void CheckConsistency();
    void Update(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemRuntimeState& state,
                ParticleArrays& particles, size_t first, size_t end);
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferModuleEnabled(transfer, enabled);
        TransferAxisCurves(transfer, x, y, z);
        // All four curves are stored whatever separateAxis says, which keeps the layout the same
        // in both modes.
        TransferMinMaxCurve(transfer, magnitude, "magnitude");
        // Stored before inWorldSpace although the members are declared the other way round; the
        // order of these calls is the one that counts.
        transfer.Transfer(separateAxis, "separateAxis");
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        // Both bools come first, then padding, so the float dampen is aligned.
        transfer.Align();
        transfer.Transfer(dampen, "dampen");
    }
    MinMaxCurve x, y, z, magnitude;
    bool inWorldSpace = false;
    bool separateAxis = false;
    float dampen = 1.0f;
};
