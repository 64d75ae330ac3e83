#pragma once
// The engine assembly's networking classes: RegisterNetworkingLibrary registers them all (a class
// that nothing in C++ names would otherwise be left out of the link) and returns them, and lets
// scripts that views observe pack their state.
#include <vector>

namespace managed
{
class Class;
}

namespace ZelvoEngine
{
const std::vector<managed::Class*>& RegisterNetworkingLibrary();
}
