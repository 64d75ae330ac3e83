#pragma once
// The 2D physics module's entry in the engine's module list: its class
// registration (the sixteen 2D classes; the settings class starts the module
// when the class registry initialises) and its four internal calls.
#include "Runtime/Modules/EngineModules.h"

const EngineModule& GetPhysics2DEngineModule();
