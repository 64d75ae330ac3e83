#pragma once
// The engine assembly's event classes: RegisterScriptApiEventsClasses registers them all (a class
// that nothing in C++ names would otherwise be left out of the link), with the instances of the
// generic events and calls that the system uses, and returns them.
#include <vector>

namespace managed
{
class Class;
}

const std::vector<managed::Class*>& RegisterScriptApiEventsClasses();
