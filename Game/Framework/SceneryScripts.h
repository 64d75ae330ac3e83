#pragma once
// The classes of the zones and the level scenery (zone meshes, the trigger relay and the zone
// batcher, scenery motion, level triggers and layouts, quads, parallax layers, frame sequences and
// the presentation behaviours), for the game's registration.
#include <vector>

namespace managed
{
class Class;
}

std::vector<managed::Class*> SceneryClasses();
