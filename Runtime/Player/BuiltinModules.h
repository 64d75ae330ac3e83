#pragma once
// The engine modules this player is built with, entered in the engine's module list (3D and 2D
// physics, audio, particles, then the modules of libraries above the player, such as the UI canvas,
// which the program that links them adds first; animation, navigation and terrain join as they are
// built).

struct EngineModule;

void RegisterBuiltinModules();
// A module of a library above the player, entered after the player's own; a module added twice
// is kept once.
void AddUpperBuiltinModule(const EngineModule& module);
