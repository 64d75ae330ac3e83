#pragma once
// The classes of the ads, the rewarded videos, the timed levels' clocks and the menus' ad panels
// and video channel panel, for the game's registration.
#include <vector>

namespace managed
{
class Class;
}

std::vector<managed::Class*> AdsClasses();
