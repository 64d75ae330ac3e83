#pragma once
// Installs the shell's interface parts at start-up: the on-screen keyboard
// (its creation, its part in rotations, the engine's keyboard interface and the
// system keyboard's height, the setting "Zelvo_KeyboardHeight" in points) and
// the splash screen with its activity indicator.

void InstallShellUIParts();
