#pragma once
// The classes of the run's in-level controls (boost bar and its frame selector), for the game's
// registration.
#include <vector>

namespace managed
{
class Class;
}

std::vector<managed::Class*> RunControlsClasses();
