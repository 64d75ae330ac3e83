#include "Runtime/Player/BuiltinModules.h"

#include "Runtime/Modules/EngineModules.h"
#include "Runtime/Physics/PhysicsEngineModule.h"

void RegisterBuiltinModules()
{
    RegisterModule(GetPhysicsEngineModule());
}
