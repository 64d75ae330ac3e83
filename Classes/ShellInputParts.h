#pragma once
// Puts the shell's input parts (touches, motion sensors, game controllers) into
// the slots the start-up, frame and shut-down steps call, and gives the engine
// its answers about touches and the system.

void InstallShellInputParts();
