#pragma once
// The 3D physics module's entry in the engine's module list: its class registration, which also
// installs the Bullet physics kit unless a kit is installed already (tests install the recording
// fake first), and its internal calls with the script collision of the
// collision messages.
#include "Runtime/Modules/EngineModules.h"

const EngineModule& GetPhysicsEngineModule();
