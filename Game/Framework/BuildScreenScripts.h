#pragma once
// The classes of the building screen (its tray, level data, goals, clock and hints), for the
// game's registration.
#include <vector>

namespace managed
{
class Class;
}

std::vector<managed::Class*> BuildScreenClasses();
