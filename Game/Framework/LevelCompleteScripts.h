#pragma once
// The classes of the level-complete screen (its reward panel, reveal effect and the services they
// use), for the game's registration.
#include <vector>

namespace managed
{
class Class;
}

std::vector<managed::Class*> LevelCompleteClasses();
