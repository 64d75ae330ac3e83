#pragma once
// The engine assembly's physics classes, 3D and 2D: RegisterScriptApiPhysicsClasses
// registers them all (a class that nothing in C++ names would otherwise be
// left out of the link) and returns them.
#include <vector>

namespace managed
{
class Class;
}  // namespace managed

const std::vector<managed::Class*>& RegisterScriptApiPhysicsClasses();
