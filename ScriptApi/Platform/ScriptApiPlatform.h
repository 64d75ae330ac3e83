#pragma once
// The engine assembly's platform classes (the application, web requests and forms, the device
// generation, text formatting, the code loader, and the social platform with Game Center):
// RegisterScriptApiPlatformClasses
// registers them all (a class that nothing in C++ names would otherwise be left out of the link) and
// returns them.
#include <vector>

namespace managed
{
class Class;
}

const std::vector<managed::Class*>& RegisterScriptApiPlatformClasses();
