#pragma once
// The engine assembly's physics classes, 3D and 2D: RegisterScriptApiPhysicsClasses
// registers them all (a class that nothing in C++ names would otherwise be
// left out of the link) and returns them.
#include <vector>

namespace managed
{
class Class;
class Image;
}  // namespace managed

const std::vector<managed::Class*>& RegisterScriptApiPhysicsClasses();

// The engine assembly with its physics classes: the core and math classes, the 3D and 2D physics
// classes, and 2D collision messages turned into script objects. The loader the player installs.
managed::Image* OpenEngineAssemblyWithPhysics();
