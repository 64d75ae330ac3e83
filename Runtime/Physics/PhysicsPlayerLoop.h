#pragma once
// The 3D physics work in the player loop: the hooks that the physics
// manager's class initialisation installs in the player-loop hook table, and
// the scene reset it registers for after a level's objects are destroyed.
// Each reads the physics manager (and the time manager) and does nothing
// without them.

void InstallPhysicsPlayerLoopHooks();
void UninstallPhysicsPlayerLoopHooks();

// The hooks themselves.
void TimeScaleZeroPhysics();
void FixedStepPhysicsPreStep();
void FixedStepPhysics();
void FramePhysics();
void ResetPhysicsSceneAfterUnload();
