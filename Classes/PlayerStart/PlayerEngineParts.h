#pragma once
// The engine parts the player program wires before the shell starts the engine: the rendering
// services, the canvas and animation modules, fonts and text meshes, the immediate-mode GUI, and
// the scripting start-up over the engine's script assembly, and the cloud client's parts
// (PlayerCloudParts.h). The player program and the
// in-process player tests both call it, so that they start one engine. Once per process, before
// the shell's start-up (it starts the engine runtime, memory first, before any part starts a
// thread); further calls do nothing.

void InstallPlayerEngineParts();
