#pragma once
// The navigation module's record in the engine's module list: its classes and the agent's
// internal calls.

#include "Runtime/Modules/EngineModules.h"

// Registers the navigation classes: layers, the NavMesh asset, agents, scene settings, off-mesh
// links and obstacles.
void RegisterNavigationClasses();
const EngineModule& GetNavigationEngineModule();
