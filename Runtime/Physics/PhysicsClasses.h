#pragma once
// The 3D physics classes in the class registry: their registration, class
// initialisation (message handlers, the physics kit) and clean-up callbacks.
// This is the register-classes callback of the physics module.

void RegisterPhysicsClasses();
