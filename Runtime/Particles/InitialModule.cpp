/*
 * Gives new particles their start values and applies gravity to living ones. StartNewParticles
 * fills slots the caller has already added, while EmitFromReplay adds its own slots and leaves out
 * particles that would have died by now. Both advance the same random generator, so the order of
 * calls decides which values a particle gets. Update then runs on a range of particles and clears
 * the velocities that other modules add to.
 */
#include "Runtime/Particles/InitialModule.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Particles/ParticleArrays.h"
#include "Runtime/Particles/ParticleSystemState.h"
#include "Runtime/Particles/ParticleTransfer.h"

void InitialModule::ReseedRandom(const ParticleSystemReadOnlyState& readOnly)
{
    // A stored seed of 0 means "pick one": the next global seed is used. With another value the
    // generator restarts on the same sequence at each reseed.
    random.SetSeed(readOnly.randomSeed != 0 ? readOnly.randomSeed : NextGlobalRandomSeed());
}

void InitialModule::CheckConsistency()
{
    // NaN fails every comparison and lands on the lower bound.
    const float lifetime = startLifetime.scalar;
    // Keeps the lifetime between 0.05 and 100000: 0.01 becomes 0.05 and 200000 becomes 100000.
    startLifetime.scalar = lifetime > 0.05f ? std::min(lifetime, 100000.0f) : 0.05f;
    // The fast forms have the scalar built in, so they must be rebuilt after it changes or
    // evaluation would still use the old value.
    startLifetime.BuildFastForms();
    startSize.scalar = startSize.scalar > 0.0f ? startSize.scalar : 0.0f;
    startSize.BuildFastForms();
    maxNumParticles = std::clamp(maxNumParticles, 0, kMaxParticlesPerSystem);
    // Values that are not finite would turn every particle into NaN.
    for (MinMaxCurve* curve : {&startSpeed, &startRotation})
        if (!std::isfinite(curve->scalar))
        {
            curve->scalar = 0.0f;
            curve->BuildFastForms();
        }
    gravityModifier = std::isfinite(gravityModifier) ? gravityModifier : 0.0f;
    inheritVelocity = std::isfinite(inheritVelocity) ? inheritVelocity : 0.0f;
}

void InitialModule::StartNewParticles(const ParticleSystemReadOnlyState& readOnly, ParticleArrays& particles,
                                      const Matrix4x4f& emitMatrix, size_t first, float time)
{
    // Curves are read at the fraction of the system's length that has passed, so 2.5 seconds into
    // a length of 5 gives 0.5. The length must not be zero. The whole batch shares this t.
    const float t = time / readOnly.lengthInSec;
    const Vector3f origin = emitMatrix.GetPosition();
    const Vector3f direction = emitMatrix.MultiplyVector3(Vector3f(0.0f, 0.0f, 1.0f));
    const size_t count = particles.GetCount();
    for (size_t i = first; i < count; ++i)
    {
        // One draw serves lifetime, size, rotation and colour, so these vary together: a particle
        // near the upper lifetime curve is also near the upper size curve. Drawing separately
        // would change the sequence for a given seed.
        const uint32_t draw = random.Get();
        const float r = RandomToFloat(draw);
        const uint32_t r8 = RandomToByte(draw);
        // Values that are not numbers (from curves with such keys) count as 0.
        const float lifetimeValue = startLifetime.Evaluate(t, r);
        const float lifetime = lifetimeValue > 0.0f ? lifetimeValue : 0.0f;
        const float sizeValue = startSize.Evaluate(t, r);
        particles.color[i] = startColor.Evaluate(t, r8);
        particles.size[i] = sizeValue > 0.0f ? sizeValue : 0.0f;
        particles.rotation[i] = startRotation.Evaluate(t, r);
        particles.position[i] = origin;
        particles.velocity[i] = direction;
        particles.moduleVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
        particles.remainingLifetime[i] = lifetime;
        particles.startLifetime[i] = lifetime;
        // Optional arrays are written only when the particle set carries them.
        if (particles.hasRotationSpeed)
            particles.rotationSpeed[i] = 0.0f;
        // A second draw, independent of the start values. Each particle here therefore advances
        // the generator by exactly two numbers.
        particles.randomSeed[i] = random.Get();
        if (particles.hasRotationAxis)
            particles.rotationAxis[i] = Vector3f(0.0f, 0.0f, 1.0f);
        for (int a = 0; a < particles.subEmitAccumulatorCount; ++a)
            particles.subEmitAccumulator[a][i] = 0.0f;
    }
}

void InitialModule::EmitFromReplay(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemRuntimeState& state,
                                   ParticleArrays& particles, const EmitReplayRecord& record)
{
    if (record.count <= 0)
        return;
    const float t = record.time / readOnly.lengthInSec;
    // With moveWithTransform the particles are simulated in the system's own space, so a default
    // matrix is used; otherwise they start at the system's world position and direction.
    const Matrix4x4f frame = readOnly.moveWithTransform ? Matrix4x4f() : state.localToWorld;
    const Vector3f origin = frame.GetPosition();
    const Vector3f direction = frame.MultiplyVector3(Vector3f(0.0f, 0.0f, 1.0f));
    for (int32_t i = 0; i < record.count; ++i)
    {
        const uint32_t draw = random.Get();
        const float r = RandomToFloat(draw);
        const float lifetimeValue = startLifetime.Evaluate(t, r);
        const float lifetime = lifetimeValue > 0.0f ? lifetimeValue : 0.0f;
        // The first rateCount particles were emitted one after another and get staggered ages. The
        // rest share the age of the record.
        const float spread = static_cast<uint64_t>(i) < record.rateCount ? 1.0f : 0.0f;
        // With lifetime 5, age 1, accumulator 0.5 and spacingTimesStep 0.1, particle 2 has 5 - 1 -
        // 2.5 * 0.1 = 3.75 left. Outside the staggered part it would have 4.
        const float remaining = lifetime - record.age -
                                (static_cast<float>(i) + record.accumulator) * record.spacingTimesStep * spread;
        // A particle with exactly 0 left is still added. A skipped one has used one random number,
        // an added one uses two.
        if (remaining < 0.0f)
            continue;
        // Slots are added only for survivors, so j can lag behind i and the array stays without
        // gaps.
        const size_t j = particles.GetCount();
        particles.Resize(j + 1);
        const float sizeValue = startSize.Evaluate(t, r);
        particles.color[j] = startColor.Evaluate(t, RandomToByte(draw));
        particles.size[j] = sizeValue > 0.0f ? sizeValue : 0.0f;
        particles.rotation[j] = startRotation.Evaluate(t, r);
        particles.position[j] = origin;
        particles.velocity[j] = direction;
        particles.moduleVelocity[j] = Vector3f(0.0f, 0.0f, 0.0f);
        particles.remainingLifetime[j] = remaining;
        particles.startLifetime[j] = lifetime;
        if (particles.hasRotationSpeed)
            particles.rotationSpeed[j] = 0.0f;
        particles.randomSeed[j] = random.Get();
        if (particles.hasRotationAxis)
            particles.rotationAxis[j] = Vector3f(0.0f, 0.0f, 1.0f);
        for (int a = 0; a < particles.subEmitAccumulatorCount; ++a)
            particles.subEmitAccumulator[a][j] = 0.0f;
    }
}

Vector3f InitialModule::GetGravity(const ParticleSystemReadOnlyState& readOnly,
                                   const ParticleSystemRuntimeState& state) const
{
    Vector3f g = state.gravity * gravityModifier;
    if (readOnly.moveWithTransform)
    {
        Matrix4x4f worldToLocal;
        // Gravity comes in world space. The inverse transform turns it into the local space the
        // particles are simulated in, so they still fall along world gravity when the system is
        // rotated.
        state.localToWorld.InvertAffine(worldToLocal);
        g = worldToLocal.MultiplyVector3(g);
    }
    return g;
}

void InitialModule::Update(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemRuntimeState& state,
                           ParticleArrays& particles, size_t first, size_t end, float dt) const
{
    const Vector3f change = GetGravity(readOnly, state) * dt;
    const float squared = change.x * change.x + change.y * change.y + change.z * change.z;
    // Skips the loop when the change is shorter than about 0.0001. Gravity 9.81 with a step of
    // 0.02 gives 0.1962, squared about 0.038, and is applied.
    if (!(squared < 9.999999e-9f) && first < end)
        for (size_t i = first; i < end; ++i)
            particles.velocity[i] = particles.velocity[i] + change;
    // Module velocity holds for one sub-step only. Modules that add to it must run after this, or
    // their share is lost.
    for (size_t i = first; i < end; ++i)
        particles.moduleVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
    if (particles.hasRotationSpeed)
        for (size_t i = first; i < end; ++i)
            particles.rotationSpeed[i] = 0.0f;
}

template <class TransferFunction>
void InitialModule::Transfer(TransferFunction& transfer)
{
    // Set before the transfer, so writing stores true whatever the member held.
    enabled = true;
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    TransferMinMaxCurve(transfer, startLifetime, "startLifetime");
    TransferMinMaxCurve(transfer, startSpeed, "startSpeed");
    TransferMinMaxGradient(transfer, startColor, "startColor");
    TransferMinMaxCurve(transfer, startSize, "startSize");
    TransferMinMaxCurve(transfer, startRotation, "startRotation");
    transfer.Transfer(gravityModifier, "gravityModifier");
    transfer.Transfer(inheritVelocity, "inheritVelocity");
    transfer.Transfer(maxNumParticles, "maxNumParticles");
}

// The template body is visible only in this source file, so each transfer type used elsewhere
// needs an instantiation here to link.
template void InitialModule::Transfer(TypeTreeTransfer&);
template void InitialModule::Transfer(BinaryReadTransfer&);
template void InitialModule::Transfer(BinaryWriteTransfer&);
template void InitialModule::Transfer(RemapPPtrTransfer&);
