#pragma once
// Start values of new particles (lifetime, speed, size, rotation, colour, seed), gravity in every
// sub-step and the cap on living particles. Always active.

#include <cstdint>

#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/MinMaxGradient.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystemModule.h"

class ParticleArrays;
struct ParticleSystemReadOnlyState;
struct ParticleSystemRuntimeState;
struct EmitReplayRecord;

// The most particles one system may hold, whatever its stored setting says: 84 bytes each.
inline constexpr int32_t kMaxParticlesPerSystem = 1000000;

class InitialModule : public ParticleSystemModule
{
public:
    InitialModule() : ParticleSystemModule(true) {}

    void ReseedRandom(const ParticleSystemReadOnlyState& readOnly);
    void CheckConsistency();

    // Start values for the particles [first, count).
    void StartNewParticles(const ParticleSystemReadOnlyState& readOnly, ParticleArrays& particles,
                           const Matrix4x4f& emitMatrix, size_t first, float time);
    // The gravity in simulation space from the world gravity the update copied into the state.
    Vector3f GetGravity(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemRuntimeState& state) const;
    void Update(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemRuntimeState& state,
                ParticleArrays& particles, size_t first, size_t end, float dt) const;
    // Appends the particles of one closed-form record that are still alive.
    void EmitFromReplay(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemRuntimeState& state,
                        ParticleArrays& particles, const EmitReplayRecord& record);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    MinMaxCurve startLifetime;
    MinMaxCurve startSpeed;
    MinMaxGradient startColor;
    MinMaxCurve startSize;
    MinMaxCurve startRotation;
    float gravityModifier = 0.0f;
    float inheritVelocity = 0.0f;
    int32_t maxNumParticles = 1000;
    XorShift128 random;
};
