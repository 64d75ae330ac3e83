#pragma once
// The classes of the ads, the rewarded videos and the timed levels' clocks, for the game's
// registration.
#include <vector>

namespace managed
{
class Class;
}

std::vector<managed::Class*> AdsClasses();
