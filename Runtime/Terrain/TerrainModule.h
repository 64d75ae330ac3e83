#pragma once
// The terrain module's record in the engine's module list: its classes (terrain data, the tree
// component and the terrain collider; the terrain data's class callbacks make the terrain manager
// and publish it as the engine's terrain module interface) and its internal calls.

#include "Runtime/Modules/EngineModules.h"

const EngineModule& GetTerrainEngineModule();
void RegisterTerrainModuleClasses();
void RegisterTerrainInternalCalls();
