#pragma once
// The classes of the terrain tools and shapes (height methods and presets, the stamp, the collider
// band, shape paths and meshes, the static mesh batcher), for the game's registration.
#include <vector>

namespace managed
{
class Class;
}

std::vector<managed::Class*> TerrainToolClasses();
