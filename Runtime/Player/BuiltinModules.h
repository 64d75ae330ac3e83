#pragma once
// The engine modules this player is built with, entered in the engine's module list (3D and 2D
// physics, audio, particles; animation, navigation, terrain and the UI canvas join as they are built).
void RegisterBuiltinModules();
