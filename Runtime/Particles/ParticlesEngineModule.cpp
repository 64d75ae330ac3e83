/*
 * Describes the particle code to the engine as one named module with two callbacks, one
 * registering the classes and one the internal calls.
 */
#include "Runtime/Particles/ParticlesEngineModule.h"

#include "Runtime/Particles/EllipsoidParticleEmitter.h"
#include "Runtime/Particles/ParticleAnimator.h"
#include "Runtime/Particles/ParticleRenderer.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemInternalCalls.h"

namespace
{
void RegisterParticleClasses()
{
    RegisterParticleSystemClass();
    RegisterParticleEmitterClass();
    RegisterEllipsoidParticleEmitterClass();
    RegisterParticleAnimatorClass();
    RegisterParticleRendererClass();
}

void RegisterParticleInternalCalls()
{
    RegisterParticleSystemInternalCalls();
    RegisterParticleEmitterInternalCalls();
}
}  // namespace

const EngineModule& GetParticlesEngineModule()
{
    // Built at the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const EngineModule s_Module{"Particles", &RegisterParticleClasses, &RegisterParticleInternalCalls};
    return s_Module;
}
