#include "Runtime/Player/BuiltinModules.h"

#include "Runtime/Audio/AudioEngineModule.h"
#include "Runtime/Modules/EngineModules.h"
#include "Runtime/Physics/PhysicsEngineModule.h"
#include "Runtime/Physics2D/Physics2DEngineModule.h"

void RegisterBuiltinModules()
{
    RegisterModule(GetPhysicsEngineModule());
    RegisterModule(GetPhysics2DEngineModule());
    RegisterModule(GetAudioEngineModule());
}
