#pragma once
// The engine assembly's UI classes: RegisterScriptApiUIClasses registers them all (a class that
// nothing in C++ names would otherwise be left out of the link), with the instances of the
// generic classes that the system uses, and returns them.
#include <vector>

namespace managed
{
class Class;
}

const std::vector<managed::Class*>& RegisterScriptApiUIClasses();
