#pragma once
// The 3D physics module's entry in the engine's module list: its class registration, which also
// installs the Bullet physics kit unless a kit is installed already (tests install the recording
// fake first). Its internal calls come with the scripting interface of physics.
#include "Runtime/Modules/EngineModules.h"

const EngineModule& GetPhysicsEngineModule();
