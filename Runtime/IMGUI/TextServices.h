#pragma once
// Installs the text subsystem into the player: its classes through the engine's
// module list, and the frame, level-load and shut-down calls through the GUI
// services slot (the text mesh cache is aged every frame and emptied at level
// load and shut-down; the font frame counter advances at the end of each frame).
// The immediate-mode GUI's calls of the slot do nothing yet.

#include "Runtime/Modules/EngineModules.h"

const EngineModule& GetTextEngineModule();
void InstallTextServices();
