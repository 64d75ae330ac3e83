#pragma once
// The classes of the menus' shared base (configuration helpers, pop-ups, layouts, frames, small
// helpers, the currency counter and its coins), for the game's registration.
#include <vector>

namespace managed
{
class Class;
}

std::vector<managed::Class*> MenuBaseClasses();
