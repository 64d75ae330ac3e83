#pragma once
// The script-level classes of 2D physics: registers them all (a class that
// nothing in C++ names would otherwise be left out of the link) and returns them.
#include <vector>

namespace managed
{
class Class;
}  // namespace managed

const std::vector<managed::Class*>& RegisterPhysics2DScriptClasses();
