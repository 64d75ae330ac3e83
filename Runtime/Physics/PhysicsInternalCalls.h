#pragma once
// The script-visible operations of 3D physics: thin adapters from the
// script-level Physics, Rigidbody, Collider and joint classes to the
// components and the manager. Registered at scripting start-up by the
// physics module's entry in the module list.

void RegisterPhysicsInternalCalls();
