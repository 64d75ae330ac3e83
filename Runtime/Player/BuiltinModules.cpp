/*
 * Enters the player's own modules in the engine's module list in a fixed order, followed by the
 * modules that higher libraries have queued. The queue holds plain pointers, so a queued module
 * must stay alive until registration has run, and one added later is not picked up by that run.
 */
#include "Runtime/Player/BuiltinModules.h"

#include <vector>

#include "Runtime/Audio/AudioEngineModule.h"
#include "Runtime/Modules/EngineModules.h"
#include "Runtime/Particles/ParticlesEngineModule.h"
#include "Runtime/Physics/PhysicsEngineModule.h"
#include "Runtime/Physics2D/Physics2DEngineModule.h"
#include "Runtime/Player/ParticleSystemServices.h"

namespace builtinmodules_detail
{
std::vector<const EngineModule*>& UpperModules()
{
    // A function-local static is built on first use, so modules can be added even during static
    // initialization.
    static std::vector<const EngineModule*> modules;
    return modules;
}
}

void AddUpperBuiltinModule(const EngineModule& module)
{
    // Duplicates are found by address, not by content.
    for (const EngineModule* added : builtinmodules_detail::UpperModules())
        if (added == &module)
            return;
    builtinmodules_detail::UpperModules().push_back(&module);
}

void RegisterBuiltinModules()
{
    RegisterModule(GetPhysicsEngineModule());
    RegisterModule(GetPhysics2DEngineModule());
    RegisterModule(GetAudioEngineModule());
    RegisterModule(GetParticlesEngineModule());
    InstallParticleSystemServices();
    for (const EngineModule* module : builtinmodules_detail::UpperModules())
        RegisterModule(*module);
}
