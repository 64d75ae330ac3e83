#pragma once
// The engine assembly's core classes: RegisterScriptApiCoreClasses registers them all (a class that
// nothing in C++ names would otherwise be left out of the link) and returns them;
// OpenEngineAssembly is the loader the application installs for "ZelvoEngine.dll".
#include <vector>

namespace managed
{
class Class;
class Image;
}  // namespace managed

const std::vector<managed::Class*>& RegisterScriptApiCoreClasses();
managed::Image* OpenEngineAssembly();
