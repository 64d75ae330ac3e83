#pragma once
// The 2D physics module: its start (the manager published as IPhysics2D, the
// world, the player-loop hooks) and stop, run by the 2D settings' class
// callbacks, and its record in the engine's module list.

// Creates the manager and the world and installs FixedStepPhysics2D and FramePhysics2D.
void InitializePhysics2DModule();
// Destroys the world and the manager and clears the slot and the hooks.
void CleanupPhysics2DModule();

// The player-loop hooks: the manager's fixed step, after the 3D one, and its
// once-a-frame interpolation, after the 3D one. Nothing without a manager.
void FixedStepPhysics2D();
void FramePhysics2D();
void ResetPhysics2DWorldAfterUnload();

// The module's register-classes callback: the class callbacks of the sixteen
// 2D physics classes, bases before the classes that derive from them.
void RegisterPhysics2DClasses();
