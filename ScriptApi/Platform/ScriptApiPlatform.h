#pragma once
// The engine assembly's platform classes (so far the application): RegisterScriptApiPlatformClasses
// registers them all (a class that nothing in C++ names would otherwise be left out of the link) and
// returns them.
#include <vector>

namespace managed
{
class Class;
}

const std::vector<managed::Class*>& RegisterScriptApiPlatformClasses();
