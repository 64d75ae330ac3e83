#pragma once
// The terrain's script classes, and the engine assembly as programs with the terrain module open
// it: the player's, with the terrain classes.
#include <vector>

namespace managed
{
class Class;
class Image;
}  // namespace managed

const std::vector<managed::Class*>& RegisterScriptApiTerrainClasses();
managed::Image* OpenPlayerEngineAssemblyWithTerrain();
