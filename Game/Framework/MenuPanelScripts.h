#pragma once
// The classes of the menus' moving parts (folding panels, drawer, pager, switch, scroller, small
// widget behaviours) and of the story and credits screens, for the game's registration.
#include <vector>

namespace managed
{
class Class;
}

std::vector<managed::Class*> MenuPanelClasses();
