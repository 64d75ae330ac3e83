#pragma once
// The game's script image: every class of the game registers into it, and the player opens it
// beside the engine assembly. RegisterGameClasses registers them all (a class that nothing in C++
// names would otherwise be left out of the link) and returns them; OpenGameAssembly is the loader
// the application installs for kGameAssemblyName.
#include <vector>

namespace managed
{
class Class;
class Image;
}  // namespace managed

namespace Game
{
inline constexpr const char* kGameImage = "GameScripts";
inline constexpr const char* kGameAssemblyName = "GameScripts.dll";
}  // namespace Game

const std::vector<managed::Class*>& RegisterGameClasses();
managed::Image* OpenGameAssembly();
