#pragma once
// The navigation module's record in the engine's module list: its classes.

#include "Runtime/Modules/EngineModules.h"

// Registers the navigation classes (so far the NavMesh asset).
void RegisterNavigationClasses();
const EngineModule& GetNavigationEngineModule();
