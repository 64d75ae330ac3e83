#include "Runtime/Particles/ParticlesEngineModule.h"

#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemInternalCalls.h"

const EngineModule& GetParticlesEngineModule()
{
    static const EngineModule s_Module{"Particles", &RegisterParticleSystemClass, &RegisterParticleSystemInternalCalls};
    return s_Module;
}
