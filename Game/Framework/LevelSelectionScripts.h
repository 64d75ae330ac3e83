#pragma once
// The classes of the level selection screens (paged scroller, level grid, level buttons and their
// small behaviours), for the game's registration.
#include <vector>

namespace managed
{
class Class;
}

std::vector<managed::Class*> LevelSelectionClasses();
