#include "Runtime/Player/BuiltinModules.h"

#include "Runtime/Audio/AudioEngineModule.h"
#include "Runtime/Modules/EngineModules.h"
#include "Runtime/Particles/ParticlesEngineModule.h"
#include "Runtime/Physics/PhysicsEngineModule.h"
#include "Runtime/Physics2D/Physics2DEngineModule.h"
#include "Runtime/Player/ParticleSystemServices.h"

void RegisterBuiltinModules()
{
    RegisterModule(GetPhysicsEngineModule());
    RegisterModule(GetPhysics2DEngineModule());
    RegisterModule(GetAudioEngineModule());
    RegisterModule(GetParticlesEngineModule());
    InstallParticleSystemServices();
}
