#pragma once
// The animation module's record in the engine's module list: its classes and internal calls.

#include "Runtime/Modules/EngineModules.h"

const EngineModule& GetAnimationEngineModule();
