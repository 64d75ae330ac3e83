#pragma once
// Procedural materials as the engine starts and stops them: their classes
// (the package 184, materials 185, textures 186), and the generation queue
// with its kit engine context and worker, created at graphics start-up before
// any procedural material exists and ended at shutdown after the last one.

// Run before the classes are registered.
void RegisterProceduralClasses();

// Creates the queue, the kit's engine context and the worker thread, and
// installs the queue into the preload step and the texture reload hook.
// False (logged) when the kit or the thread cannot be had; there is then no queue.
bool StartProceduralGeneration();
void StopProceduralGeneration();
