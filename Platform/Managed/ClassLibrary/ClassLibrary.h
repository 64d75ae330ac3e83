#pragma once
// The whole class library at once: registers every area (text, time, XML, cryptography, files,
// collections, reflection), so that lookups by name find its classes and methods, and returns
// the classes of all areas. The program calls it once at start-up, before the scripting bridge
// looks anything up.
#include <vector>

namespace managed {
class Class;
const std::vector<Class*>& RegisterClassLibrary();
}
